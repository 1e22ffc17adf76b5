/*
 * Builds ledger chart series, wraps a request as a chart builder and looks up instrument names.
 */
#include "ledger_chart.h"

#include <ledra/stock.h>
#include <ledra/stock_names.h>

#include <cstring>

namespace chart {

bool AppendLedgerSeries(ChartDoc& document, const SeriesDefinition& definition) {
    std::unique_ptr<ChartSeries> series = document.CreateSeries(definition);
    if (!series || !series->IsBuilt()) return false;
    document.AppendSeries(std::move(series));
    return true;
}

ChartBuilder BuilderFor(LedgerChartRequest request) {
    // The lambda owns its copy of the request, so the builder can outlive the caller's.
    return [request = std::move(request)](ChartDoc& document) { return request.build(document, request); };
}

std::string InstrumentName(const ledra::StockCode& code) {
    const ledra::StockNameRec* record = code ? ledra::Stock::namerec(code) : nullptr;
    if (!record) return {};
    // The length is bounded by the field, so a name without a terminator is not overrun.
    return std::string(record->name, strnlen(record->name, sizeof record->name));
}

} // namespace chart
