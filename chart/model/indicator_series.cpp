#include "model/indicator_series.h"

#include "model/indicator_catalog.h"
#include "model/indicator_recipe.h"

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

using Bases = std::array<std::unique_ptr<RealSequence>, FieldCount>;

bool fetch(Source source, PriceSources& sources, const SeriesDefinition& d, std::ostream& title, int step,
           Bases& bases) {
    std::array<RealSequence*, FieldCount> made{};
    bool ok = false;
    switch (source) {
    case Source::None:
        break;
    case Source::Close:
        made[FieldClose] = sources.CloseSource(d, title, step);
        ok = made[FieldClose] != nullptr;
        break;
    case Source::Volume:
        made[FieldVolume] = sources.VolumeSource(d, title, step);
        ok = made[FieldVolume] != nullptr;
        break;
    case Source::FourPrices:
        ok =
            sources.FourPriceSource(made[FieldOpen], made[FieldHigh], made[FieldLow], made[FieldClose], d, title, step);
        break;
    case Source::SixSeries:
        ok = sources.SixSeriesSource(made[FieldOpen], made[FieldHigh], made[FieldLow], made[FieldClose],
                                     made[FieldVolume], made[FieldOpenInterest], d, title, step);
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

// Runs a computed row's recipe on the fetched base series and finishes its result.
bool compute_row(const SeriesRecipe& recipe, SingleSeriesData& data, const SeriesDefinition& d, int step,
                 Bases& bases) {
    ParameterReader read;
    std::vector<Node> intermediates;
    // A row reads only the base series its source fetched.
    RowInputs in{
        bases[FieldHigh].get(), bases[FieldLow].get(), bases[FieldClose].get(), bases[FieldVolume].get(), d, step, read,
        intermediates};
    std::unique_ptr<RealSequence> result = recipe.compute(in);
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
    case Finish::None:
    case Finish::Price:
    case Finish::Option:
    case Finish::Spread:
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

int ParameterReader::Whole(double p) {
    int v = 1;
    if (!IntParameter(p, v)) valid = false;
    return valid ? v : 1;
}

float ParameterReader::Real(double p) {
    float v = 0;
    if (!FloatParameter(p, v)) valid = false;
    return v;
}

int PeriodsPerYear(int step) {
    if (step == DailyStep) return 250;
    if (step == MonthlyStep) return 12;
    return 1;
}

bool BuildIndicatorRow(int row, SingleSeriesData& data, const SeriesDefinition& d, int step) {
    const SeriesRecipe& recipe = IndicatorRowOf(row).recipe;
    switch (recipe.finish) {
    case Finish::Option:
        return build_option(row, data, d, step);
    case Finish::Spread:
        return build_spread(data, d, step);
    case Finish::None:
        data.CopyDefinition(d);
        return false;
    default:
        break;
    }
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
