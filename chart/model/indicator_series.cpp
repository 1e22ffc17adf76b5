#include "model/indicator_series.h"

#include "model/indicator_catalog.h"

#include <ledra/day_changes.h>
#include <ledra/deviations.h>
#include <ledra/extremes.h>
#include <ledra/moving_averages.h>
#include <ledra/option_pricing.h>
#include <ledra/options_set.h>
#include <ledra/oscillators.h>
#include <ledra/price_sequence.h>
#include <ledra/sequence_operator.h>
#include <ledra/trend_indicators.h>
#include <ledra/volume_indicators.h>
#include <ledra/wave_method.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace chart {
namespace {

using ledra::RealSequence;
using Node = std::unique_ptr<ledra::SequenceNetworkNode>;

constexpr int WindowEnd = ledra::Stock::Days;

enum Field { Open, High, Low, Close, Volume, OpenInterest, FieldCount };
// Which base series a row fetches from the price sources.
enum class Source { Close, Volume, FourPrices, SixSeries };
using Bases = std::array<std::unique_ptr<RealSequence>, FieldCount>;

bool fetch(Source source, PriceSources& sources, const SeriesDefinition& d, std::ostream& title, int step,
           Bases& bases) {
    std::array<RealSequence*, FieldCount> made{};
    bool ok = false;
    switch (source) {
    case Source::Close:
        made[Close] = sources.CloseSource(d, title, step);
        ok = made[Close] != nullptr;
        break;
    case Source::Volume:
        made[Volume] = sources.VolumeSource(d, title, step);
        ok = made[Volume] != nullptr;
        break;
    case Source::FourPrices:
        ok = sources.FourPriceSource(made[Open], made[High], made[Low], made[Close], d, title, step);
        break;
    case Source::SixSeries:
        ok = sources.SixSeriesSource(made[Open], made[High], made[Low], made[Close], made[Volume], made[OpenInterest],
                                     d, title, step);
        break;
    }
    for (int f = 0; f < FieldCount; ++f)
        bases[f].reset(made[f]);
    return ok;
}

void write_label(int row, std::ostream& title, int step, const SeriesDefinition& d) {
    if (!d.title.empty()) return;
    // The volume bars' writer would describe the quoted close of the search conditions.
    const int labelRow = row == indicator::VolumeBars ? indicator::VolumeLine : row;
    if (LabelWriter writer = IndicatorCatalog[labelRow].labelWriter) writer(title, step, d.p1, d.p2, d.p3);
}

// Reads parameters from a file as the library's nodes take them: a value that no int or float
// holds fails the build (`valid` turns false and stays so).
struct ParameterReader {
    bool valid = true;
    int Whole(double p) {
        int v = 1;
        if (!IntParameter(p, v)) valid = false;
        return valid ? v : 1;
    }
    float Real(double p) {
        float v = 0;
        if (!FloatParameter(p, v)) valid = false;
        return v;
    }
};

// Computes, scales and registers a result; the series keeps it only when it computes.
bool finish(SingleSeriesData& data, std::unique_ptr<RealSequence> result, float scale, bool scaled) {
    if (!result || result->set(0, WindowEnd) < 0) return false;
    if (scaled) *result *= scale;
    data.Keep(result.release());
    return true;
}

// A price-like result: delayed by `delay` and multiplied by `factor`.
bool finish_price(SingleSeriesData& data, std::unique_ptr<RealSequence> result, double delay, double factor) {
    ParameterReader read;
    const int days = delay > 0 ? read.Whole(delay) : 0;
    const float times = factor != 1 ? read.Real(factor) : 1.0f;
    if (!read.valid) return false;
    if (delay > 0) result->shift_backward(days);
    if (factor != 1) *result *= times;
    data.Keep(result.release());
    return true;
}

int periods_per_year(int step) {
    if (step == DailyStep) return 250;
    if (step == MonthlyStep) return 12;
    return 1;
}

// What a row's recipe builds from: the base series (null where the row's source fetched none),
// the definition's parameters read through one reader, and the intermediate nodes the result
// reads (kept alive until the build ends).
struct RowInputs {
    RealSequence* high;
    RealSequence* low;
    RealSequence* close;
    RealSequence* volume;
    const SeriesDefinition& definition;
    int step;
    ParameterReader& read;
    std::vector<Node>& intermediates;

