#include "ui/spread_document.h"

#include "views/positioning_view.h"

#include <platform/message_box.h>
#include <platform/ui/app.h>
#include <platform/ui/wx_text.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <map>
#include <utility>

namespace corspr {

wxIMPLEMENT_DYNAMIC_CLASS(SpreadDocument, platform::ui::Document);

namespace {

// The open search windows by search id; read and written on the window thread only.
std::map<int, SpreadDocument*>& searches() {
    static std::map<int, SpreadDocument*> open;
    return open;
}

// Runs `job` on the window thread with the search window of `id`, if it is still there.
void post_to_search(int id, std::function<void(SpreadDocument&)> job) {
    if (!wxTheApp) return;
    wxTheApp->CallAfter([id, job = std::move(job)] {
        if (SpreadDocument* document = SpreadDocument::FindSearch(id)) job(*document);
    });
}

// What the worker reports, carried to the window thread by the document's search id: the worker
// touches no window.
class SearchPoster : public SearchResultSink {
public:
    SearchPoster(int id, const PositioningSearcher& searcher) : id_(id), searcher_(searcher) {}

    // Each view repaints a new row once its first display is done.
    bool IsReady() const override { return true; }
    void AddRows(int) override {
        post_to_search(id_, [](SpreadDocument& document) {
            document.ForEachSearchView([](PositioningView& view) { view.ShowRowsFound(); });
        });
    }
    void InvalidateRow(int row) override {
        post_to_search(id_, [row](SpreadDocument& document) {
            document.ForEachSearchView([row](PositioningView& view) {
                view.ShowRowsFound();
                view.RepaintRow(row);
            });
        });
        HoldForTests();
    }
    // The worker waits for the answer; a window being stopped shows no box.
    void ShowTooManyRows() override {
        const int id = id_;
        platform::ui::run_on_ui_thread([id] {
            bool asked = false;
            if (SpreadDocument* document = SpreadDocument::FindSearch(id))
                document->ForEachSearchView([&asked](PositioningView& view) {
                    if (!std::exchange(asked, true)) view.ShowTooManyRows();
                });
        });
    }

private:
    // Test build only: while the file CORVANE_TEST_SEARCH_GATE names exists, the search holds
    // after each row it has found (until it is aborted), so that window tests meet it running.
    void HoldForTests() const {
#ifdef CORVANE_TEST_HOOKS
        static const char* gate = std::getenv("CORVANE_TEST_SEARCH_GATE");
        while (gate && *gate && wxFileExists(gate) && !searcher_.IsAborted())
            wxMilliSleep(10);
#endif
    }

    int id_;
    const PositioningSearcher& searcher_;
};

} // namespace

SpreadDocument::~SpreadDocument() {
    StopSearch();
}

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
    StopSearch();
    return platform::ui::Document::OnCloseDocument();
}

void SpreadDocument::StartSearch() {
    if (!searcher_ || worker_.joinable()) return;
    static int lastId = 0;
    searchId_ = ++lastId;
    searches()[searchId_] = this;
    sink_ = std::make_unique<SearchPoster>(searchId_, *searcher_);
    searcher_->SetSink(sink_.get());
    worker_ = std::thread([searcher = searcher_.get(), id = searchId_] {
        const bool stop = searcher->RunSearch();
        // The document may be gone from here on: only its id travels.
        if (wxTheApp) wxTheApp->CallAfter([id, stop] { SearchEnded(id, stop); });
    });
}

SpreadDocument* SpreadDocument::FindSearch(int id) {
    const auto found = searches().find(id);
    return found == searches().end() ? nullptr : found->second;
}

void SpreadDocument::ForEachSearchView(const std::function<void(PositioningView&)>& job) {
    for (wxView* view : GetViewsVector())
        if (auto* shown = dynamic_cast<platform::ui::DocView*>(view))
            if (auto* table = dynamic_cast<PositioningView*>(&shown->view())) job(*table);
}

void SpreadDocument::SearchEnded(int id, bool stop) {
    SpreadDocument* document = FindSearch(id);
    if (!document) return;
    if (document->worker_.joinable()) document->worker_.join();
    // A stop agreed to after the worker had looked closes the window all the same.
    if (stop || document->searcher_->stopRequested.load()) {
        document->ForgetSearch();
        if (wxDocManager* manager = document->GetDocumentManager()) manager->CloseDocument(document);
        return;
    }
    document->ForEachSearchView([](PositioningView& view) {
        view.ShowRowsFound();
        view.ShowSearchEnded();
    });
}

void SpreadDocument::ForgetSearch() {
    if (searchId_ != 0) searches().erase(searchId_);
    searchId_ = 0;
}

void SpreadDocument::StopSearch() {
    ForgetSearch();
    if (!worker_.joinable()) return;
    searcher_->RequestStop();
    searcher_->Abort();
    while (searcher_->searching.load()) {
        if (wxTheApp) wxTheApp->ProcessPendingEvents();
        wxMilliSleep(2);
    }
    worker_.join();
}

bool SpreadDocument::OnSaveModified() {
    if (!Searching()) return true;
    switch (searcher_->CanCloseFrame()) {
    case PositioningSearcher::CloseAnswer::Agree:
        return true;
    case PositioningSearcher::CloseAnswer::Stopping:
        platform::message_box(StoppingMessage, "", platform::MbButtons::Ok, platform::MbIcon::Information);
        return false;
    case PositioningSearcher::CloseAnswer::AskToStop:
        if (platform::message_box(AskStopMessage, "", platform::MbButtons::OkCancel, platform::MbIcon::Information) ==
            platform::MbAnswer::Ok) {
            searcher_->RequestStop();
            // The search may have ended while the box was open: its end then found no stop.
            const int id = searchId_;
            if (!Searching())
                wxTheApp->CallAfter([id] {
                    if (SpreadDocument* document = FindSearch(id)) document->SearchEnded(id, true);
                });
        }
        return false;
    }
    return false;
}

void stop_searches(wxDocManager& manager) {
    std::vector<SpreadDocument*> running;
    for (wxDocument* document : manager.GetDocumentsVector())
        if (auto* spread = dynamic_cast<SpreadDocument*>(document); spread && spread->worker_.joinable()) {
            // No late post of any of them closes a window while the others are waited for.
            spread->ForgetSearch();
            spread->searcher_->Abort();
            running.push_back(spread);
        }
    for (SpreadDocument* document : running)
        document->StopSearch();
}

} // namespace corspr
