#include "model/script_writers.h"

#include "model/number_text.h"

#include <string_view>

namespace chart {

namespace {

// What a variable parameter is written as: an integer (period, delay) as 1, a real multiplier or
// band width as the marker itself, the factors of the parabolic SAR as the row's defaults.
enum class Stand { One, Marker, Default };

bool is_variable(double p) {
    return p == VariableParameter;
}

class Writer {
public:
    Writer(std::ostream& out, std::string& node_name, int& argument_index, const char* v, int row)
        : out_(out), node_name_(node_name), argument_index_(argument_index), row_(row), v_(v ? v : ""), vt_(v_ + "T"),
          vt2_(v_ + "T2") {}

    const std::string& v() const { return v_; }
    const std::string& vt() const { return vt_; }
    const std::string& vt2() const { return vt2_; }

    // The number written for parameter k (0 to 2) with value p.
    std::string number(int k, double p, Stand stand = Stand::One) const {
        if (!is_variable(p)) return real_text(p);
        switch (stand) {
        case Stand::One:
            return "1";
        case Stand::Marker:
            return real_text(p);
        case Stand::Default:
            return real_text(IndicatorCatalog[row_].defaults[k]);
        }
        return "1";
    }

    // (SET 'name (SEQUENCE 'words))
    void sequence(const std::string& name, std::string_view words) {
        out_ << "(SET '" << name << " (SEQUENCE '" << words << "))\n";
    }
    // (SET 'name expression)
    void set(const std::string& name, std::string_view expression) {
        out_ << "(SET '" << name << ' ' << expression << ")\n";
    }

