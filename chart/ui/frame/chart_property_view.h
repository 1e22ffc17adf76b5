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
    // The tree control's id: the first pane of the chart frame's split window.
    static constexpr int ControlId = 0xE900;

    ChartPropertyView(wxWindow* parent, PropertyTreeHost& host, ChartProfile& profile, int width);
    ~ChartPropertyView() override;

    // The document's link to a view that is a property tree (its PropertyTree); false for others.
    static bool Classify(wxView& view, DocViewLink& link);

    wxTreeCtrl* GetControl() const { return control_; }
    PropertyTree& GetTree() { return *tree_; }
    static const char* MenuText(int command, bool popup);
    // The divider beside the tree is the user's: a width dragged there is written to the profile
    // for the windows that open later. Until then a window with `fit` (no width of the user's
    // yet) grows its tree, up to half the splitter, until its own items' texts show whole; a
    // grown width belongs to this window alone and is never written.
    void TrackWidth(wxSplitterWindow* splitter, bool fit);
    bool IsFitting() const { return fitIn_ != nullptr; }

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
    wxSplitterWindow* fitIn_ = nullptr;
};

} // namespace chart
