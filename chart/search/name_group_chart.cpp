#include "search/name_group_chart.h"

#include "ledger_chart.h"

namespace chart {

namespace {

// The cursor of the chart being prepared; read once by its builder.
int pendingCursor = -1;

} // namespace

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

void PrepareNameGroupChart(const NameGroupEntry& entry, int cursor) {
    SharedBuilderDefinition.Reset();
    SharedBuilderDefinition.instrument = NameGroupInstrument(entry);
    pendingCursor = cursor;
    PendingChartBuilder = &BuildNameGroupChart;
}

int BuildNameGroupChart(ChartDoc* document) {
    const SeriesDefinition definition = SharedBuilderDefinition;
    const int cursor = pendingCursor;
    pendingCursor = -1;
    if (!AppendLedgerSeries(*document, definition)) return -1;
    document->ClosePane();
    document->SetCursorPosition(cursor);
    ledra::StockCode noCode;
    noCode.invalidate();
    document->SetChartTitle(noCode, InstrumentName(definition.instrument.code).c_str());
    return 0;
}

} // namespace chart