    // Parameter n (1 to 3) as a whole number (a period) or as a real.
    int whole(int n) { return read.Whole(parameter(n)); }
    float real(int n) { return read.Real(parameter(n)); }
    double parameter(int n) const { return n == 1 ? definition.p1 : n == 2 ? definition.p2 : definition.p3; }

    template <class T> T& keep(std::unique_ptr<T> node) {
        T& kept = *node;
        intermediates.push_back(std::move(node));
        return kept;
    }
};

// How a row's result becomes the series.
enum class Finish {
    Price,   // the base series `field` delayed by p1 and multiplied by p2
    Extreme, // computed, then delayed by p2 and multiplied by p3
    Plain,   // computed as it is
    Percent, // computed, times 100
    TimesP2, // computed, times p2
};

using Recipe = std::unique_ptr<RealSequence> (*)(RowInputs& in);

struct RowRecipe {
    int row;
    Source source;
    Finish finish;
    Field field;   // Finish::Price only
    Recipe recipe; // null for Finish::Price
};

template <class T, class... A> std::unique_ptr<RealSequence> make(A&&... arguments) {
    return std::make_unique<T>(std::forward<A>(arguments)...);
}

using ledra::RealChanges;

// The rows 2 to 43 in id order.
constexpr RowRecipe RowRecipes[] = {
    {indicator::Open, Source::FourPrices, Finish::Price, Open, nullptr},
    {indicator::High, Source::FourPrices, Finish::Price, High, nullptr},
    {indicator::Low, Source::FourPrices, Finish::Price, Low, nullptr},
    {indicator::Close, Source::Close, Finish::Price, Close, nullptr},
    {indicator::VolumeBars, Source::Volume, Finish::Price, Volume, nullptr},
    {indicator::VolumeLine, Source::Volume, Finish::Price, Volume, nullptr},
    {indicator::OpenInterest, Source::SixSeries, Finish::Price, OpenInterest, nullptr},
    {indicator::PeriodHigh, Source::FourPrices, Finish::Extreme, FieldCount,
     [](RowInputs& in) { return make<ledra::LocalMinMax<std::less<float>, -1>>(*in.high, in.whole(1)); }},
    {indicator::PeriodLow, Source::FourPrices, Finish::Extreme, FieldCount,
     [](RowInputs& in) { return make<ledra::LocalMinMax<std::greater<float>, 1>>(*in.low, in.whole(1)); }},
    {indicator::MovingAverage, Source::Close, Finish::TimesP2, FieldCount,
     [](RowInputs& in) { return make<ledra::MovingAverage>(*in.close, in.whole(1)); }},
    {indicator::ExpMovingAverage, Source::Close, Finish::TimesP2, FieldCount,
     [](RowInputs& in) { return make<ledra::ExpMovingAverage>(*in.close, in.whole(1)); }},
    {indicator::BollingerBand, Source::Close, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::BollingerBand>(*in.close, in.whole(1), in.real(2)); }},
    {indicator::Divergence, Source::Close, Finish::Percent, FieldCount,
     [](RowInputs& in) {
         auto& average = in.keep(std::make_unique<ledra::MovingAverage>(*in.close, in.whole(1)));
         return make<ledra::Divergence>(*in.close, average);
     }},
    {indicator::Momentum, Source::Close, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::Momentum>(*in.close, in.whole(1)); }},
    {indicator::RateOfChange, Source::Close, Finish::Percent, FieldCount,
     [](RowInputs& in) { return make<ledra::RateOfChange>(*in.close, in.whole(1)); }},
    {indicator::Volatility, Source::Close, Finish::Percent, FieldCount,
     [](RowInputs& in) {
         auto& ratios = in.keep(std::make_unique<ledra::RealChangeRatios>(*in.close));
         return make<ledra::Volatility>(ratios, in.whole(1), periods_per_year(in.step));
     }},
    {indicator::PsychologicalLine, Source::Close, Finish::Percent, FieldCount,
     [](RowInputs& in) {
         auto& changes = in.keep(std::make_unique<RealChanges>(*in.close));
         return make<ledra::PsychologicalLine>(changes, in.whole(1));
     }},
    {indicator::StochasticsFastK, Source::FourPrices, Finish::Percent, FieldCount,
     [](RowInputs& in) { return make<ledra::StochasticsFastK>(*in.high, *in.low, *in.close, in.whole(1)); }},
    {indicator::StochasticsFastD, Source::FourPrices, Finish::Percent, FieldCount,
     [](RowInputs& in) {
         return make<ledra::StochasticsFastD>(*in.high, *in.low, *in.close, in.whole(1), in.whole(2));
     }},
    {indicator::StochasticsSlowD, Source::FourPrices, Finish::Percent, FieldCount,
     [](RowInputs& in) {
         return make<ledra::StochasticsSlowD>(*in.high, *in.low, *in.close, in.whole(1), in.whole(2), in.whole(3));
     }},
    {indicator::PercentageRange, Source::FourPrices, Finish::Percent, FieldCount,
     [](RowInputs& in) { return make<ledra::PercentageRange>(*in.high, *in.low, *in.close, in.whole(1)); }},
    {indicator::MACD, Source::Close, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::MACD>(*in.close, in.whole(1), in.whole(2)); }},
    {indicator::MACDSignal, Source::Close, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::MACDSignal>(*in.close, in.whole(1), in.whole(2), in.whole(3)); }},
    {indicator::MACDHistogram, Source::Close, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::MACDHistogram>(*in.close, in.whole(1), in.whole(2), in.whole(3)); }},
    {indicator::RelativeStrengthIndex, Source::Close, Finish::Percent, FieldCount,
     [](RowInputs& in) {
         auto& changes = in.keep(std::make_unique<RealChanges>(*in.close));
         return make<ledra::RelativeStrengthIndex>(changes, in.whole(1));
     }},
    {indicator::RankCorrelationIndex, Source::Close, Finish::Percent, FieldCount,
     [](RowInputs& in) { return make<ledra::RankCorrelationIndex>(*in.close, in.whole(1)); }},
    {indicator::DeltaTW, Source::Close, Finish::Percent, FieldCount,
     [](RowInputs& in) {
         // p1 is the wave rate in percent.
         auto& turns = in.keep(std::make_unique<ledra::TWMinMax>(*in.close, in.read.Real(in.definition.p1 / 100)));
         return make<ledra::DeltaTW>(turns, *in.close);
     }},
    {indicator::PlusDirectional, Source::FourPrices, Finish::Percent, FieldCount,
     [](RowInputs& in) { return make<ledra::PlusDirectionalIndicator>(*in.high, *in.low, *in.close, in.whole(1)); }},
    {indicator::MinusDirectional, Source::FourPrices, Finish::Percent, FieldCount,
     [](RowInputs& in) { return make<ledra::MinusDirectionalIndicator>(*in.high, *in.low, *in.close, in.whole(1)); }},
    {indicator::DirectionalIndex, Source::FourPrices, Finish::Percent, FieldCount,
     [](RowInputs& in) { return make<ledra::DirectionalIndex>(*in.high, *in.low, in.whole(1)); }},
    {indicator::AverageDirectionalIndex, Source::FourPrices, Finish::Percent, FieldCount,
     [](RowInputs& in) { return make<ledra::AverageDirectionalIndex>(*in.high, *in.low, in.whole(1), in.whole(2)); }},
    {indicator::AverageDirectionalIndexRating, Source::FourPrices, Finish::Percent, FieldCount,
     [](RowInputs& in) {
         return make<ledra::AverageDirectionalIndexR>(*in.high, *in.low, in.whole(1), in.whole(2), in.whole(3));
     }},
    {indicator::StopAndReverse, Source::FourPrices, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::StopAndReverse>(*in.high, *in.low, in.real(1), in.real(2)); }},
    // The conversion line is the base line's computation on its own (shorter) period.
    {indicator::IchimokuConversionLine, Source::FourPrices, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::IchimokuBaseLine>(*in.high, *in.low, in.whole(1)); }},
    {indicator::IchimokuBaseLine, Source::FourPrices, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::IchimokuBaseLine>(*in.high, *in.low, in.whole(1)); }},
    {indicator::IchimokuLeadingSpan1, Source::FourPrices, Finish::Plain, FieldCount,
     [](RowInputs& in) {
         return make<ledra::IchimokuLeadingSpan1>(*in.high, *in.low, in.whole(1), in.whole(2), in.whole(3));
     }},
    {indicator::IchimokuLeadingSpan2, Source::FourPrices, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::IchimokuLeadingSpan2>(*in.high, *in.low, in.whole(1), in.whole(2)); }},
    {indicator::IchimokuLaggingSpan, Source::FourPrices, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::IchimokuLaggingSpan>(*in.close, in.whole(1)); }},
    {indicator::VolumeAverage, Source::SixSeries, Finish::TimesP2, FieldCount,
     [](RowInputs& in) { return make<ledra::MovingAverage>(*in.volume, in.whole(1)); }},
    {indicator::OnBalanceVolume, Source::SixSeries, Finish::Plain, FieldCount,
     [](RowInputs& in) { return make<ledra::OnBalanceVolume>(*in.close, *in.volume); }},
    {indicator::VolumeRatio, Source::SixSeries, Finish::Percent, FieldCount,
     [](RowInputs& in) {
         auto& changes = in.keep(std::make_unique<RealChanges>(*in.close));
         return make<ledra::VolumeRatio>(changes, *in.volume, in.whole(1));
     }},
    {indicator::WakoVolumeRatio, Source::SixSeries, Finish::Percent, FieldCount,
     [](RowInputs& in) {
         auto& changes = in.keep(std::make_unique<RealChanges>(*in.close));
         return make<ledra::WakoVolumeRatio>(changes, *in.volume, in.whole(1));
     }},
};

