#include "ui/spread_document.h"

#include <platform/ui/wx_text.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/weakref.h>

namespace corspr {

wxIMPLEMENT_DYNAMIC_CLASS(SpreadDocument, platform::ui::Document);

bool SpreadDocument::Open(DocumentKind kind, const PendingSelection& pending) {
    kind_ = kind;
    switch (kind) {
    case DocumentKind::Single:
    case DocumentKind::Dual:
        single_ = kind == DocumentKind::Dual ? std::make_unique<DualFuturesDoc>() : std::make_unique<SingleFuturesDoc>();
        single_->SetViews(this);
        if (single_->OnNewDocument(pending)) return true;
        single_.reset();
        return false;
    case DocumentKind::Multi:
    case DocumentKind::Multi2:
        multi_ = kind == DocumentKind::Multi2 ? std::make_unique<MultiFuturesDoc2>() : std::make_unique<MultiFuturesDoc>();
        multi_->SetViews(this);
        if (multi_->OnNewDocument(pending)) return true;
        multi_.reset();
        return false;
    case DocumentKind::Search:
        searcher_ = std::make_unique<PositioningSearcher>();
        if (searcher_->OnNewDocument(pending)) return true;
        searcher_.reset();
        return false;
    }
    return false;
}

std::string SpreadDocument::EngineTitle() const {
    if (single_) return single_->GetTitle();
    if (multi_) return multi_->GetTitle();
    return {};
}

void SpreadDocument::SyncTitle() {
    const std::string title = EngineTitle();
    if (!title.empty() && platform::ui::to_wx(title) != GetTitle()) ShowTitle(title);
}

void SpreadDocument::UpdateAllViews(const void* sender, long hint) {
    // The sender is the program's view; the framework knows it by the wx view that shows it.
    wxView* from = nullptr;
    for (wxView* view : GetViewsVector())
        if (auto* shown = dynamic_cast<platform::ui::DocView*>(view); shown && &shown->view() == sender) from = view;
    SyncTitle();
    platform::ui::update_all_views(*this, from, hint);
}

void SpreadDocument::OnChangedViewList() {
    if (suspended_) return;
    // The companion chart closes with the last other window.
    if (companion_ && GetViewsVector().size() == 1) {
        wxView* remaining = GetViewsVector().front();
        wxWindow* companion = companion_;
        companion_ = nullptr;
        // Closed once the view that went is gone.
        if (remaining->GetFrame() == companion) {
            wxWeakRef<wxWindow> frame(companion);
            wxTheApp->CallAfter([frame] {
                if (frame) frame->Close(true);
            });
        }
    }
    platform::ui::Document::OnChangedViewList();
}

bool SpreadDocument::OnCloseDocument() {
    if (single_) single_->OnCloseDocument();
    if (multi_) multi_->OnCloseDocument();
    if (searcher_) searcher_->Abort();
    return platform::ui::Document::OnCloseDocument();
}

} // namespace corspr
