#pragma once
// A name group's entries as chart instruments, and the new daily chart a name group opens when
// no chart is open: one price series of the entry in one pane, the cursor on the entry's remark
// date, titled with the instrument's name.
#include "model/chart_doc.h"
#include "search/name_group_entry.h"

namespace chart {

SeriesInstrument NameGroupInstrument(const NameGroupEntry& entry);
// The instrument of a chart's series as an entry (no remark, no values).
NameGroupEntry NameGroupStock(const SeriesInstrument& instrument);

// Fills the shared builder definition with the entry's price series and installs the builder;
// the caller then opens the new daily chart. `cursor`: the trading-day position the chart's
// cursor starts on, -1 for the chart's default.
void PrepareNameGroupChart(const NameGroupEntry& entry, int cursor);
// The builder: -1 (the chart fails) when the series cannot be built.
int BuildNameGroupChart(ChartDoc* document);

} // namespace chart
