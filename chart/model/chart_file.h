#pragma once
// The chart file (.lqg) after its header: pane groups of series records and a pane record each.
// Reading fills a document's pending lists; writing takes the panes from the chart view or,
// before there is one, from the pending lists.
#include "model/archive.h"
#include "model/pending_panes.h"

#include <memory>

namespace chart {

// What reading needs of the document and the application.
class ChartFileEnvironment {
public:
    virtual ~ChartFileEnvironment() = default;
    // The series of a definition built for the chart step; none for an unknown id.
    virtual std::unique_ptr<ChartSeries> CreateSeries(const SeriesDefinition& definition) = 0;
    // The chart's date columns as they are after the series read so far.
    virtual const ColumnDates& Dates() const = 0;
    // Tells the user that a series record with an unknown id is skipped.
    virtual void ReportUnknownSeries(const SeriesDefinition& definition) = 0;
    // An old chart's bar-chart series turns the "UseBarchart" preference on.
    virtual void TurnOnBarchart() = 0;
};

struct ChartFileHeader {
    int version = 0;
    int step = 0;
};

// Reads and judges the header: badIndex for a wrong first line, badSchema for a version outside
// 2 to 6 or a step other than 0, 1, 2 or 6. The step is the pending kind unless that is negative;
// then it is the stored kind, or for versions 2 and 3 the first series record's leading field.
ChartFileHeader ReadChartFileHeader(Archive& ar, int pendingKind);

// Reads the pane groups into pending and returns how many panes got at least one series. On an
// exception pending may hold what was read so far: the caller clears it.
[[nodiscard]] int ReadPanes(Archive& ar, int version, PendingPanes& pending, ChartFileEnvironment& environment);

// The header with the current version and the step, then the panes.
void WriteChartFile(Archive& ar, int step, const PaneList& panes, const ColumnDates& dates);
// Each series with its current visible flag and its (generated) title.
void WritePanes(Archive& ar, const PaneList& panes, const ColumnDates& dates);

} // namespace chart
