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
    case indicator::FourPrices:
        if (context.preferences->UseBarchart()) return std::make_unique<OHLCSeries<OHLCBarChart>>(context);
        return std::make_unique<OHLCSeries<OHLCCandleChart>>(context);
    case indicator::Constant:
        return std::make_unique<ConstantSeries<>>();
    case indicator::Open:
        return std::make_unique<OpenSeries>(context);
    case indicator::High:
        return std::make_unique<HighSeries>(context);
    case indicator::Low:
        return std::make_unique<LowSeries>(context);
    case indicator::Close:
        return std::make_unique<CloseSeries>(context);
    case indicator::VolumeBars:
        return std::make_unique<VolumeSeries<BarChart>>(context);
    case indicator::VolumeLine:
        return std::make_unique<VolumeSeries<>>(context);
    case indicator::OpenInterest:
        return std::make_unique<OpenInterestSeries>(context);
    case indicator::PeriodHigh:
        return std::make_unique<MaximumSeries>(context);
    case indicator::PeriodLow:
        return std::make_unique<MinimumSeries>(context);
    case indicator::MovingAverage:
        return std::make_unique<MovingAverageSeries>(context);
    case indicator::ExpMovingAverage:
        return std::make_unique<ExpMovingAverageSeries>(context);
    case indicator::BollingerBand:
        return std::make_unique<BollingerBandSeries>(context);
    case indicator::Divergence:
        return std::make_unique<DivergenceSeries>(context);
    case indicator::Momentum:
        return std::make_unique<MomentumSeries>(context);
    case indicator::RateOfChange:
        return std::make_unique<RateOfChangeSeries>(context);
    case indicator::Volatility:
        return std::make_unique<VolatilitySeries>(context);
    case indicator::PsychologicalLine:
        return std::make_unique<PsychologicalLineSeries>(context);
    case indicator::StochasticsFastK:
        return std::make_unique<StochasticsFastKSeries>(context);
    case indicator::StochasticsFastD:
        return std::make_unique<StochasticsFastDSeries>(context);
    case indicator::StochasticsSlowD:
        return std::make_unique<StochasticsSlowDSeries>(context);
    case indicator::PercentageRange:
        return std::make_unique<PercentageRangeSeries>(context);
    case indicator::MACD:
        return std::make_unique<MACDSeries>(context);
    case indicator::MACDSignal:
        return std::make_unique<MACDSignalSeries>(context);
    case indicator::MACDHistogram:
        return std::make_unique<MACDHistogramSeries>(context);
    case indicator::RelativeStrengthIndex:
        return std::make_unique<RelativeStrengthIndexSeries>(context);
    case indicator::RankCorrelationIndex:
        return std::make_unique<RankCorrelationIndexSeries>(context);
    case indicator::DeltaTW:
        return std::make_unique<DeltaTWSeries>(context);
    case indicator::PlusDirectional:
        return std::make_unique<PlusDirectionalIndicatorSeries>(context);
    case indicator::MinusDirectional:
        return std::make_unique<MinusDirectionalIndicatorSeries>(context);
    case indicator::DirectionalIndex:
        return std::make_unique<DirectionalIndexSeries>(context);
    case indicator::AverageDirectionalIndex:
        return std::make_unique<AverageDirectionalIndexSeries>(context);
    case indicator::AverageDirectionalIndexRating:
        return std::make_unique<AverageDirectionalIndexRSeries>(context);
    case indicator::StopAndReverse:
        return std::make_unique<StopAndReverseSeries>(context);
    case indicator::IchimokuConversionLine:
        return std::make_unique<IchimokuConversionLineSeries>(context);
    case indicator::IchimokuBaseLine:
        return std::make_unique<IchimokuBaseLineSeries>(context);
    case indicator::IchimokuLeadingSpan1:
        return std::make_unique<IchimokuLeadingSpan1Series>(context);
    case indicator::IchimokuLeadingSpan2:
        return std::make_unique<IchimokuLeadingSpan2Series>(context);
    case indicator::IchimokuLaggingSpan:
        return std::make_unique<IchimokuLaggingSpanSeries>(context);
    case indicator::VolumeAverage:
        return std::make_unique<VolumeAverageSeries>(context);
    case indicator::OnBalanceVolume:
        return std::make_unique<OnBalanceVolumeSeries>(context);
    case indicator::VolumeRatio:
        return std::make_unique<VolumeRatioSeries>(context);
    case indicator::WakoVolumeRatio:
        return std::make_unique<WakoVolumeRatioSeries>(context);
    case indicator::OptionFairValue:
        return std::make_unique<OptionFairValueSeries>(context);
    case indicator::OptionImpliedVolatility:
        return std::make_unique<OptionIVSeries>(context);
    case indicator::SpreadBars:
        return std::make_unique<SpreadSeries<BarChart>>(context);
    case indicator::SpreadLine:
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
