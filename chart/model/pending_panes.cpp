/*
 * Collects series and pane records until a view can take them over. All series lie in one list,
 * with a null entry closing each pane, and ClosePane keeps that list in step with the records.
 */
#include "model/pending_panes.h"

#include <stdexcept>

namespace chart {

void PendingPanes::AppendSeries(std::unique_ptr<ChartSeries> series) {
    // A null series would pass for an end-of-pane mark.
    if (!series) throw std::invalid_argument("PendingPanes::AppendSeries: no series");
    series_.push_back(std::move(series));
}

void PendingPanes::ClosePane(std::unique_ptr<PaneRecord> record) {
    if (series_.empty() || !series_.back()) return; // no series since the last mark
    // Room is made in both lists first, so that no failed allocation can leave a mark without its
    // record.
    series_.reserve(series_.size() + 1);
    panes_.reserve(panes_.size() + 1);
    series_.push_back(nullptr);
    panes_.push_back(record ? std::move(record) : std::make_unique<PaneRecord>());
}

void PendingPanes::MoveTo(ChartDocView& view) {
    // For A, B, null, C, null the first pane receives A and B, the second C.
    std::size_t next = 0;
    for (std::unique_ptr<PaneRecord>& pane : panes_) {
        view.AppendPane(std::move(pane));
        for (; next < series_.size() && series_[next]; ++next)
            view.AppendSeries(std::move(series_[next]));
        ++next; // the mark
    }
    clear();
}

void PendingPanes::clear() {
    // Series before the records: a series may still refer to what its pane holds.
    series_.clear();
    panes_.clear();
}

std::size_t PendingPanes::begin_of(int pane) const {
    std::size_t at = 0;
    for (int k = 0; k < pane; ++k) {
        // at() throws for a pane beyond the last instead of running off the list.
        while (series_.at(at))
            ++at;
        ++at;
    }
    return at;
}

int PendingPanes::SeriesCount(int pane) const {
    std::size_t at = begin_of(pane);
    int count = 0;
    for (; series_.at(at); ++at)
        ++count;
    return count;
}

ChartSeries& PendingPanes::Series(int pane, int index) const {
    ChartSeries* series = series_.at(begin_of(pane) + static_cast<std::size_t>(index)).get();
    if (!series) throw std::out_of_range("PendingPanes::Series");
    return *series;
}

ChartSeries* PendingPanes::FirstSeries() const {
    return series_.empty() ? nullptr : series_.front().get();
}

} // namespace chart
