#include "ledgers/spread_frm.h"

#include "ledgers/ledger_context_menu.h"
#include "ledgers/ledger_windows.h"
#include "ledgers/spread_ledger_document.h"
#include "search/spread_table.h"

#include <platform/ui/view_window.h>

#include <wx/sizer.h>
#include <wx/weakref.h>

namespace chart {

SpreadPositionDocView::SpreadPositionDocView(wxDocument& document, const SpreadDoc& doc, wxWindow* parent)
    : profile_(LedgerWindowsEnvironment::Get().Profile()), view_(std::make_unique<SpreadPositionView>(doc)) {
    window_ = new ChartWindow(parent, *view_, &profile_);
    SetDocument(&document);
}

SpreadPositionDocView::~SpreadPositionDocView() {
    // The window may outlive this view for a moment (wx destroys frames later).
    if (window_) window_->detach();
}

void SpreadPositionDocView::OnUpdate(wxView*, wxObject* hint) {
    long value = 0;
    if (auto* integer = dynamic_cast<platform::ui::IntegerHint*>(hint)) value = integer->value();
    if (!view_->initialised())
        view_->initial_update();
    else
        view_->update(nullptr, value);
}

SpreadSplitter::SpreadSplitter(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, platform::ui::filling_size(parent),
                       wxSP_3D | wxSP_LIVE_UPDATE) {
    SetMinSize(wxDefaultSize);
    SetMinimumPaneSize(1);
}

void SpreadSplitter::AddChild(wxWindowBase* child) {
    wxSplitterWindow::AddChild(child);
    auto* window = static_cast<wxWindow*>(child);
    if (!left || window == left || IsSplit()) return;
    // The child is still being constructed: it is placed beside the chart, and its view is known,
    // once it is complete (placed now, it would take the size it is made at afterwards).
    wxWeakRef<wxWindow> added(window);
    SpreadDoc* doc = document;
    CallAfter([this, added, doc] {
        if (!added || IsSplit()) return;
        SplitVertically(left, added.get(), SpreadFrm::LeftPaneWidth);
        if (!doc) return;
        auto* viewWindow = dynamic_cast<platform::ui::ViewWindow*>(added.get());
        auto* table = viewWindow ? dynamic_cast<SpreadTable*>(viewWindow->view()) : nullptr;
        if (!table) return;
        BindLedgerContextMenu(*viewWindow,
                              SpreadLedgerMenu([table](int command) { return table->IsCommandEnabled(command); },
                                               [doc](int command) { return doc->IsCommandChecked(command); }));
    });
}

platform::ui::FrameFactory SpreadFrm::Factory(std::function<wxWindow*(wxDocument&, wxView&)> childFrame) {
    return [childFrame](wxDocument& document, platform::ui::DocView& table) -> wxWindow* {
        auto* ledger = dynamic_cast<SpreadLedgerDocument*>(&document);
        wxWindow* frame = childFrame ? childFrame(document, table) : nullptr;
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
