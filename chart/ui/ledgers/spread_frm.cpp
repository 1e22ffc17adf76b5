/*
 * Joins a spread ledger's month chart and its table in one frame. The factory has the child frame
 * made, puts a splitter in it with the chart on the left, and returns the splitter as the place
 * for the table's window. When that window is made, the splitter splits itself and binds the
 * context menu. Chart and table are views of the same document, so its updates reach both.
 */
#include "ledgers/spread_frm.h"

#include "ledgers/ledger_context_menu.h"
#include "ledgers/ledger_windows.h"
#include "ledgers/spread_ledger_document.h"
#include "search/spread_table.h"

#include <platform/ui/view_window.h>

#include <wx/sizer.h>

namespace chart {

SpreadPositionDocView::SpreadPositionDocView(wxDocument& document, const SpreadDoc& doc, wxWindow* parent)
    : profile_(LedgerWindowsEnvironment::Get().Profile()), view_(std::make_unique<SpreadPositionView>(doc)) {
    window_ = new ChartViewWindow(parent, *view_, &profile_);
    // Adds this view to the document's list, which is how OnUpdate comes to be called.
    SetDocument(&document);
}

SpreadPositionDocView::~SpreadPositionDocView() {
    // The window may outlive this view for a moment (wx destroys frames later).
    if (window_) window_->detach();
}

void SpreadPositionDocView::OnUpdate(wxView*, wxObject* hint) {
    long value = 0;
    if (auto* integer = dynamic_cast<platform::ui::IntegerHint*>(hint)) value = integer->value();
    // The first update only initialises the chart and drops the hint; later ones pass it on, as 0
    // when the hint is null or not an IntegerHint.
    if (!view_->initialised())
        view_->initial_update();
    else
        view_->update(nullptr, value);
}

SpreadSplitter::SpreadSplitter(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, platform::ui::filling_size(parent),
                       wxSP_3D | wxSP_LIVE_UPDATE) {
    SetMinSize(wxDefaultSize);
    // With the default minimum of 0 the user could drag the sash to the edge and so remove a pane.
    SetMinimumPaneSize(1);
}

void SpreadSplitter::view_window_made(platform::ui::ViewWindow& window) {
    // `left` is still null while the chart's own window is being built, so a call made then ends
    // here, as does one for a third window once the panes are split.
    if (!left || &window == left || IsSplit()) return;
    // Placed beside the chart before the table's first update: the table fits its frame to the
    // pane it has, not to the whole frame.
    SplitVertically(left, &window, SpreadFrm::LeftPaneWidth);
    auto* table = dynamic_cast<SpreadTable*>(window.view());
    if (!document || !table) return;
    SpreadDoc* doc = document;
    // The menu takes the enabled state from the table and the check marks from the document. Both
    // lambdas hold plain pointers, so table and document must outlive the menu's use.
    BindLedgerContextMenu(window, SpreadLedgerMenu([table](int command) { return table->IsCommandEnabled(command); },
                                                   [doc](int command) { return doc->IsCommandChecked(command); }));
}

platform::ui::FrameFactory SpreadFrm::Factory(std::function<wxWindow*(wxDocument&, wxView&)> childFrame) {
    return [childFrame](wxDocument& document, platform::ui::DocView& table) -> wxWindow* {
        auto* ledger = dynamic_cast<SpreadLedgerDocument*>(&document);
        wxWindow* frame = childFrame ? childFrame(document, table) : nullptr;
        // Another kind of document gets its child frame back unsplit, and a null frame is passed
        // on as null.
        if (!ledger || !frame) return frame;
        auto* splitter = new SpreadSplitter(frame);
        auto* chart = new SpreadPositionDocView(document, ledger->doc(), splitter);
        splitter->left = chart->window();
        splitter->document = &ledger->doc();
        chart->SetFrame(frame);
        if (!frame->GetSizer()) {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(splitter, 1, wxEXPAND);
            frame->SetSizer(sizer);
        }
        return splitter;
    };
}

} // namespace chart
