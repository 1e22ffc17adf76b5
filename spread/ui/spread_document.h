#pragma once
// SpreadDocument: the wx document of every window of the spread program. It owns the program's
// document of its template (one contract, two contracts, all months of one or two commodities, a
// signal search), passes the document's updates to its views, and closes the companion bar chart
// of an all-months or block table together with the table's last window.
#include "engine/document_views.h"
#include "engine/dual_futures_doc.h"
#include "engine/multi_futures_doc2.h"
#include "engine/positioning_searcher.h"
#include "engine/single_futures_doc.h"

#include <platform/ui/doc_view.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace corspr {

enum class DocumentKind { Single, Dual, Multi, Multi2, Search };

class PositioningView;

class SpreadDocument : public platform::ui::Document, public DocumentViews {
public:
    ~SpreadDocument() override;

    // Makes the program's document of the kind from the selection; false when it cannot be made.
    bool Open(DocumentKind kind, const PendingSelection& pending);

    DocumentKind kind() const { return kind_; }
    // The one-contract document (also of two contracts), or null.
    SingleFuturesDoc* single() const { return single_.get(); }
    DualFuturesDoc* dual() const { return dynamic_cast<DualFuturesDoc*>(single_.get()); }
    MultiFuturesDoc* multi() const { return multi_.get(); }
    MultiFuturesDoc2* multi2() const { return dynamic_cast<MultiFuturesDoc2*>(multi_.get()); }
    PositioningSearcher* searcher() const { return searcher_.get(); }

    // The title the program's document gives itself (none for a search window, which keeps the
    // framework's name).
    std::string EngineTitle() const;
    // Shows the program's document's title in its windows.
    void SyncTitle();

    // The frame of the companion bar chart, while it is open.
    void SetCompanion(wxWindow* frame) { companion_ = frame; }
    // While suspended the document outlives its last view (a frame being made for it).
    void SuspendAutoDelete(bool suspended) { suspended_ = suspended; }

    // A search window, once its view is shown: the search starts on a worker thread of its own,
    // which reaches the window only through posts carrying this document's search id.
    void StartSearch();
    // The search window of an id, while it is open and its search is not being stopped.
    static SpreadDocument* FindSearch(int id);
    // Each PositioningView of this document.
    void ForEachSearchView(const std::function<void(PositioningView&)>& job);

    void UpdateAllViews(const void* sender, long hint) override;
    void OnChangedViewList() override;
    bool OnCloseDocument() override;
    // A search window answers a close while its search runs with the stop boxes and stays open.
    bool OnSaveModified() override;
    bool DoSaveDocument(const wxString&) override { return true; }

private:
    friend void stop_searches(wxDocManager& manager);
    // The worker's one post: the search has ended (closed when the user asked to stop).
    static void SearchEnded(int id, bool stop);
    // Late posts of this search find nothing from here on.
    void ForgetSearch();
    // Aborts the search and waits for its worker, running the window thread's posted jobs
    // meanwhile (the worker may wait for one: the box of the row limit).
    void StopSearch();
    bool Searching() const { return worker_.joinable() && searcher_ && searcher_->searching.load(); }

    DocumentKind kind_ = DocumentKind::Single;
    std::unique_ptr<SingleFuturesDoc> single_;
    std::unique_ptr<MultiFuturesDoc> multi_;
    std::unique_ptr<PositioningSearcher> searcher_;
    std::unique_ptr<SearchResultSink> sink_;
    std::thread worker_;
    int searchId_ = 0;
    wxWindow* companion_ = nullptr;
    bool suspended_ = false;
    wxDECLARE_DYNAMIC_CLASS(SpreadDocument);
};

// Closing every document or ending the program: every running search is stopped and its worker
// waited for, so that the documents then close without asking.
void stop_searches(wxDocManager& manager);

} // namespace corspr
