#include "engine/positioning_searcher.h"

#include "engine/pair_workers.h"
#include "engine/positioning_collector.h"

#include <ledra/stock.h>

namespace corspr {

PositioningSearcher::PositioningSearcher(SearchResultSink* sink) : sink_(sink), workers_(SearchProcessors()) {}

bool PositioningSearcher::OnNewDocument(const PendingSelection& pending) {
    const int first = ledra::Stock::datepos_eq_or_next(pending.date1);
    const int last = ledra::Stock::datepos_eq_or_prev(pending.date2);
    if (first < 0 || last < 0 || last < first) return false;
    begin = first;
    end = last + 1;
    searching.store(true);
    return true;
}

int PositioningSearcher::AddRow(const SearchResultRow& row) {
    const int n = rowCount.load(std::memory_order_relaxed);
    if (n >= MaxRows) {
        if (sink_) sink_->ShowTooManyRows();
        return -1;
    }
    if (n >= ShownRows && sink_) sink_->AddRows(1);
    rows[n] = row;
    // The row is complete before the window thread may read it.
    rowCount.store(n + 1, std::memory_order_release);
    if (sink_ && sink_->IsReady()) sink_->InvalidateRow(n);
    return n + 1;
}

int PositioningSearcher::Search() {
    PositioningCollector collector(begin, end, *this);
    collector.search(workers_);
    return 0;
}

bool PositioningSearcher::RunSearch() {
    Search();
    const bool stop = stopRequested.load();
    searching.store(false);
    return stop;
}

PositioningSearcher::CloseAnswer PositioningSearcher::CanCloseFrame() const {
    if (!searching.load()) return CloseAnswer::Agree;
    return stopRequested.load() ? CloseAnswer::Stopping : CloseAnswer::AskToStop;
}

} // namespace corspr
