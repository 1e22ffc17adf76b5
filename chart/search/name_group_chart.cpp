/*
 * Converts between name group entries and chart instruments, and prepares a request whose builder
 * later creates the chart from the definition and cursor stored in it.
 */
#include "search/name_group_chart.h"

#include "ledger_chart.h"

namespace chart {

SeriesInstrument NameGroupInstrument(const NameGroupEntry& entry) {
    SeriesInstrument instrument;
    CopyInstrument(entry, instrument);
    return instrument;
}

NameGroupEntry NameGroupStock(const SeriesInstrument& instrument) {
    NameGroupEntry entry;
    CopyInstrument(instrument, entry);
    return entry;
}

LedgerChartRequest NameGroupChartRequest(const NameGroupEntry& entry, int cursor) {
    LedgerChartRequest request;
    request.build = &BuildNameGroupChart;
    request.definition.Reset();
    request.definition.instrument = NameGroupInstrument(entry);
    request.cursorPosition = cursor;
    return request;
}

int BuildNameGroupChart(ChartDoc& document, const LedgerChartRequest& request) {
    // Fails before the pane, cursor or title is touched.
    if (!AppendLedgerSeries(document, request.definition)) return -1;
    document.ClosePane();
    document.SetCursorPosition(request.cursorPosition);
    ledra::StockCode noCode;
    noCode.invalidate();
    // The name goes in as text beside an invalidated code; it is empty when the instrument has no
    // record.
    document.SetChartTitle(noCode, InstrumentName(request.definition.instrument.code).c_str());
    return 0;
}

} // namespace chart
