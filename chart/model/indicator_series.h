#pragma once
// The series of the built-in indicator rows 2 to 47: a single result sequence built from the
// row's price source and library indicator (IndicatorSeries<row, drawing base>), named after the
// library class each builds.
#include "model/indicator_catalog.h"
#include "model/single_series.h"

namespace chart {

// The build of catalogue row `row` into `data`: true when the series has its values. The title
// and the definition copy are set also when it fails (except where a row fails before).
[[nodiscard]] bool BuildIndicatorRow(int row, SingleSeriesData& data, const SeriesDefinition& definition,
                                     int chartStep);

// p truncated toward zero; false for NaN and values beyond int.
[[nodiscard]] bool IntParameter(double p, int& value);
// p as the nearest float; false for NaN and values beyond the float range.
[[nodiscard]] bool FloatParameter(double p, float& value);

template <int Row, class B = PolylineChart> class IndicatorSeries : public SingleSeries<B> {
public:
    using SingleSeries<B>::SingleSeries;
    bool Build(const SeriesDefinition& definition, int chartStep) override {
        return BuildIndicatorRow(Row, this->data_, definition, chartStep);
    }
};

using OpenSeries = IndicatorSeries<indicator::Open>;
using HighSeries = IndicatorSeries<indicator::High>;
using LowSeries = IndicatorSeries<indicator::Low>;
using CloseSeries = IndicatorSeries<indicator::Close>;
// The volume rows build alike (with the line's title); the bars row draws bars.
template <class B = PolylineChart> using VolumeSeries = IndicatorSeries<indicator::VolumeLine, B>;
using OpenInterestSeries = IndicatorSeries<indicator::OpenInterest>;
using MaximumSeries = IndicatorSeries<indicator::PeriodHigh>;
using MinimumSeries = IndicatorSeries<indicator::PeriodLow>;
using MovingAverageSeries = IndicatorSeries<indicator::MovingAverage>;
using ExpMovingAverageSeries = IndicatorSeries<indicator::ExpMovingAverage>;
using BollingerBandSeries = IndicatorSeries<indicator::BollingerBand>;
using DivergenceSeries = IndicatorSeries<indicator::Divergence>;
using MomentumSeries = IndicatorSeries<indicator::Momentum>;
using RateOfChangeSeries = IndicatorSeries<indicator::RateOfChange>;
using VolatilitySeries = IndicatorSeries<indicator::Volatility>;
using PsychologicalLineSeries = IndicatorSeries<indicator::PsychologicalLine>;
using StochasticsFastKSeries = IndicatorSeries<indicator::StochasticsFastK>;
using StochasticsFastDSeries = IndicatorSeries<indicator::StochasticsFastD>;
using StochasticsSlowDSeries = IndicatorSeries<indicator::StochasticsSlowD>;
using PercentageRangeSeries = IndicatorSeries<indicator::PercentageRange>;
using MACDSeries = IndicatorSeries<indicator::MACD>;
using MACDSignalSeries = IndicatorSeries<indicator::MACDSignal>;
using MACDHistogramSeries = IndicatorSeries<indicator::MACDHistogram>;
using RelativeStrengthIndexSeries = IndicatorSeries<indicator::RelativeStrengthIndex>;
using RankCorrelationIndexSeries = IndicatorSeries<indicator::RankCorrelationIndex>;
using DeltaTWSeries = IndicatorSeries<indicator::DeltaTW>;
using PlusDirectionalIndicatorSeries = IndicatorSeries<indicator::PlusDirectional>;
using MinusDirectionalIndicatorSeries = IndicatorSeries<indicator::MinusDirectional>;
using DirectionalIndexSeries = IndicatorSeries<indicator::DirectionalIndex>;
using AverageDirectionalIndexSeries = IndicatorSeries<indicator::AverageDirectionalIndex>;
using AverageDirectionalIndexRSeries = IndicatorSeries<indicator::AverageDirectionalIndexRating>;
using StopAndReverseSeries = IndicatorSeries<indicator::StopAndReverse>;
using IchimokuConversionLineSeries = IndicatorSeries<indicator::IchimokuConversionLine>;
using IchimokuBaseLineSeries = IndicatorSeries<indicator::IchimokuBaseLine>;
using IchimokuLeadingSpan1Series = IndicatorSeries<indicator::IchimokuLeadingSpan1>;
using IchimokuLeadingSpan2Series = IndicatorSeries<indicator::IchimokuLeadingSpan2>;
using IchimokuLaggingSpanSeries = IndicatorSeries<indicator::IchimokuLaggingSpan>;
using VolumeAverageSeries = IndicatorSeries<indicator::VolumeAverage>;
using OnBalanceVolumeSeries = IndicatorSeries<indicator::OnBalanceVolume>;
using VolumeRatioSeries = IndicatorSeries<indicator::VolumeRatio>;
using WakoVolumeRatioSeries = IndicatorSeries<indicator::WakoVolumeRatio>;
using OptionFairValueSeries = IndicatorSeries<indicator::OptionFairValue>;
using OptionIVSeries = IndicatorSeries<indicator::OptionImpliedVolatility>;
// The spread rows build alike; the bars row draws bars.
template <class B = PolylineChart> using SpreadSeries = IndicatorSeries<indicator::SpreadLine, B>;

} // namespace chart
