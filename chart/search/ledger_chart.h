#pragma once
// What the chart builders of the ledgers and name groups share: a command fills a request and
// hands it to the open-chart call; the new chart document runs its builder, which makes series
// from definitions and lays them out in panes. A series that cannot be built fails the whole
// chart (the document frees what was added).
#include "model/chart_doc.h"
#include "model/series_definition.h"

#include <functional>
#include <string>

namespace chart {

// Makes the series and appends it to the open pane; false when it could not be built.
[[nodiscard]] bool AppendLedgerSeries(ChartDoc& document, const SeriesDefinition& definition);

// The name record's text of a code; empty without a record.
std::string InstrumentName(const ledra::StockCode& code);

// A new daily chart as a ledger or a name group asks for it: its builder and what it builds on.
struct LedgerChartRequest {
    using Build = int (*)(ChartDoc& document, const LedgerChartRequest& request);
    Build build = nullptr;
    // The instrument (with the second one of a pair, or the option of a strike cell) and the
    // indicator.
    SeriesDefinition definition;
    // The trading-day position the chart's cursor starts on; -1 for the chart's default.
    int cursorPosition = -1;
    // The chart's title, for the builders that take one.
    std::string title;
    // The option ledger's strike cells: the option's series in a pane of their own, with the
    // indicator of the cell's column (0: the option's price alone).
    bool option = false;
    int optionIndicator = 0;
};

// The request as the open-chart call takes it: its builder run on it.
ChartBuilder BuilderFor(LedgerChartRequest request);

// The application's new daily chart command, filled by the request's builder.
using OpenDailyChart = std::function<void(const LedgerChartRequest& request)>;

} // namespace chart
