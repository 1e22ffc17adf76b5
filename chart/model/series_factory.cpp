/*
 * Creates the series object for a definition's indicator id and builds it at once under the wait
 * cursor. Built-in ids go through the function in their catalogue row, which is one of the Make
 * functions here or another of the same form; these only construct, and CreateSeries then calls
 * Build.
 */
#include "model/series_factory.h"

#include "model/activex_indicator_series.h"
#include "model/constant_series.h"
#include "model/indicator_series.h"
#include "model/ohlc_series.h"

namespace chart {
namespace {

class WaitCursor {
public:
    // Begin and end are tied to the scope, so the cursor is also restored when a build throws.
    explicit WaitCursor(SeriesUi* ui) : ui_(ui) {
        if (ui_) ui_->BeginWaitCursor();
    }
    ~WaitCursor() {
        if (ui_) ui_->EndWaitCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    SeriesUi* ui_;
};

std::unique_ptr<ChartSeries> NewSeries(int id, const SeriesContext& context) {
    // Negative ids must leave before the catalogue lookup, which takes only 0 to IndicatorCount -
    // 1.
    if (id < 0) return std::make_unique<ActiveXIndicatorSeries<>>(context);
    if (id >= IndicatorCount) return nullptr;
    return IndicatorRowOf(id).series(id, context);
}

} // namespace

std::unique_ptr<ChartSeries> MakeFourPriceSeries(int, const SeriesContext& context) {
    // The preference picks the class itself, so changing it later does not alter a series already
    // made.
    if (context.preferences->UseBarchart()) return std::make_unique<OHLCSeries<OHLCBarChart>>(context);
    return std::make_unique<OHLCSeries<OHLCCandleChart>>(context);
}

std::unique_ptr<ChartSeries> MakeConstantSeries(int, const SeriesContext&) {
    return std::make_unique<ConstantSeries<>>();
}

std::unique_ptr<ChartSeries> MakeLineSeries(int id, const SeriesContext& context) {
    return std::make_unique<IndicatorSeries<>>(id, context);
}

std::unique_ptr<ChartSeries> MakeBarSeries(int id, const SeriesContext& context) {
    return std::make_unique<IndicatorSeries<BarChart>>(id, context);
}

std::unique_ptr<ChartSeries> CreateSeries(const SeriesDefinition& definition, int chartStep,
                                          const SeriesContext& context) {
    WaitCursor wait(context.ui);
    std::unique_ptr<ChartSeries> series = NewSeries(definition.id, context);
    if (series) series->Build(definition, chartStep);
    return series;
}

} // namespace chart
