#pragma once
// The spread ledger's frame: a child frame split into one row of two panes, the month chart on
// the left (150 pixels wide) and the ledger table (the template's view) on the right.
#include "ledgers/spread_position_view.h"
#include "view/chart_view_window.h"
#include "view/stored_chart_profile.h"

#include <platform/ui/doc_view.h>
#include <platform/ui/view_window_place.h>

#include <wx/splitter.h>
#include <wx/weakref.h>

#include <memory>

namespace chart {

class SpreadFrm {
public:
    static constexpr int LeftPaneWidth = 150;

    // A frame factory for the spread ledger's template: the child frame comes from `childFrame`
    // and holds the splitter, whose right pane receives the table's window.
    static platform::ui::FrameFactory Factory(std::function<wxWindow*(wxDocument&, wxView&)> childFrame);
};

// The month chart as a view of the document: it follows the document's updates.
class SpreadPositionDocView : public wxView {
public:
    SpreadPositionDocView(wxDocument& document, const SpreadDoc& doc, wxWindow* parent);
    ~SpreadPositionDocView() override;
    void OnDraw(wxDC*) override {}
    void OnUpdate(wxView* sender, wxObject* hint) override;

    SpreadPositionView& view() { return *view_; }
    ChartViewWindow* window() const { return window_; }

private:
    StoredChartProfile profile_;
    std::unique_ptr<SpreadPositionView> view_;
    // Closing the frame may destroy the window before this view.
    wxWeakRef<ChartViewWindow> window_;
};

// Splits itself as soon as its second pane (the table's window) is made in it.
class SpreadSplitter : public wxSplitterWindow, public platform::ui::ViewWindowPlace {
public:
    explicit SpreadSplitter(wxWindow* parent);
    void view_window_made(platform::ui::ViewWindow& window) override;

    wxWindow* left = nullptr;
    SpreadDoc* document = nullptr;
};

} // namespace chart