constexpr bool RecipesInIdOrder() {
    int row = indicator::Open;
    for (const RowRecipe& recipe : RowRecipes)
        if (recipe.row != row++) return false;
    return row == indicator::WakoVolumeRatio + 1;
}
static_assert(RecipesInIdOrder());

// Runs a computed row's recipe on the fetched base series and finishes its result.
bool compute_row(const RowRecipe& recipe, SingleSeriesData& data, const SeriesDefinition& d, int step, Bases& bases) {
    ParameterReader read;
    std::vector<Node> intermediates;
    // A row reads only the base series its source fetched.
    RowInputs in{bases[High].get(), bases[Low].get(), bases[Close].get(), bases[Volume].get(), d, step, read,
                 intermediates};
    std::unique_ptr<RealSequence> result = recipe.recipe(in);
    switch (recipe.finish) {
    case Finish::Extreme:
        if (!read.valid) return false;
        if (result->set(0, WindowEnd) < 0) return false;
        return finish_price(data, std::move(result), d.p2, d.p3);
    case Finish::Percent:
        if (!read.valid) return false;
        return finish(data, std::move(result), 100, true);
    case Finish::TimesP2: {
        const float times = in.real(2);
        if (!read.valid) return false;
        return finish(data, std::move(result), times, true);
    }
    case Finish::Plain:
    case Finish::Price:
        break;
    }
    if (!read.valid) return false;
    return finish(data, std::move(result), 1, false);
}

