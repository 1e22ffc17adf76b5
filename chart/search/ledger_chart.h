#pragma once
// What the chart builders of the ledgers and name groups share: a new chart document calls the
// pending builder, which makes series from definitions and lays them out in panes. A series that
// cannot be built fails the whole chart (the document frees what was added).
#include "model/chart_doc.h"
#include "model/series_definition.h"

#include <functional>
#include <string>

namespace chart {

// Makes the series and appends it to the open pane; false when it could not be built.
bool AppendLedgerSeries(ChartDoc& document, const SeriesDefinition& definition);

// The name record's text of a code; empty without a record.
std::string InstrumentName(const ledra::StockCode& code);

// The application's new daily chart command, run after a builder is installed.
using OpenDailyChart = std::function<void()>;

} // namespace chart
