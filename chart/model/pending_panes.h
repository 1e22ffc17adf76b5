#pragma once
// The panes and series of a chart before its chart view exists, and the two view interfaces the
// document talks to: panes are handed to the view in order, and read back from it for saving.
#include "model/chart_series.h"
#include "model/pane_record.h"

#include <memory>
#include <vector>

namespace chart {

// Panes top to bottom, each with its series in drawing order and its record.
class PaneList {
public:
    virtual ~PaneList() = default;
    virtual int PaneCount() const = 0;
    virtual int SeriesCount(int pane) const = 0;
    virtual ChartSeries& Series(int pane, int index) const = 0;
    // The record as it is to be saved: for a live pane with its current scale settings.
    virtual PaneRecord Record(int pane) const = 0;
};

// What the document needs of its chart view: the view wraps each record in a pane of its own and
// takes ownership of the series appended after it.
class ChartDocView : public PaneList {
public:
    virtual void AppendPane(std::unique_ptr<PaneRecord> record) = 0;
    virtual void AppendSeries(std::unique_ptr<ChartSeries> series) = 0;
};

// Invariant: the k-th pane owns the series between the (k-1)-th and the k-th end-of-pane mark
// (a null entry); every pane has at least one series.
class PendingPanes : public PaneList {
public:
    // A series of the pane being filled.
    void AppendSeries(std::unique_ptr<ChartSeries> series);
    // Ends the pane being filled; a pane without series is discarded with its record.
    void ClosePane(std::unique_ptr<PaneRecord> record);
    // Hands every pane and its series to the view in order and empties the lists.
    void MoveTo(ChartDocView& view);
    void clear();
    bool empty() const { return panes_.empty() && series_.empty(); }

    int PaneCount() const override { return static_cast<int>(panes_.size()); }
    int SeriesCount(int pane) const override;
    ChartSeries& Series(int pane, int index) const override;
    PaneRecord Record(int pane) const override { return *panes_.at(pane); }

    // The first series of the first pane, none when there is none.
    ChartSeries* FirstSeries() const;

private:
    // Where the pane's series begin in series_.
    std::size_t begin_of(int pane) const;

    std::vector<std::unique_ptr<PaneRecord>> panes_;
    std::vector<std::unique_ptr<ChartSeries>> series_;
};

} // namespace chart
