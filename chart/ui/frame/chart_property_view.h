#pragma once
// The property tree as a second view of the chart document beside the chart view, so that the
// document's updates reach it. It owns the tree control's item rules; the control lives in the
// chart frame's splitter.
#include "frame/property_tree.h"

#include "frame/wx_tree_items.h"
#include <model/chart_doc.h>

#include <wx/docview.h>
#include <wx/splitter.h>

#include <memory>

namespace chart {

class ChartPropertyView : public wxView {
public:
    // The popup menu's commands in order (0: a separator).
    static constexpr int PopupCommands[] = {IdSettings, IdHide, IdAdd,  IdInsert, IdDelete,
                                            0,          IdUp,   IdDown, 0,        IdRename};

    ChartPropertyView(wxWindow* parent, PropertyTreeHost& host, ChartProfile& profile, int width);
    ~ChartPropertyView() override;

    // The document's link to a view that is a property tree (its PropertyTree); false for others.
    static bool Classify(wxView& view, DocViewLink& link);

    wxTreeCtrl* GetControl() const { return control_; }
    PropertyTree& GetTree() { return *tree_; }
    static const char* MenuText(int command, bool popup);
    // Sizes count from here on: before the splitter places the tree it has passing sizes.
    void StartWidthMemory() { widthMemory_ = true; }
    // With no width of the user's own, the pane grows (up to half the splitter) until its items'
    // texts show whole, as they come; the first width the user gives ends it. Grown widths are
    // not written: only the user's are.
    void FitWidthToTexts(wxSplitterWindow* splitter);

    void OnDraw(wxDC*) override {}
    // Any hint: the main frame's font, and a repaint.
    void OnUpdate(wxView* sender, wxObject* hint) override;
    // The tree never closes the document: the chart view does.
    bool OnClose(bool) override { return true; }

private:
    void Bind();
    void ShowPopup(wxPoint screen);
    // The width that shows every shown item's text whole.
    int TextsWidth() const;

    wxWeakRef<wxTreeCtrl> control_;
    std::unique_ptr<WxTreeItems> items_;
    std::unique_ptr<PropertyTree> tree_;
    PropertyTreeHost& host_;
    ChartProfile& profile_;
    bool widthMemory_ = false;
    wxSplitterWindow* fitIn_ = nullptr;
    bool fitting_ = false;
    int fitWidth_ = 0;
};

} // namespace chart
