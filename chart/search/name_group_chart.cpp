#include "search/name_group_chart.h"

#include "ledger_chart.h"

namespace chart {

namespace {

// The cursor of the chart being prepared; read once by its builder.
int pendingCursor = -1;

} // namespace

SeriesInstrument NameGroupInstrument(const NameGroupEntry& entry) {
    SeriesInstrument instrument;
    instrument.code = entry.code;
    instrument.kind = static_cast<std::int8_t>(entry.kind);
    instrument.market = entry.market;
    instrument.delivery = entry.delivery;
    instrument.strike = entry.strike;
    return instrument;
}

NameGroupEntry NameGroupStock(const SeriesInstrument& instrument) {
    NameGroupEntry entry;
    entry.code = instrument.code;
    entry.kind = static_cast<std::uint8_t>(instrument.kind);
    entry.market = instrument.market;
    entry.delivery = instrument.delivery;
    entry.strike = instrument.strike;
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
