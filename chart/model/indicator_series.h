#pragma once
// The series of the built-in indicator rows 2 to 47: a single result sequence built from the
// row's price source and library indicator (IndicatorSeries<row, drawing base>), named after the
// library class each builds.
#include "model/single_series.h"

namespace chart {

// The build of catalogue row `row` into `data`: true when the series has its values. The title
// and the definition copy are set also when it fails (except where a row fails before).
bool BuildIndicatorRow(int row, SingleSeriesData& data, const SeriesDefinition& definition, int chartStep);

// p truncated toward zero; false for NaN and values beyond int.
bool IntParameter(double p, int& value);
// p as the nearest float; false for NaN and values beyond the float range.
bool FloatParameter(double p, float& value);

template <int Row, class B = PolylineChart> class IndicatorSeries : public SingleSeries<B> {
public:
    using SingleSeries<B>::SingleSeries;
    bool Build(const SeriesDefinition& definition, int chartStep) override {
        return BuildIndicatorRow(Row, this->data_, definition, chartStep);
    }
};

using OpenSeries = IndicatorSeries<2>;
using HighSeries = IndicatorSeries<3>;
using LowSeries = IndicatorSeries<4>;
using CloseSeries = IndicatorSeries<5>;
// Rows 6 and 7 build alike (row 7's title); row 6 draws bars.
template <class B = PolylineChart> using VolumeSeries = IndicatorSeries<7, B>;
using OpenInterestSeries = IndicatorSeries<8>;
using MaximumSeries = IndicatorSeries<9>;
using MinimumSeries = IndicatorSeries<10>;
using MovingAverageSeries = IndicatorSeries<11>;
using ExpMovingAverageSeries = IndicatorSeries<12>;
using BollingerBandSeries = IndicatorSeries<13>;
using DivergenceSeries = IndicatorSeries<14>;
using MomentumSeries = IndicatorSeries<15>;
using RateOfChangeSeries = IndicatorSeries<16>;
using VolatilitySeries = IndicatorSeries<17>;
using PsychologicalLineSeries = IndicatorSeries<18>;
using StochasticsFastKSeries = IndicatorSeries<19>;
using StochasticsFastDSeries = IndicatorSeries<20>;
using StochasticsSlowDSeries = IndicatorSeries<21>;
using PercentageRangeSeries = IndicatorSeries<22>;
using MACDSeries = IndicatorSeries<23>;
using MACDSignalSeries = IndicatorSeries<24>;
using MACDHistogramSeries = IndicatorSeries<25>;
using RelativeStrengthIndexSeries = IndicatorSeries<26>;
using RankCorrelationIndexSeries = IndicatorSeries<27>;
using DeltaTWSeries = IndicatorSeries<28>;
using PlusDirectionalIndicatorSeries = IndicatorSeries<29>;
using MinusDirectionalIndicatorSeries = IndicatorSeries<30>;
using DirectionalIndexSeries = IndicatorSeries<31>;
using AverageDirectionalIndexSeries = IndicatorSeries<32>;
using AverageDirectionalIndexRSeries = IndicatorSeries<33>;
using StopAndReverseSeries = IndicatorSeries<34>;
using IchimokuConversionLineSeries = IndicatorSeries<35>;
using IchimokuBaseLineSeries = IndicatorSeries<36>;
using IchimokuLeadingSpan1Series = IndicatorSeries<37>;
using IchimokuLeadingSpan2Series = IndicatorSeries<38>;
using IchimokuLaggingSpanSeries = IndicatorSeries<39>;
using VolumeAverageSeries = IndicatorSeries<40>;
using OnBalanceVolumeSeries = IndicatorSeries<41>;
using VolumeRatioSeries = IndicatorSeries<42>;
using WakoVolumeRatioSeries = IndicatorSeries<43>;
using OptionFairValueSeries = IndicatorSeries<44>;
using OptionIVSeries = IndicatorSeries<45>;
// Rows 46 and 47 build alike; row 46 draws bars.
template <class B = PolylineChart> using SpreadSeries = IndicatorSeries<47, B>;

} // namespace chart