// The option rows' model: the underlying's historical volatility over 20 days and a fixed rate;
// the Nikkei 225's options deliver on its own rule when the stored delivery is a month.
constexpr int VolatilityPeriod = 20;
constexpr float InterestRate = 0.0087f;
constexpr std::string_view Nikkei225Code = "1001";

bool build_option(int row, SingleSeriesData& data, const SeriesDefinition& d, int step) {
    // The copy comes first: a failed series is saved again with the chart.
    data.CopyDefinition(d);
    const SeriesInstrument& option = d.instrument;
    if ((option.kind != KindCall && option.kind != KindPut) || !option.delivery || option.strike == 0) return false;
    auto underlying = std::make_unique<ledra::Stock>(0, WindowEnd);
    ledra::StockProperty key;
    key.clear();
    key.code = option.code;
    underlying->select(key);
    if (!*underlying) return false;
    auto underlyingClose = std::make_unique<ledra::CloseSequence>(*underlying, true);
    ledra::Date delivery = option.delivery;
    std::string_view code(option.code.c_str(), strnlen(option.code.c_str(), sizeof option.code));
    if (code == Nikkei225Code && delivery.day() == 1) delivery = ledra::OptionsSet::delivery_date_nikkei(delivery);
    std::ostringstream title;
    std::unique_ptr<RealSequence> optionClose(data.context.sources->CloseSource(d, title, step));
    write_label(row, title, step, d);
    data.SetGeneratedTitle(title);
    if (!optionClose) return false;
    std::unique_ptr<RealSequence> result;
    if (row == indicator::OptionFairValue)
        result = std::make_unique<ledra::FairValue>(*underlyingClose, delivery, option.strike, VolatilityPeriod,
                                                    InterestRate);
    else
        result = std::make_unique<ledra::ImpliedVolatility>(*underlyingClose, *optionClose, delivery, option.strike,
                                                            VolatilityPeriod, InterestRate);
    // The implied volatility is shown in percent.
    return finish(data, std::move(result), 100, row == indicator::OptionImpliedVolatility);
}

