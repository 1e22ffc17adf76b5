#pragma once
// A name group's entries as chart instruments, and the new daily chart a name group opens when
// no chart is open: one price series of the entry in one pane, the cursor on the entry's remark
// date, titled with the instrument's name.
#include "model/chart_doc.h"
#include "search/ledger_chart.h"
#include "search/name_group_entry.h"

namespace chart {

SeriesInstrument NameGroupInstrument(const NameGroupEntry& entry);
// The instrument of a chart's series as an entry (no remark, no values).
NameGroupEntry NameGroupStock(const SeriesInstrument& instrument);

// The request for the entry's chart: its price series, the cursor on `cursor` (a trading-day
// position, -1 for the chart's default); the caller hands it to the new daily chart.
LedgerChartRequest NameGroupChartRequest(const NameGroupEntry& entry, int cursor);
// The builder: -1 (the chart fails) when the series cannot be built.
int BuildNameGroupChart(ChartDoc& document, const LedgerChartRequest& request);

} // namespace chart