    // Reports p as the variable parameter on name, argument k, when it is one; true when it was.
    bool report(double p, const std::string& name, int k) {
        if (!is_variable(p)) return false;
        node_name_ = name;
        argument_index_ = k;
        return true;
    }

private:
    std::ostream& out_;
    std::string& node_name_;
    int& argument_index_;
    int row_;
    std::string v_;
    std::string vt_;
    std::string vt2_;
};

std::string multiplier(const std::string& input, const std::string& factor) {
    return "REALSEQUENCECONSTANTMULTIPLIER " + input + " " + factor;
}

std::string delay(const std::string& input, const std::string& days) {
    return "REALSEQUENCEDELAY " + input + " " + days;
}

// The price rows: p1 a delay, p2 a multiplier.
void write_price(Writer& w, const std::string& input, double p1, double p2) {
    if (p1 == 0 && p2 == 1) {
        w.set(w.v(), input);
    } else if (p1 == 0) {
        w.sequence(w.v(), multiplier(input, w.number(1, p2, Stand::Marker)));
        w.report(p2, w.v(), 2);
    } else if (p2 == 1) {
        w.sequence(w.v(), delay(input, w.number(0, p1)));
        w.report(p1, w.v(), 2);
    } else {
        w.sequence(w.vt(), multiplier(input, w.number(1, p2, Stand::Marker)));
        w.sequence(w.v(), delay(w.vt(), w.number(0, p1)));
        w.report(p1, w.v(), 2);
        w.report(p2, w.vt(), 2);
    }
}

// The period high and low: p1 the period, p2 a delay, p3 a multiplier.
void write_extreme(Writer& w, const std::string& keyword, double p1, double p2, double p3) {
    const std::string extreme = keyword + " " + w.number(0, p1);
    if (p2 == 0 && p3 == 1) {
        w.sequence(w.v(), extreme);
        w.report(p1, w.v(), 2);
    } else if (p2 == 0) {
        w.sequence(w.vt(), extreme);
        w.sequence(w.v(), multiplier(w.vt(), w.number(2, p3, Stand::Marker)));
        if (!w.report(p1, w.vt(), 2)) w.report(p3, w.v(), 2);
    } else if (p3 == 1) {
        w.sequence(w.vt(), extreme);
        w.sequence(w.v(), delay(w.vt(), w.number(1, p2)));
        w.report(p1, w.vt(), 2);
        w.report(p2, w.v(), 2);
    } else {
        w.sequence(w.vt(), extreme);
        w.sequence(w.vt2(), delay(w.vt(), w.number(1, p2)));
        w.sequence(w.v(), multiplier(w.vt2(), w.number(2, p3, Stand::Marker)));
        w.report(p1, w.vt(), 2);
        if (!w.report(p2, w.vt2(), 2)) w.report(p3, w.v(), 2);
    }
}

// The averages of the close and the volume: p1 the period, p2 a multiplier.
void write_average(Writer& w, const std::string& keyword, double p1, double p2) {
    const std::string average = keyword + " " + w.number(0, p1);
    if (p2 == 1) {
        w.sequence(w.v(), average);
        w.report(p1, w.v(), 2);
    } else {
        w.sequence(w.vt(), average);
        w.sequence(w.v(), multiplier(w.vt(), w.number(1, p2, Stand::Marker)));
        if (!w.report(p1, w.vt(), 2)) w.report(p2, w.v(), 2);
    }
}

// One SEQUENCE form with the class, its inputs and count parameters; the parameters are
// arguments first_index, first_index + 1, ...
struct SequenceRow {
    int row;
    const char* words;
    int count;
    int first_index;
    Stand stands[3];
};

// Rows of one line on v.
constexpr SequenceRow OneLineRows[] = {
    {indicator::BollingerBand, "BOLLINGERBAND C", 2, 2, {Stand::One, Stand::Marker}},
    {indicator::Momentum, "MOMENTUM C", 1, 2, {}},
    {indicator::MACD, "MACD C", 2, 2, {}},
    {indicator::MACDSignal, "MACDSIGNAL C", 3, 2, {}},
    {indicator::MACDHistogram, "MACDHISTOGRAM C", 3, 2, {}},
    {indicator::StopAndReverse, "STOPANDREVERSE H L", 2, 3, {Stand::Default, Stand::Default}},
    {indicator::IchimokuConversionLine, "ICHIMOKUBASELINE H L", 1, 3, {}},
    {indicator::IchimokuBaseLine, "ICHIMOKUBASELINE H L", 1, 3, {}},
    {indicator::IchimokuLeadingSpan1, "ICHIMOKULEADINGSPAN1 H L", 3, 3, {}},
    {indicator::IchimokuLeadingSpan2, "ICHIMOKULEADINGSPAN2 H L", 2, 3, {}},
    {indicator::IchimokuLaggingSpan, "ICHIMOKULAGGINGSPAN C", 1, 2, {}},
    {indicator::OnBalanceVolume, "ONBALANCEVOLUME C V", 0, 0, {}},
};

// Percentage rows: the form on vT, then v = vT x 100.
constexpr SequenceRow PercentageRows[] = {
    {indicator::RateOfChange, "RATEOFCHANGE C", 1, 2, {}},
    {indicator::StochasticsFastK, "STOCHASTICSFASTK H L C", 1, 4, {}},
    {indicator::StochasticsFastD, "STOCHASTICSFASTD H L C", 2, 4, {}},
    {indicator::StochasticsSlowD, "STOCHASTICSSLOWD H L C", 3, 4, {}},
    {indicator::PercentageRange, "PERCENTAGERANGE H L C", 1, 4, {}},
    {indicator::RankCorrelationIndex, "RANKCORRELATIONINDEX C", 1, 2, {}},
    {indicator::PlusDirectional, "PLUSDIRECTIONALINDICATOR H L C", 1, 4, {}},
    {indicator::MinusDirectional, "MINUSDIRECTIONALINDICATOR H L C", 1, 4, {}},
    {indicator::DirectionalIndex, "DIRECTIONALINDEX H L", 1, 3, {}},
    {indicator::AverageDirectionalIndex, "AVERAGEDIRECTIONALINDEX H L", 2, 3, {}},
    {indicator::AverageDirectionalIndexRating, "AVERAGEDIRECTIONALINDEXR H L", 3, 3, {}},
};

// Percentage rows of three lines: vT = the changes of C, vT2 = the indicator on them, v = x 100.
struct ChangesRow {
    int row;
    const char* changes;
    const char* keyword;
    const char* extra; // an input after the changes, or empty
};

constexpr ChangesRow ChangesRows[] = {
    {indicator::Volatility, "REALCHANGERATIOS", "VOLATILITY", ""},
    {indicator::PsychologicalLine, "REALCHANGES", "PSYCHOLOGICALLINE", ""},
    {indicator::RelativeStrengthIndex, "REALCHANGES", "RELATIVESTRENGTHINDEX", ""},
    {indicator::VolumeRatio, "REALCHANGES", "VOLUMERATIO", "V"},
    {indicator::WakoVolumeRatio, "REALCHANGES", "WAKOVOLUMERATIO", "V"},
};

// The form of a sequence row on name; the first variable parameter is reported on name.
void write_sequence_row(Writer& w, const SequenceRow& row, const std::string& name, const double (&p)[3]) {
    std::string words = row.words;
    for (int k = 0; k < row.count; ++k)
        words += " " + w.number(k, p[k], row.stands[k]);
    w.sequence(name, words);
    for (int k = 0; k < row.count; ++k)
        if (w.report(p[k], name, row.first_index + k)) break;
}

void write_changes_row(Writer& w, const ChangesRow& row, double p1) {
    const std::string extra = *row.extra ? std::string(" ") + row.extra : std::string();
    w.sequence(w.vt(), std::string(row.changes) + " C");
    w.sequence(w.vt2(), std::string(row.keyword) + " " + w.vt() + extra + " " + w.number(0, p1));
    w.sequence(w.v(), multiplier(w.vt2(), "100"));
    w.report(p1, w.vt2(), *row.extra ? 3 : 2);
}

// The divergence of C from its average, in percent.
void write_divergence(Writer& w, double p1) {
    w.sequence(w.vt(), "MOVINGAVERAGE C " + w.number(0, p1));
    w.sequence(w.vt2(), "DIVERGENCE C " + w.vt());
    w.sequence(w.v(), multiplier(w.vt2(), "100"));
    w.report(p1, w.vt(), 2);
}

// DeltaTW: the change between turning points of the wave method, p1 the wave rate in percent.
void write_delta_tw(Writer& w, double p1) {
    w.sequence(w.vt(), "TWMINMAX C " + (is_variable(p1) ? std::string("1") : real_text(p1 / 100)));
    w.sequence(w.vt2(), "DELTATW " + w.vt() + " C");
    w.sequence(w.v(), multiplier(w.vt2(), "100"));
    w.report(p1, w.vt(), 2);
}

const char* price_input(int row) {
    static constexpr const char* inputs[] = {"O", "H", "L", "C", "ORIG-C", "V", "OI"};
    return inputs[row - indicator::Open];
}

} // namespace

std::ostream& WriteIndicatorScript(int row, std::ostream& out, std::string& nodeName, int& argumentIndex, const char* v,
                                   double p1, double p2, double p3) {
    if (!indicator::IsScripted(row)) return out;
    Writer w(out, nodeName, argumentIndex, v, row);
    const double p[3] = {p1, p2, p3};
    switch (row) {
    case indicator::VolumeBars:
        // The close as quoted: defined again by every call, so each condition stands alone.
        w.sequence("ORIG-C", "CLOSE *BASE-STOCK* T");
        [[fallthrough]];
    case indicator::Open:
    case indicator::High:
    case indicator::Low:
    case indicator::Close:
    case indicator::VolumeLine:
    case indicator::OpenInterest:
        write_price(w, price_input(row), p1, p2);
        return out;
    case indicator::PeriodHigh:
        write_extreme(w, "LOCALMAXIMUM H", p1, p2, p3);
        return out;
    case indicator::PeriodLow:
        write_extreme(w, "LOCALMINIMUM L", p1, p2, p3);
        return out;
    case indicator::MovingAverage:
        write_average(w, "MOVINGAVERAGE C", p1, p2);
        return out;
    case indicator::ExpMovingAverage:
        write_average(w, "EXPMOVINGAVERAGE C", p1, p2);
        return out;
    case indicator::VolumeAverage:
        write_average(w, "MOVINGAVERAGE V", p1, p2);
        return out;
    case indicator::Divergence:
        write_divergence(w, p1);
        return out;
    case indicator::DeltaTW:
        write_delta_tw(w, p1);
        return out;
    default:
        break;
    }
    for (const SequenceRow& r : OneLineRows)
        if (r.row == row) {
            write_sequence_row(w, r, w.v(), p);
            return out;
        }
    for (const SequenceRow& r : PercentageRows)
        if (r.row == row) {
            write_sequence_row(w, r, w.vt(), p);
            w.sequence(w.v(), multiplier(w.vt(), "100"));
            return out;
        }
    for (const ChangesRow& r : ChangesRows)
        if (r.row == row) {
            write_changes_row(w, r, p1);
            return out;
        }
    return out;
}

} // namespace chart