bool build_spread(SingleSeriesData& data, const SeriesDefinition& d, int step) {
    data.CopyDefinition(d);
    std::ostringstream title;
    std::unique_ptr<RealSequence> first(data.context.sources->CloseSource(d, title, step));
    if (!first) return false;
    title << '-';
    std::unique_ptr<RealSequence> second(data.context.sources->SecondCloseSource(d, title, step));
    if (!second) return false;
    data.SetGeneratedTitle(title);
    std::vector<Node> intermediates;
    std::unique_ptr<RealSequence> result;
    if (d.p1 == 0 && d.p2 == 0) {
        result = std::make_unique<ledra::SequenceBinaryOperator<RealSequence, ledra::divide_equal>>(*first, *second);
    } else {
        ParameterReader read;
        const float firstTimes = read.Real(d.p1);
        const float secondTimes = read.Real(d.p2);
        if (!read.valid) return false;
        // Scaled by nodes: computing the result computes its inputs again.
        using Scaled = ledra::SequenceUnaryOperator<RealSequence, ledra::seq_multiply, float, 0>;
        auto firstScaled = std::make_unique<Scaled>(*first, firstTimes);
        auto secondScaled = std::make_unique<Scaled>(*second, secondTimes);
        result = std::make_unique<ledra::SequenceBinaryOperator<RealSequence, ledra::minus_equal>>(*firstScaled,
                                                                                                   *secondScaled);
        intermediates.push_back(std::move(firstScaled));
        intermediates.push_back(std::move(secondScaled));
    }
    return finish(data, std::move(result), 1, false);
}

} // namespace

bool IntParameter(double p, int& value) {
    if (!(p == p)) return false;
    double t = std::trunc(p);
    if (t < static_cast<double>(INT_MIN) || t > static_cast<double>(INT_MAX)) return false;
    value = static_cast<int>(t);
    return true;
}

bool FloatParameter(double p, float& value) {
    if (!(p == p) || std::fabs(p) > static_cast<double>(FLT_MAX)) return false;
    value = static_cast<float>(p);
    return true;
}

bool BuildIndicatorRow(int row, SingleSeriesData& data, const SeriesDefinition& d, int step) {
    if (indicator::IsOption(row)) return build_option(row, data, d, step);
    if (indicator::IsSpread(row)) return build_spread(data, d, step);
    if (!indicator::IsScripted(row)) {
        data.CopyDefinition(d);
        return false;
    }
    const RowRecipe& recipe = RowRecipes[row - indicator::Open];
    std::ostringstream title;
    Bases bases;
    const bool fetched = fetch(recipe.source, *data.context.sources, d, title, step, bases);
    data.CopyDefinition(d);
    write_label(row, title, step, d);
    data.SetGeneratedTitle(title);
    if (!fetched) return false;
    if (recipe.finish == Finish::Price) return finish_price(data, std::move(bases[recipe.field]), d.p1, d.p2);
    return compute_row(recipe, data, d, step, bases);
}

} // namespace chart
