/*
 * Keeps one constant row for each indicator id and answers the lookups made on that table. A row
 * joins parameter defaults and captions, a condition-program form, a title form, a build recipe
 * and the function that makes its series; Row adds the writers that belong to the forms. The
 * static assertions stop the build when a row is missing, misplaced or incomplete, and that is
 * what allows a row to be found by using its id as the index. The search list is a second table of
 * ids, derived from the rows at compile time, so it needs no upkeep of its own.
 */
#include "model/indicator_catalog.h"

#include "model/indicator_names.h"
#include "model/indicator_recipe.h"
#include "model/label_writers.h"
#include "model/script_writers.h"
#include "model/series_factory.h"

#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/extremes.h>
#include <ledra/moving_averages.h>
#include <ledra/oscillators.h>
#include <ledra/trend_indicators.h>
#include <ledra/volume_indicators.h>
#include <ledra/wave_method.h>

#include <array>
#include <functional>
#include <iterator>

namespace chart {

// Its address is the marker; the text is empty so that a caption shown unresolved shows nothing.
const char StepUnitMarker[] = "";

namespace {

constexpr double Absent = AbsentParameter;
// A placeholder for the unit of the chart step. The rows are constants and cannot know the step,
// so ResolveCaption puts the word in when a caption is shown.
constexpr const char* Step = StepUnitMarker;

using namespace indicator;
using ledra::RealChanges;
using ledra::RealSequence;

// The parameter edits of a row: defaults, captions (before parameter 1; units of parameters 1 to
// 3) and the base price series a condition program defines first.
struct Parameters {
    // A parameter the row does not use holds Absent here.
    double defaults[3];
    const char* captions[4];
    BaseLevel base;
};

// The lists that offer a row.
constexpr SearchTitle Listed{true, nullptr};
// The text is for the search list; ChartListNames goes on using the row's own name.
constexpr SearchTitle ListedAs(const char* text) {
    return {true, text};
}
// RowComplete ties this to the script: a row that is not listed must have no condition-program
// form.
constexpr SearchTitle NotListed{false, nullptr};

// The condition-language forms.
constexpr ScriptForm NoScript{ScriptShape::None, nullptr, nullptr, nullptr, 0, 0, {}};
constexpr ScriptForm PriceScript(const char* input) {
    return {ScriptShape::Price, input, nullptr, nullptr, 0, 0, {}};
}
constexpr ScriptForm QuotedCloseScript{ScriptShape::QuotedClose, "ORIG-C", nullptr, nullptr, 0, 0, {}};
// The words hold the function and its price input together, as in "LOCALMAXIMUM H". The input has
// to be the series that the row's compute function reads, or the search and the chart would work
// on different prices.
constexpr ScriptForm ExtremeScript(const char* words) {
    return {ScriptShape::Extreme, words, nullptr, nullptr, 0, 0, {}};
}
constexpr ScriptForm AverageScript(const char* words) {
    return {ScriptShape::Average, words, nullptr, nullptr, 0, 0, {}};
}
// This form and the wave rate form carry no words of their own, and RowComplete accepts them
// without any.
constexpr ScriptForm DivergenceScript{ScriptShape::Divergence, nullptr, nullptr, nullptr, 0, 0, {}};
constexpr ScriptForm WaveRateScript{ScriptShape::WaveRate, nullptr, nullptr, nullptr, 0, 0, {}};
// count parameters, the first of them at argument firstIndex of the form.
constexpr ScriptForm LineScript(const char* words, int count, int firstIndex, Stand first = Stand::One,
                                Stand second = Stand::One) {
    // Arguments are counted from 1 with the price inputs included. "MACD C" has one input, so its
    // two periods start at argument 2; "STOPANDREVERSE H L" has two, so its parameters start at 3.
    // Only the stands of the first two parameters can be chosen; the third is fixed to Stand::One.
    return {ScriptShape::Line, words, nullptr, nullptr, count, firstIndex, {first, second, Stand::One}};
}
// Counts its arguments as LineScript does: after "H L C" the first period is argument 4. The rows
// using this form are those with a script of this kind and Finish::Percent in their build, while
// LineScript goes with Finish::Plain, so a change to one side of a row concerns the other.
constexpr ScriptForm PercentScript(const char* words, int count, int firstIndex) {
    return {ScriptShape::PercentLine, words, nullptr, nullptr, count, firstIndex, {}};
}
// For indicators computed on the changes of the close: changes names the intermediate series and
// keyword the indicator run on it. The default for extra is an empty text and not null, because
// RowComplete refuses null there.
constexpr ScriptForm ChangesScript(const char* changes, const char* keyword, const char* extra = "") {
    return {ScriptShape::Changes, changes, keyword, extra, 0, 0, {}};
}

// The title forms.
constexpr LabelForm NoLabel{LabelShape::None, nullptr, 0};
// The name is empty and not null, since RowComplete refuses a null name for any shape other than
// None.
constexpr LabelForm ConstantLabel{LabelShape::Constant, "", 0};
constexpr LabelForm PriceLabel(const char* name) {
    return {LabelShape::Price, name, 0};
}
constexpr LabelForm ExtremeLabel(const char* name) {
    return {LabelShape::Extreme, name, 0};
}
constexpr LabelForm PeriodLabel(const char* name) {
    return {LabelShape::Period, name, 0};
}
constexpr LabelForm PeriodTimesLabel(const char* name) {
    return {LabelShape::PeriodTimes, name, 0};
}
constexpr LabelForm BandLabel{LabelShape::Band, "σ", 0};
// The name brings its own opening parenthesis, as in "MACD(". In each row that uses this form,
// count equals the number of periods the row gives defaults for.
constexpr LabelForm ParenthesisLabel(const char* name, int count) {
    return {LabelShape::Parenthesis, name, count};
}
constexpr LabelForm WaveRateLabel(const char* name) {
    return {LabelShape::WaveRate, name, 0};
}
constexpr LabelForm StopReverseLabel(const char* name) {
    return {LabelShape::StopReverse, name, 0};
}
constexpr LabelForm FixedLabel(const char* name) {
    return {LabelShape::Fixed, name, 0};
}

// The builds.
constexpr SeriesRecipe OwnBuild{Source::None, Finish::None, FieldCount, nullptr};
// Needs no compute function, because the field is taken from the source as it is. Both arguments
// must be real choices: RowComplete refuses Source::None and FieldCount for this finish.
constexpr SeriesRecipe PriceBuild(Source source, Field field) {
    return {source, Finish::Price, field, nullptr};
}
// The compute function makes the sequence from the inputs that source provides, and finish says
// how the result is treated afterwards. The functions in the rows are lambdas without captures, so
// they can be part of a constant table; whatever they need must come through RowInputs.
constexpr SeriesRecipe Computed(Source source, Finish finish, Recipe compute) {
    return {source, finish, FieldCount, compute};
}
// Like the spread build below, this has its own finish and no compute function, so RowComplete
// would reject one added here.
constexpr SeriesRecipe OptionBuild{Source::Close, Finish::Option, FieldCount, nullptr};
constexpr SeriesRecipe SpreadBuild{Source::Close, Finish::Spread, FieldCount, nullptr};

// Returns the result as a RealSequence, so that lambdas building different classes share one
// return type.
template <class T, class... A> std::unique_ptr<RealSequence> make(A&&... arguments) {
    return std::make_unique<T>(std::forward<A>(arguments)...);
}

// One row; its writers are those of its forms.
template <Id RowId>
constexpr IndicatorRow Row(const char* name, SearchTitle search, Parameters p, ScriptForm script, LabelForm label,
                           SeriesRecipe recipe, RowSeriesClass series) {
    // The id is a template argument because it selects the writer functions whose addresses are
    // stored here. A shape of None gives a null writer, so callers have to test for null before
    // calling, as ConstantSeries::Build does with the label writer.
    const IndicatorCatalogEntry entry{{p.defaults[0], p.defaults[1], p.defaults[2]},
                                      {p.captions[0], p.captions[1], p.captions[2], p.captions[3]},
                                      p.base,
                                      script.shape != ScriptShape::None ? &WriteRowScript<RowId> : nullptr,
                                      label.shape != LabelShape::None ? &WriteRowLabel<RowId> : nullptr};
    // The same RowId goes into the row and into its writers, so the two cannot disagree;
    // RowsInIdOrder then compares it with the row's position.
    return IndicatorRow(RowId, name, search, entry, script, label, recipe, series);
}

// The parameter edits most rows share.
constexpr Parameters DelayTimes(BaseLevel base) {
    // The defaults leave the price as it is: p1 starts at 0 steps and the factor p2 at 1.
    return {{0, 1, Absent}, {"期間", Step, "倍", nullptr}, base};
}
// Has the captions of DelayTimes, but p1 starts at a real period; the rows here pass 13.
constexpr Parameters PeriodTimes(double period, BaseLevel base) {
    return {{period, 1, Absent}, {"期間", Step, "倍", nullptr}, base};
}
constexpr Parameters Periods(BaseLevel base, double p1, double p2 = Absent, double p3 = Absent) {
    // A unit is shown only behind a parameter that exists: Periods(BaseClose, 12, 26) gives units
    // to the first two and null to the third. The test uses ==, so Absent must be a value equal to
    // itself, which rules out NaN, and it must not be a default some row really wants.
    return {{p1, p2, p3}, {"期間", Step, p2 == Absent ? nullptr : Step, p3 == Absent ? nullptr : Step}, base};
}
constexpr Parameters NoParameters(BaseLevel base) {
    return {{Absent, Absent, Absent}, {nullptr, nullptr, nullptr, nullptr}, base};
}

// The rows in id order.
constexpr IndicatorRow Rows[] = {
    Row<FourPrices>("四本値", ListedAs("(条件なし)"), NoParameters(BaseNone), NoScript, NoLabel, OwnBuild,
                    &MakeFourPriceSeries),
    Row<Constant>("定数", Listed, {{0, Absent, Absent}, {nullptr, nullptr, nullptr, nullptr}, BaseNone}, NoScript,
                  ConstantLabel, OwnBuild, &MakeConstantSeries),
    Row<Open>("始値", Listed, DelayTimes(BaseFourPrices), PriceScript("O"), PriceLabel("始値"),
              PriceBuild(Source::FourPrices, FieldOpen), &MakeLineSeries),
    Row<High>("高値", Listed, DelayTimes(BaseFourPrices), PriceScript("H"), PriceLabel("高値"),
              PriceBuild(Source::FourPrices, FieldHigh), &MakeLineSeries),
    Row<Low>("安値", Listed, DelayTimes(BaseFourPrices), PriceScript("L"), PriceLabel("安値"),
             PriceBuild(Source::FourPrices, FieldLow), &MakeLineSeries),
    Row<Close>("終値", Listed, DelayTimes(BaseClose), PriceScript("C"), PriceLabel("終値"),
               PriceBuild(Source::Close, FieldClose), &MakeLineSeries),
    // In a chart the volume as bars (titled as the volume line); in a condition the close as quoted.
    Row<VolumeBars>("出来高(棒)", ListedAs("終値(呼値)"), DelayTimes(BaseVolume), QuotedCloseScript,
                    PriceLabel("終値(呼値)"), PriceBuild(Source::Volume, FieldVolume), &MakeBarSeries),
    Row<VolumeLine>("出来高(折れ線)", ListedAs("出来高"), DelayTimes(BaseVolume), PriceScript("V"),
                    PriceLabel("出来高"), PriceBuild(Source::Volume, FieldVolume), &MakeLineSeries),
    Row<OpenInterest>("建玉数(225先物前日)", ListedAs("建玉数(225先物)"), DelayTimes(BaseOpenInterest),
                      PriceScript("OI"), PriceLabel("建玉数"), PriceBuild(Source::SixSeries, FieldOpenInterest),
                      &MakeLineSeries),
    Row<PeriodHigh>(
        "期間高値", Listed, {{20, 0, 1}, {"期間", Step, Step, "倍"}, BaseFourPrices}, ExtremeScript("LOCALMAXIMUM H"),
        ExtremeLabel("高値"),
        Computed(Source::FourPrices, Finish::Extreme,
                 [](RowInputs& in) { return make<ledra::LocalMinMax<std::less<float>, -1>>(*in.high, in.whole(1)); }),
        &MakeLineSeries),
    Row<PeriodLow>(
        "期間安値", Listed, {{20, 0, 1}, {"期間", Step, Step, "倍"}, BaseFourPrices}, ExtremeScript("LOCALMINIMUM L"),
        ExtremeLabel("安値"),
        Computed(Source::FourPrices, Finish::Extreme,
                 [](RowInputs& in) { return make<ledra::LocalMinMax<std::greater<float>, 1>>(*in.low, in.whole(1)); }),
        &MakeLineSeries),
    Row<MovingAverage>("移動平均", Listed, PeriodTimes(13, BaseClose), AverageScript("MOVINGAVERAGE C"),
                       PeriodTimesLabel("平均"),
                       Computed(Source::Close, Finish::TimesP2,
                                [](RowInputs& in) { return make<ledra::MovingAverage>(*in.close, in.whole(1)); }),
                       &MakeLineSeries),
    Row<ExpMovingAverage>("指数平均", Listed, PeriodTimes(13, BaseClose), AverageScript("EXPMOVINGAVERAGE C"),
                          PeriodTimesLabel("指数平均"),
                          Computed(Source::Close, Finish::TimesP2,
                                   [](RowInputs& in) { return make<ledra::ExpMovingAverage>(*in.close, in.whole(1)); }),
                          &MakeLineSeries),
    // p2 is the band width in standard deviations.
    Row<BollingerBand>(
        "標準偏差バンド", Listed, PeriodTimes(13, BaseClose),
        LineScript("BOLLINGERBAND C", 2, 2, Stand::One, Stand::Marker), BandLabel,
        Computed(Source::Close, Finish::Plain,
                 [](RowInputs& in) { return make<ledra::BollingerBand>(*in.close, in.whole(1), in.real(2)); }),
        &MakeLineSeries),
    Row<Divergence>("かい離率", Listed, Periods(BaseClose, 13), DivergenceScript, PeriodLabel("かい離率"),
                    Computed(Source::Close, Finish::Percent,
                             [](RowInputs& in) {
                                 // The average is an input of the returned sequence, but the
                                 // lambda can return only one object. Handing it to keep gives it
                                 // an owner beyond this call; as a local it would be destroyed on
                                 // return while the divergence was still to be computed from it.
                                 auto& average =
                                     in.keep(std::make_unique<ledra::MovingAverage>(*in.close, in.whole(1)));
                                 return make<ledra::Divergence>(*in.close, average);
                             }),
                    &MakeLineSeries),
    Row<Momentum>("モメンタム", Listed, Periods(BaseClose, 5), LineScript("MOMENTUM C", 1, 2),
                  PeriodLabel("モメンタム"),
                  Computed(Source::Close, Finish::Plain,
                           [](RowInputs& in) { return make<ledra::Momentum>(*in.close, in.whole(1)); }),
                  &MakeLineSeries),
    Row<RateOfChange>("変化率(ROC)", Listed, Periods(BaseClose, 5), PercentScript("RATEOFCHANGE C", 1, 2),
                      PeriodLabel("変化率"),
                      Computed(Source::Close, Finish::Percent,
                               [](RowInputs& in) { return make<ledra::RateOfChange>(*in.close, in.whole(1)); }),
                      &MakeLineSeries),
    Row<Volatility>("ボラティリティ", Listed, Periods(BaseClose, 10), ChangesScript("REALCHANGERATIOS", "VOLATILITY"),
                    PeriodLabel("HV"),
                    Computed(Source::Close, Finish::Percent,
                             [](RowInputs& in) {
                                 // Kept for the same reason as the average above: the ratios are
                                 // the input of the volatility returned next.
                                 auto& ratios = in.keep(std::make_unique<ledra::RealChangeRatios>(*in.close));
                                 // The number of periods in a year follows the chart step, so the
                                 // same closes are scaled differently on a daily and on a weekly
                                 // chart.
                                 return make<ledra::Volatility>(ratios, in.whole(1), PeriodsPerYear(in.step));
                             }),
                    &MakeLineSeries),
    Row<PsychologicalLine>("サイコロジカルライン", Listed, Periods(BaseClose, 12),
                           ChangesScript("REALCHANGES", "PSYCHOLOGICALLINE"), PeriodLabel("サイコロジカル"),
                           Computed(Source::Close, Finish::Percent,
                                    [](RowInputs& in) {
                                        // The script form names the same intermediate series,
                                        // "REALCHANGES", so the chart and the condition program
                                        // start from the same changes.
                                        auto& changes = in.keep(std::make_unique<RealChanges>(*in.close));
                                        return make<ledra::PsychologicalLine>(changes, in.whole(1));
                                    }),
                           &MakeLineSeries),
    Row<StochasticsFastK>("ストキャスティクス%K", Listed, Periods(BaseFourPrices, 5),
                          PercentScript("STOCHASTICSFASTK H L C", 1, 4), ParenthesisLabel("FastK%(", 1),
                          Computed(Source::FourPrices, Finish::Percent,
                                   [](RowInputs& in) {
                                       // The inputs stand in the order of the script words, "H L
                                       // C", followed by the period.
                                       return make<ledra::StochasticsFastK>(*in.high, *in.low, *in.close, in.whole(1));
                                   }),
                          &MakeLineSeries),
    Row<StochasticsFastD>("ストキャスティクス%D", Listed, Periods(BaseFourPrices, 5, 3),
                          PercentScript("STOCHASTICSFASTD H L C", 2, 4), ParenthesisLabel("FastD%(", 2),
                          Computed(Source::FourPrices, Finish::Percent,
                                   [](RowInputs& in) {
                                       // With the defaults this runs on periods 5 and 3. Each
                                       // index passed to whole must be a parameter the row gives a
                                       // default for; here a third would be Absent.
                                       return make<ledra::StochasticsFastD>(*in.high, *in.low, *in.close, in.whole(1),
                                                                            in.whole(2));
                                   }),
                          &MakeLineSeries),
    Row<StochasticsSlowD>("ストキャスティクスSD", Listed, Periods(BaseFourPrices, 5, 3, 3),
                          PercentScript("STOCHASTICSSLOWD H L C", 3, 4), ParenthesisLabel("SlowD%(", 3),
                          Computed(Source::FourPrices, Finish::Percent,
                                   [](RowInputs& in) {
                                       // All three parameters are in use, 5, 3 and 3 by default,
                                       // so count in the script and in the label is 3.
                                       return make<ledra::StochasticsSlowD>(*in.high, *in.low, *in.close, in.whole(1),
                                                                            in.whole(2), in.whole(3));
                                   }),
                          &MakeLineSeries),
    Row<PercentageRange>(
        "%R(ラリー)", Listed, Periods(BaseFourPrices, 10), PercentScript("PERCENTAGERANGE H L C", 1, 4),
        ParenthesisLabel("%R(", 1),
        Computed(Source::FourPrices, Finish::Percent,
                 [](RowInputs& in) { return make<ledra::PercentageRange>(*in.high, *in.low, *in.close, in.whole(1)); }),
        &MakeLineSeries),
    Row<MACD>("MACD", Listed, Periods(BaseClose, 12, 26), LineScript("MACD C", 2, 2), ParenthesisLabel("MACD(", 2),
              Computed(Source::Close, Finish::Plain,
                       [](RowInputs& in) { return make<ledra::MACD>(*in.close, in.whole(1), in.whole(2)); }),
              &MakeLineSeries),
    Row<MACDSignal>("MACDシグナル", Listed, Periods(BaseClose, 12, 26, 9), LineScript("MACDSIGNAL C", 3, 2),
                    ParenthesisLabel("MACDシグナル(", 3),
                    Computed(Source::Close, Finish::Plain,
                             [](RowInputs& in) {
                                 // Passes the two periods of the MACD row, 12 and 26 by default,
                                 // and then the signal period 9. The order has to match the
                                 // script, where they are arguments 2, 3 and 4.
                                 return make<ledra::MACDSignal>(*in.close, in.whole(1), in.whole(2), in.whole(3));
                             }),
                    &MakeLineSeries),
    Row<MACDHistogram>("MACDヒストグラム", Listed, Periods(BaseClose, 12, 26, 9), LineScript("MACDHISTOGRAM C", 3, 2),
                       ParenthesisLabel("MACDヒストグラム(", 3),
                       Computed(Source::Close, Finish::Plain,
                                [](RowInputs& in) {
                                    // Takes the same three periods as the signal row; the two rows
                                    // share their defaults but keep separate parameters, so
                                    // changing one series leaves the other as it was.
                                    return make<ledra::MACDHistogram>(*in.close, in.whole(1), in.whole(2), in.whole(3));
                                }),
                       &MakeLineSeries),
    Row<RelativeStrengthIndex>("RSI(相対力指数)", Listed, Periods(BaseClose, 14),
                               ChangesScript("REALCHANGES", "RELATIVESTRENGTHINDEX"), ParenthesisLabel("RSI(", 1),
                               Computed(Source::Close, Finish::Percent,
                                        [](RowInputs& in) {
                                            // Builds its own changes even when another series on
                                            // the same closes has some: each build keeps its own
                                            // intermediates.
                                            auto& changes = in.keep(std::make_unique<RealChanges>(*in.close));
                                            return make<ledra::RelativeStrengthIndex>(changes, in.whole(1));
                                        }),
                               &MakeLineSeries),
    Row<RankCorrelationIndex>(
        "RCI(順位相関係数)", Listed, Periods(BaseClose, 5), PercentScript("RANKCORRELATIONINDEX C", 1, 2),
        ParenthesisLabel("RCI(", 1),
        Computed(Source::Close, Finish::Percent,
                 [](RowInputs& in) { return make<ledra::RankCorrelationIndex>(*in.close, in.whole(1)); }),
        &MakeLineSeries),
    // p1 is the wave rate in percent.
    Row<DeltaTW>("TW変化率", Listed, {{25, Absent, Absent}, {"波動率", "%", nullptr, nullptr}, BaseClose},
                 WaveRateScript, WaveRateLabel("TW変化率("),
                 Computed(Source::Close, Finish::Percent,
                          [](RowInputs& in) {
                              // The parameter is in percent and the computation takes a ratio, so
                              // the default 25 becomes 0.25. The definition is read directly here
                              // because the division has to come before the conversion to the
                              // sequence's number type.
                              auto& turns = in.keep(
                                  std::make_unique<ledra::TWMinMax>(*in.close, in.read.Real(in.definition.p1 / 100)));
                              // Needs the close a second time next to the turning points that were
                              // themselves found from it, so both must stay available to the
                              // result.
                              return make<ledra::DeltaTW>(turns, *in.close);
                          }),
                 &MakeLineSeries),
    Row<PlusDirectional>("+DI(方向性指標)", Listed, Periods(BaseFourPrices, 14),
                         PercentScript("PLUSDIRECTIONALINDICATOR H L C", 1, 4), ParenthesisLabel("+DI(", 1),
                         Computed(Source::FourPrices, Finish::Percent,
                                  [](RowInputs& in) {
                                      // Needs the close besides high and low, which is why the
                                      // script has three inputs and the period is argument 4.
                                      return make<ledra::PlusDirectionalIndicator>(*in.high, *in.low, *in.close,
                                                                                   in.whole(1));
                                  }),
                         &MakeLineSeries),
    Row<MinusDirectional>("-DI(方向性指標)", Listed, Periods(BaseFourPrices, 14),
                          PercentScript("MINUSDIRECTIONALINDICATOR H L C", 1, 4), ParenthesisLabel("-DI(", 1),
                          Computed(Source::FourPrices, Finish::Percent,
                                   [](RowInputs& in) {
                                       // The mirror of the row before: same inputs, period and
                                       // argument position, with only the computation and the
                                       // texts changed.
                                       return make<ledra::MinusDirectionalIndicator>(*in.high, *in.low, *in.close,
                                                                                     in.whole(1));
                                   }),
                          &MakeLineSeries),
    Row<DirectionalIndex>(
        "DX(DMI)", Listed, Periods(BaseFourPrices, 14), PercentScript("DIRECTIONALINDEX H L", 1, 3),
        ParenthesisLabel("DX(", 1),
        Computed(Source::FourPrices, Finish::Percent,
                 [](RowInputs& in) { return make<ledra::DirectionalIndex>(*in.high, *in.low, in.whole(1)); }),
        &MakeLineSeries),
    Row<AverageDirectionalIndex>("ADX", Listed, Periods(BaseFourPrices, 14, 14),
                                 PercentScript("AVERAGEDIRECTIONALINDEX H L", 2, 3), ParenthesisLabel("ADX(", 2),
                                 Computed(Source::FourPrices, Finish::Percent,
                                          [](RowInputs& in) {
                                              // Works without the close, so the script has the two
                                              // inputs "H L" and its periods start at argument 3,
                                              // not at 4 as in the +DI and -DI rows.
                                              return make<ledra::AverageDirectionalIndex>(*in.high, *in.low,
                                                                                          in.whole(1), in.whole(2));
                                          }),
                                 &MakeLineSeries),
    Row<AverageDirectionalIndexRating>("ADXR", Listed, Periods(BaseFourPrices, 14, 14, 14),
                                       PercentScript("AVERAGEDIRECTIONALINDEXR H L", 3, 3),
                                       ParenthesisLabel("ADXR(", 3),
                                       Computed(Source::FourPrices, Finish::Percent,
                                                [](RowInputs& in) {
                                                    // Extends the row before by a third period, also 14
                                                    // by default; count is 3 in the script and in the
                                                    // label accordingly.
                                                    return make<ledra::AverageDirectionalIndexR>(
                                                        *in.high, *in.low, in.whole(1), in.whole(2), in.whole(3));
                                                }),
                                       &MakeLineSeries),
    // p1 the acceleration step, p2 its maximum; a variable one is written as the default.
    Row<StopAndReverse>(
        "SAR(パラボリック)", Listed, {{0.02, 0.2, Absent}, {"加速因子", nullptr, nullptr, nullptr}, BaseFourPrices},
        LineScript("STOPANDREVERSE H L", 2, 3, Stand::Default, Stand::Default), StopReverseLabel("SAR("),
        Computed(Source::FourPrices, Finish::Plain,
                 [](RowInputs& in) { return make<ledra::StopAndReverse>(*in.high, *in.low, in.real(1), in.real(2)); }),
        &MakeLineSeries),
    // The conversion line is the base line's computation on its own (shorter) period.
    Row<IchimokuConversionLine>(
        "一目均衡表 転換線", Listed, Periods(BaseFourPrices, 9), LineScript("ICHIMOKUBASELINE H L", 1, 3),
        FixedLabel("転換線"),
        Computed(Source::FourPrices, Finish::Plain,
                 [](RowInputs& in) { return make<ledra::IchimokuBaseLine>(*in.high, *in.low, in.whole(1)); }),
        &MakeLineSeries),
    Row<IchimokuBaseLine>(
        "一目均衡表 基準線", Listed, Periods(BaseFourPrices, 26), LineScript("ICHIMOKUBASELINE H L", 1, 3),
        FixedLabel("基準線"),
        Computed(Source::FourPrices, Finish::Plain,
                 [](RowInputs& in) { return make<ledra::IchimokuBaseLine>(*in.high, *in.low, in.whole(1)); }),
        &MakeLineSeries),
    Row<IchimokuLeadingSpan1>("一目均衡表 先行スパン1", Listed, Periods(BaseFourPrices, 9, 26, 26),
                              LineScript("ICHIMOKULEADINGSPAN1 H L", 3, 3), FixedLabel("先行スパン1"),
                              Computed(Source::FourPrices, Finish::Plain,
                                       [](RowInputs& in) {
                                           // The defaults are 9, 26 and 26. The first two equal
                                           // the defaults of the conversion and base line rows but
                                           // are not linked to them: a changed period there has to
                                           // be entered here as well.
                                           return make<ledra::IchimokuLeadingSpan1>(*in.high, *in.low, in.whole(1),
                                                                                    in.whole(2), in.whole(3));
                                       }),
                              &MakeLineSeries),
    Row<IchimokuLeadingSpan2>("一目均衡表 先行スパン2", Listed, Periods(BaseFourPrices, 52, 26),
                              LineScript("ICHIMOKULEADINGSPAN2 H L", 2, 3), FixedLabel("先行スパン2"),
                              Computed(Source::FourPrices, Finish::Plain,
                                       [](RowInputs& in) {
                                           // Has one parameter fewer than the first span: 52 and
                                           // 26 by default, with the third Absent.
                                           return make<ledra::IchimokuLeadingSpan2>(*in.high, *in.low, in.whole(1),
                                                                                    in.whole(2));
                                       }),
                              &MakeLineSeries),
    Row<IchimokuLaggingSpan>(
        "一目均衡表 遅行スパン", Listed, Periods(BaseClose, 26), LineScript("ICHIMOKULAGGINGSPAN C", 1, 2),
        FixedLabel("遅行スパン"),
        Computed(Source::FourPrices, Finish::Plain,
                 [](RowInputs& in) { return make<ledra::IchimokuLaggingSpan>(*in.close, in.whole(1)); }),
        &MakeLineSeries),
    Row<VolumeAverage>("出来高移動平均", Listed, PeriodTimes(13, BaseVolume), AverageScript("MOVINGAVERAGE V"),
                       PeriodTimesLabel("出来高平均"),
                       Computed(Source::SixSeries, Finish::TimesP2,
                                [](RowInputs& in) { return make<ledra::MovingAverage>(*in.volume, in.whole(1)); }),
                       &MakeLineSeries),
    Row<OnBalanceVolume>("オンバランスボリューム", Listed, NoParameters(BaseVolume),
                         LineScript("ONBALANCEVOLUME C V", 0, 0), FixedLabel("OBV"),
                         Computed(Source::SixSeries, Finish::Plain,
                                  [](RowInputs& in) { return make<ledra::OnBalanceVolume>(*in.close, *in.volume); }),
                         &MakeLineSeries),
    Row<VolumeRatio>("ボリュームレシオ", Listed, Periods(BaseVolume, 25),
                     ChangesScript("REALCHANGES", "VOLUMERATIO", "V"), PeriodLabel("VR"),
                     Computed(Source::SixSeries, Finish::Percent,
                              [](RowInputs& in) {
                                  // Needs the close for the changes and the volume as a second
                                  // input. The computed rows that read the volume all use
                                  // Source::SixSeries, and the script names the volume as its
                                  // extra input "V".
                                  auto& changes = in.keep(std::make_unique<RealChanges>(*in.close));
                                  return make<ledra::VolumeRatio>(changes, *in.volume, in.whole(1));
                              }),
                     &MakeLineSeries),
    Row<WakoVolumeRatio>("和光ボリュームレシオ", Listed, Periods(BaseVolume, 26),
                         ChangesScript("REALCHANGES", "WAKOVOLUMERATIO", "V"), PeriodLabel("和光VR"),
                         Computed(Source::SixSeries, Finish::Percent,
                                  [](RowInputs& in) {
                                      // Built like the row before, with a default period of 26
                                      // where that one has 25.
                                      auto& changes = in.keep(std::make_unique<RealChanges>(*in.close));
                                      return make<ledra::WakoVolumeRatio>(changes, *in.volume, in.whole(1));
                                  }),
                         &MakeLineSeries),
    // The option rows need a call or put; charts only.
    Row<OptionFairValue>("オプション理論価格", NotListed, NoParameters(BaseClose), NoScript, FixedLabel("理論価格"),
                         OptionBuild, &MakeLineSeries),
    Row<OptionImpliedVolatility>("オプションIV", NotListed, NoParameters(BaseClose), NoScript, FixedLabel("IV"),
                                 OptionBuild, &MakeLineSeries),
    // The spread rows take a second instrument; charts only, titled by the two instruments.
    Row<SpreadBars>("2銘柄サヤ(棒)", NotListed, {{1, Absent, Absent}, {"倍率", "倍", nullptr, nullptr}, BaseNone},
                    NoScript, NoLabel, SpreadBuild, &MakeBarSeries),
    Row<SpreadLine>("2銘柄サヤ(折れ線)", NotListed, {{1, Absent, Absent}, {"倍率", "倍", nullptr, nullptr}, BaseNone},
                    NoScript, NoLabel, SpreadBuild, &MakeLineSeries),
};

// The size of Rows is taken from its initializer, so a forgotten row would just make the table
// shorter. This check also keeps the loop in RowsInIdOrder inside the array.
static_assert(std::size(Rows) == IndicatorCount, "one row for every indicator id");

// The position in the table must equal the id, because lookups use the id as the index. If the
// rows for ids 2 and 3 were swapped, Rows[2].id would be 3 and the build would stop.
constexpr bool RowsInIdOrder() {
    for (int id = 0; id < IndicatorCount; ++id)
        if (Rows[id].id != id) return false;
    return true;
}
static_assert(RowsInIdOrder(), "the rows stand in id order");

// Tells the finishes that work on the result of a compute function from those that get by without
// one, such as Price, Option and Spread. A new finish that needs a compute function has to be
// added here, or RowComplete will refuse its rows.
constexpr bool computes(Finish finish) {
    return finish == Finish::Extreme || finish == Finish::Plain || finish == Finish::Percent ||
           finish == Finish::TimesP2;
}

// Checks one row against the rules that the types cannot express and returns false at the first
// one broken. It runs inside a static assertion, so a bad row stops the build but the message does
// not say which row it was.
constexpr bool RowComplete(const IndicatorRow& row) {
    // (Whether the series class is given is tested when the program runs: the address of a
    // function of another file is no constant the compiler may compare.)
    if (!row.name || !*row.name) return false;
    const SeriesRecipe& recipe = row.recipe;
    // Holds in both directions: a computing finish without a function is refused, and so is a
    // function that no finish would use.
    if (computes(recipe.finish) != (recipe.compute != nullptr)) return false;
    // The compute functions dereference inputs such as *in.close, so a source has to be there to
    // provide them.
    if (computes(recipe.finish) && recipe.source == Source::None) return false;
    if (recipe.finish == Finish::Price && (recipe.source == Source::None || recipe.field == FieldCount)) return false;
    const ScriptForm& script = row.script;
    // There is no default case: a newly added shape would pass this switch unchecked until it gets
    // a case of its own.
    switch (script.shape) {
    case ScriptShape::Line:
    case ScriptShape::PercentLine:
        // A definition has the three parameters p1 to p3. Zero is allowed and used by the
        // on-balance volume row, which has inputs but no parameters.
        if (script.count < 0 || script.count > 3) return false;
        // Intended: both line forms need their words as well, so they share the check below.
        [[fallthrough]];
    case ScriptShape::Price:
    case ScriptShape::QuotedClose:
    case ScriptShape::Extreme:
    case ScriptShape::Average:
        if (!script.words) return false;
        break;
    case ScriptShape::Changes:
        // extra may be empty, as for the volatility row, but not null.
        if (!script.words || !script.keyword || !script.extra) return false;
        break;
    case ScriptShape::None:
    case ScriptShape::Divergence:
    case ScriptShape::WaveRate:
        break;
    }
    // Tests for null only, so the empty name of the constant's label passes.
    if (row.label.shape != LabelShape::None && !row.label.name) return false;
    const bool scripted = script.shape != ScriptShape::None;
    // A condition the search tool can compute is offered in the search list and titled in the
    // condition list; every other row the list offers is such a condition, but for "no condition"
    // and the constant, which the condition lines write themselves.
    if (scripted && (!row.search.listed || row.label.shape == LabelShape::None)) return false;
    if (row.search.listed && !scripted && row.id != FourPrices && row.id != Constant) return false;
    // A scripted row is computed by the chart too.
    if (scripted && !computes(recipe.finish) && recipe.finish != Finish::Price) return false;
    return true;
}

constexpr bool RowsComplete() {
    for (const IndicatorRow& row : Rows)
        if (!RowComplete(row)) return false;
    return true;
}
static_assert(RowsComplete(), "every row names its list texts, forms, build and series class");

// The search list: the rows it offers, in id order.
struct SearchList {
    // Sized for the case that every row is listed. Only the first size entries count: those behind
    // them are 0, which is itself a valid id, so reading past size would give the first row and
    // not an error.
    std::array<int, IndicatorCount> ids{};
    int size = 0;
};
// The four rows that are not listed, the option and spread rows, stand last, so a position and its
// id are at present the same number. An unlisted row further up would shift all positions after
// it, so convert with SearchListId and SearchListPosition and do not rely on the match.
constexpr SearchList MakeSearchList() {
    SearchList list;
    for (const IndicatorRow& row : Rows)
        if (row.search.listed) list.ids[list.size++] = row.id;
    return list;
}
constexpr SearchList SearchRows = MakeSearchList();

} // namespace

// Does not check its argument: id must be from 0 to IndicatorCount - 1, so an id read from a file
// has to be tested first. The reference is to the constant table and stays valid.
const IndicatorRow& IndicatorRowOf(int id) {
    return Rows[id];
}

// Includes every row in id order, so the index of a name in the result is the indicator id. That
// differs in meaning from SearchListNames, whose index is a search position.
std::vector<std::string> ChartListNames() {
    std::vector<std::string> names;
    for (const IndicatorRow& row : Rows)
        names.emplace_back(row.name);
    return names;
}

int SearchListSize() {
    return SearchRows.size;
}

// Takes any number: one outside the list gives -1, which callers must catch before using the
// result as an id, because IndicatorRowOf does not check it.
int SearchListId(int position) {
    return position >= 0 && position < SearchRows.size ? SearchRows.ids[position] : -1;
}

// The inverse of SearchListId. An unknown id and a known but unlisted one, such as an option row,
// both give -1.
int SearchListPosition(int id) {
    for (int position = 0; position < SearchRows.size; ++position)
        if (SearchRows.ids[position] == id) return position;
    return -1;
}

bool IsSearchListed(int id) {
    // The range test comes first and guards the index, so any number may be asked about.
    return id >= 0 && id < IndicatorCount && Rows[id].search.listed;
}

// The names follow the order of the search positions, so the index of a chosen name goes through
// SearchListId to become an id.
std::vector<std::string> SearchListNames() {
    std::vector<std::string> names;
    for (int position = 0; position < SearchRows.size; ++position)
        names.emplace_back(Rows[SearchRows.ids[position]].SearchName());
    return names;
}

const char* StepUnitName(int step) {
    // Indexed by the step itself: 0, 1, 2 and 6 have words, and the empty texts for 3 to 5 hold
    // the places so that the year lands on 6.
    static constexpr const char* words[] = {"日", "週", "か月", "", "", "", "年"};
    // Search conditions hand over a step read from their file: anything else has no word.
    if (step < 0 || step > 6) return "";
    return words[step];
}

const char* ResolveCaption(const char* caption, int step) {
    // Compares addresses, not texts, since the marker's text is empty like that of any other blank
    // caption. With step 1 a marker caption becomes "週", while "倍" comes back unchanged, and so
    // does null, which callers must still expect.
    return caption == StepUnitMarker ? StepUnitName(step) : caption;
}

} // namespace chart
