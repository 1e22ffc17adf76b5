#include "model/series_factory.h"

#include "model/activex_indicator_series.h"
#include "model/constant_series.h"
#include "model/indicator_series.h"
#include "model/ohlc_series.h"

namespace chart {
namespace {

class WaitCursor {
public:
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
    if (id < 0) return std::make_unique<ActiveXIndicatorSeries<>>(context);
    switch (id) {
    case 0:
        if (context.preferences->UseBarchart()) return std::make_unique<OHLCSeries<OHLCBarChart>>(context);
        return std::make_unique<OHLCSeries<OHLCCandleChart>>(context);
    case 1:
        return std::make_unique<ConstantSeries<>>();
    case 2:
        return std::make_unique<OpenSeries>(context);
    case 3:
        return std::make_unique<HighSeries>(context);
    case 4:
        return std::make_unique<LowSeries>(context);
    case 5:
        return std::make_unique<CloseSeries>(context);
    case 6:
        return std::make_unique<VolumeSeries<BarChart>>(context);
    case 7:
        return std::make_unique<VolumeSeries<>>(context);
    case 8:
        return std::make_unique<OpenInterestSeries>(context);
    case 9:
        return std::make_unique<MaximumSeries>(context);
    case 10:
        return std::make_unique<MinimumSeries>(context);
    case 11:
        return std::make_unique<MovingAverageSeries>(context);
    case 12:
        return std::make_unique<ExpMovingAverageSeries>(context);
    case 13:
        return std::make_unique<BollingerBandSeries>(context);
    case 14:
        return std::make_unique<DivergenceSeries>(context);
    case 15:
        return std::make_unique<MomentumSeries>(context);
    case 16:
        return std::make_unique<RateOfChangeSeries>(context);
    case 17:
        return std::make_unique<VolatilitySeries>(context);
    case 18:
        return std::make_unique<PsychologicalLineSeries>(context);
    case 19:
        return std::make_unique<StochasticsFastKSeries>(context);
    case 20:
        return std::make_unique<StochasticsFastDSeries>(context);
    case 21:
        return std::make_unique<StochasticsSlowDSeries>(context);
    case 22:
        return std::make_unique<PercentageRangeSeries>(context);
    case 23:
        return std::make_unique<MACDSeries>(context);
    case 24:
        return std::make_unique<MACDSignalSeries>(context);
    case 25:
        return std::make_unique<MACDHistogramSeries>(context);
    case 26:
        return std::make_unique<RelativeStrengthIndexSeries>(context);
    case 27:
        return std::make_unique<RankCorrelationIndexSeries>(context);
    case 28:
        return std::make_unique<DeltaTWSeries>(context);
    case 29:
        return std::make_unique<PlusDirectionalIndicatorSeries>(context);
    case 30:
        return std::make_unique<MinusDirectionalIndicatorSeries>(context);
    case 31:
        return std::make_unique<DirectionalIndexSeries>(context);
    case 32:
        return std::make_unique<AverageDirectionalIndexSeries>(context);
    case 33:
        return std::make_unique<AverageDirectionalIndexRSeries>(context);
    case 34:
        return std::make_unique<StopAndReverseSeries>(context);
    case 35:
        return std::make_unique<IchimokuConversionLineSeries>(context);
    case 36:
        return std::make_unique<IchimokuBaseLineSeries>(context);
    case 37:
        return std::make_unique<IchimokuLeadingSpan1Series>(context);
    case 38:
        return std::make_unique<IchimokuLeadingSpan2Series>(context);
    case 39:
        return std::make_unique<IchimokuLaggingSpanSeries>(context);
    case 40:
        return std::make_unique<VolumeAverageSeries>(context);
    case 41:
        return std::make_unique<OnBalanceVolumeSeries>(context);
    case 42:
        return std::make_unique<VolumeRatioSeries>(context);
    case 43:
        return std::make_unique<WakoVolumeRatioSeries>(context);
    case 44:
        return std::make_unique<OptionFairValueSeries>(context);
    case 45:
        return std::make_unique<OptionIVSeries>(context);
    case 46:
        return std::make_unique<SpreadSeries<BarChart>>(context);
    case 47:
        return std::make_unique<SpreadSeries<>>(context);
    default:
        return nullptr;
    }
}

} // namespace

std::unique_ptr<ChartSeries> CreateSeries(const SeriesDefinition& definition, int chartStep,
                                          const SeriesContext& context) {
    WaitCursor wait(context.ui);
    std::unique_ptr<ChartSeries> series = NewSeries(definition.id, context);
    if (series) series->Build(definition, chartStep);
    return series;
}

} // namespace chart
