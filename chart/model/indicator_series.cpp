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
enum class Source { Close, Volume, FourPrices, SixSeries };
using Bases = std::array<std::unique_ptr<RealSequence>, FieldCount>;

Source source_of(int row) {
    if (row == 5 || (row >= 11 && row <= 18) || (row >= 23 && row <= 28)) return Source::Close;
    if (row == 6 || row == 7) return Source::Volume;
    if (row == 8 || row >= 40) return Source::SixSeries;
    return Source::FourPrices;
}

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
    // Row 6's writer describes the quoted close of the search conditions.
    if (LabelWriter writer = IndicatorCatalog[row == 6 ? 7 : row].labelWriter) writer(title, step, d.p1, d.p2, d.p3);
}

// Parameters from a file: a value that no int or float holds fails the build.
struct Parameters {
    bool ok = true;
    int I(double p) {
        int v = 1;
        if (!IntParameter(p, v)) ok = false;
        return ok ? v : 1;
    }
    float F(double p) {
        float v = 0;
        if (!FloatParameter(p, v)) ok = false;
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

// A price row: the source's sequence delayed by p1 and multiplied by p2 (for rows 9 and 10 the
// parameters after the period).
bool finish_price(SingleSeriesData& data, std::unique_ptr<RealSequence> result, double delay, double factor) {
    Parameters p;
    int n = delay > 0 ? p.I(delay) : 0;
    float f = factor != 1 ? p.F(factor) : 1.0f;
    if (!p.ok) return false;
    if (delay > 0) result->shift_backward(n);
    if (factor != 1) *result *= f;
    data.Keep(result.release());
    return true;
}

int periods_per_year(int step) {
    if (step == 0) return 250;
    if (step == 2) return 12;
    return 1;
}

bool build_option(int row, SingleSeriesData& data, const SeriesDefinition& d, int step) {
    // The copy comes first: a failed series is saved again with the chart.
    data.CopyDefinition(d);
    const SeriesInstrument& option = d.instrument;
    if ((option.kind != 4 && option.kind != 5) || !option.delivery || option.strike == 0) return false;
    auto underlying = std::make_unique<ledra::Stock>(0, WindowEnd);
    ledra::StockProperty key;
    key.clear();
    key.code = option.code;
    underlying->select(key);
    if (!*underlying) return false;
    auto underlyingClose = std::make_unique<ledra::CloseSequence>(*underlying, true);
    ledra::Date delivery = option.delivery;
    std::string_view code(option.code.c_str(), strnlen(option.code.c_str(), sizeof option.code));
    if (code == "1001" && delivery.day() == 1) delivery = ledra::OptionsSet::delivery_date_nikkei(delivery);
    std::ostringstream title;
    std::unique_ptr<RealSequence> optionClose(data.context.sources->CloseSource(d, title, step));
    write_label(row, title, step, d);
    data.SetGeneratedTitle(title);
    if (!optionClose) return false;
    const float rate = 0.0087f;
    std::unique_ptr<RealSequence> result;
    if (row == 44)
        result = std::make_unique<ledra::FairValue>(*underlyingClose, delivery, option.strike, 20, rate);
    else
        result = std::make_unique<ledra::ImpliedVolatility>(*underlyingClose, *optionClose, delivery, option.strike, 20,
                                                            rate);
    return finish(data, std::move(result), 100, row == 45);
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
    std::vector<Node> parts;
    std::unique_ptr<RealSequence> result;
    if (d.p1 == 0 && d.p2 == 0) {
        result = std::make_unique<ledra::SequenceBinaryOperator<RealSequence, ledra::divide_equal>>(*first, *second);
    } else {
        Parameters p;
        float f1 = p.F(d.p1);
        float f2 = p.F(d.p2);
        if (!p.ok) return false;
        // Scaled by nodes: computing the result computes its inputs again.
        using Scaled = ledra::SequenceUnaryOperator<RealSequence, ledra::seq_multiply, float, 0>;
        auto a = std::make_unique<Scaled>(*first, f1);
        auto b = std::make_unique<Scaled>(*second, f2);
        result = std::make_unique<ledra::SequenceBinaryOperator<RealSequence, ledra::minus_equal>>(*a, *b);
        parts.push_back(std::move(a));
        parts.push_back(std::move(b));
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
    if (row == 44 || row == 45) return build_option(row, data, d, step);
    if (row == 46 || row == 47) return build_spread(data, d, step);
    if (row < 2 || row > 43) {
        data.CopyDefinition(d);
        return false;
    }
    std::ostringstream title;
    Bases b;
    bool fetched = fetch(source_of(row), *data.context.sources, d, title, step, b);
    data.CopyDefinition(d);
    write_label(row, title, step, d);
    data.SetGeneratedTitle(title);
    if (!fetched) return false;

    switch (row) {
    case 2:
        return finish_price(data, std::move(b[Open]), d.p1, d.p2);
    case 3:
        return finish_price(data, std::move(b[High]), d.p1, d.p2);
    case 4:
        return finish_price(data, std::move(b[Low]), d.p1, d.p2);
    case 5:
        return finish_price(data, std::move(b[Close]), d.p1, d.p2);
    case 6:
    case 7:
        return finish_price(data, std::move(b[Volume]), d.p1, d.p2);
    case 8:
        return finish_price(data, std::move(b[OpenInterest]), d.p1, d.p2);
    default:
        break;
    }

    Parameters p;
    RealSequence* h = b[High].get();
    RealSequence* l = b[Low].get();
    RealSequence* c = b[Close].get();
    RealSequence* v = b[Volume].get();
    std::vector<Node> parts;
    std::unique_ptr<RealSequence> r;
    float scale = 1;
    bool scaled = false;
    auto percent = [&] {
        scale = 100;
        scaled = true;
    };
    switch (row) {
    case 9:
    case 10: {
        int n = p.I(d.p1);
        if (!p.ok) return false;
        std::unique_ptr<RealSequence> extreme;
        if (row == 9)
            extreme = std::make_unique<ledra::LocalMinMax<std::less<float>, -1>>(*h, n);
        else
            extreme = std::make_unique<ledra::LocalMinMax<std::greater<float>, 1>>(*l, n);
        if (extreme->set(0, WindowEnd) < 0) return false;
        return finish_price(data, std::move(extreme), d.p2, d.p3);
    }
    case 11:
        r = std::make_unique<ledra::MovingAverage>(*c, p.I(d.p1));
        scale = p.F(d.p2);
        scaled = true;
        break;
    case 12:
        r = std::make_unique<ledra::ExpMovingAverage>(*c, p.I(d.p1));
        scale = p.F(d.p2);
        scaled = true;
        break;
    case 13:
        r = std::make_unique<ledra::BollingerBand>(*c, p.I(d.p1), p.F(d.p2));
        break;
    case 14: {
        auto average = std::make_unique<ledra::MovingAverage>(*c, p.I(d.p1));
        r = std::make_unique<ledra::Divergence>(*c, *average);
        parts.push_back(std::move(average));
        percent();
        break;
    }
    case 15:
        r = std::make_unique<ledra::Momentum>(*c, p.I(d.p1));
        break;
    case 16:
        r = std::make_unique<ledra::RateOfChange>(*c, p.I(d.p1));
        percent();
        break;
    case 17: {
        auto ratios = std::make_unique<ledra::RealChangeRatios>(*c);
        r = std::make_unique<ledra::Volatility>(*ratios, p.I(d.p1), periods_per_year(step));
        parts.push_back(std::move(ratios));
        percent();
        break;
    }
    case 18: {
        auto changes = std::make_unique<ledra::RealChanges>(*c);
        r = std::make_unique<ledra::PsychologicalLine>(*changes, p.I(d.p1));
        parts.push_back(std::move(changes));
        percent();
        break;
    }
    case 19:
        r = std::make_unique<ledra::StochasticsFastK>(*h, *l, *c, p.I(d.p1));
        percent();
        break;
    case 20:
        r = std::make_unique<ledra::StochasticsFastD>(*h, *l, *c, p.I(d.p1), p.I(d.p2));
        percent();
        break;
    case 21:
        r = std::make_unique<ledra::StochasticsSlowD>(*h, *l, *c, p.I(d.p1), p.I(d.p2), p.I(d.p3));
        percent();
        break;
    case 22:
        r = std::make_unique<ledra::PercentageRange>(*h, *l, *c, p.I(d.p1));
        percent();
        break;
    case 23:
        r = std::make_unique<ledra::MACD>(*c, p.I(d.p1), p.I(d.p2));
        break;
    case 24:
        r = std::make_unique<ledra::MACDSignal>(*c, p.I(d.p1), p.I(d.p2), p.I(d.p3));
        break;
    case 25:
        r = std::make_unique<ledra::MACDHistogram>(*c, p.I(d.p1), p.I(d.p2), p.I(d.p3));
        break;
    case 26: {
        auto changes = std::make_unique<ledra::RealChanges>(*c);
        r = std::make_unique<ledra::RelativeStrengthIndex>(*changes, p.I(d.p1));
        parts.push_back(std::move(changes));
        percent();
        break;
    }
    case 27:
        r = std::make_unique<ledra::RankCorrelationIndex>(*c, p.I(d.p1));
        percent();
        break;
    case 28: {
        auto turns = std::make_unique<ledra::TWMinMax>(*c, p.F(d.p1 / 100));
        r = std::make_unique<ledra::DeltaTW>(*turns, *c);
        parts.push_back(std::move(turns));
        percent();
        break;
    }
    case 29:
        r = std::make_unique<ledra::PlusDirectionalIndicator>(*h, *l, *c, p.I(d.p1));
        percent();
        break;
    case 30:
        r = std::make_unique<ledra::MinusDirectionalIndicator>(*h, *l, *c, p.I(d.p1));
        percent();
        break;
    case 31:
        r = std::make_unique<ledra::DirectionalIndex>(*h, *l, p.I(d.p1));
        percent();
        break;
    case 32:
        r = std::make_unique<ledra::AverageDirectionalIndex>(*h, *l, p.I(d.p1), p.I(d.p2));
        percent();
        break;
    case 33:
        r = std::make_unique<ledra::AverageDirectionalIndexR>(*h, *l, p.I(d.p1), p.I(d.p2), p.I(d.p3));
        percent();
        break;
    case 34:
        r = std::make_unique<ledra::StopAndReverse>(*h, *l, p.F(d.p1), p.F(d.p2));
        break;
    case 35:
    case 36:
        r = std::make_unique<ledra::IchimokuBaseLine>(*h, *l, p.I(d.p1));
        break;
    case 37:
        r = std::make_unique<ledra::IchimokuLeadingSpan1>(*h, *l, p.I(d.p1), p.I(d.p2), p.I(d.p3));
        break;
    case 38:
        r = std::make_unique<ledra::IchimokuLeadingSpan2>(*h, *l, p.I(d.p1), p.I(d.p2));
        break;
    case 39:
        r = std::make_unique<ledra::IchimokuLaggingSpan>(*c, p.I(d.p1));
        break;
    case 40:
        r = std::make_unique<ledra::MovingAverage>(*v, p.I(d.p1));
        scale = p.F(d.p2);
        scaled = true;
        break;
    case 41:
        r = std::make_unique<ledra::OnBalanceVolume>(*c, *v);
        break;
    case 42:
    case 43: {
        auto changes = std::make_unique<ledra::RealChanges>(*c);
        if (row == 42)
            r = std::make_unique<ledra::VolumeRatio>(*changes, *v, p.I(d.p1));
        else
            r = std::make_unique<ledra::WakoVolumeRatio>(*changes, *v, p.I(d.p1));
        parts.push_back(std::move(changes));
        percent();
        break;
    }
    default:
        return false;
    }
    if (!p.ok) return false;
    return finish(data, std::move(r), scale, scaled);
}

} // namespace chart
