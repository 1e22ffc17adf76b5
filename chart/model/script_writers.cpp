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

// Rows 2 to 8: p1 a delay, p2 a multiplier.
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

// Rows 9 and 10: p1 the period, p2 a delay, p3 a multiplier.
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

// Rows 11, 12 and 40: p1 the period, p2 a multiplier.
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
    {13, "BOLLINGERBAND C", 2, 2, {Stand::One, Stand::Marker}},
    {15, "MOMENTUM C", 1, 2, {}},
    {23, "MACD C", 2, 2, {}},
    {24, "MACDSIGNAL C", 3, 2, {}},
    {25, "MACDHISTOGRAM C", 3, 2, {}},
    {34, "STOPANDREVERSE H L", 2, 3, {Stand::Default, Stand::Default}},
    {35, "ICHIMOKUBASELINE H L", 1, 3, {}},
    {36, "ICHIMOKUBASELINE H L", 1, 3, {}},
    {37, "ICHIMOKULEADINGSPAN1 H L", 3, 3, {}},
    {38, "ICHIMOKULEADINGSPAN2 H L", 2, 3, {}},
    {39, "ICHIMOKULAGGINGSPAN C", 1, 2, {}},
    {41, "ONBALANCEVOLUME C V", 0, 0, {}},
};

// Percentage rows: the form on vT, then v = vT x 100.
constexpr SequenceRow PercentageRows[] = {
    {16, "RATEOFCHANGE C", 1, 2, {}},
    {19, "STOCHASTICSFASTK H L C", 1, 4, {}},
    {20, "STOCHASTICSFASTD H L C", 2, 4, {}},
    {21, "STOCHASTICSSLOWD H L C", 3, 4, {}},
    {22, "PERCENTAGERANGE H L C", 1, 4, {}},
    {27, "RANKCORRELATIONINDEX C", 1, 2, {}},
    {29, "PLUSDIRECTIONALINDICATOR H L C", 1, 4, {}},
    {30, "MINUSDIRECTIONALINDICATOR H L C", 1, 4, {}},
    {31, "DIRECTIONALINDEX H L", 1, 3, {}},
    {32, "AVERAGEDIRECTIONALINDEX H L", 2, 3, {}},
    {33, "AVERAGEDIRECTIONALINDEXR H L", 3, 3, {}},
};

// Percentage rows of three lines: vT = the changes of C, vT2 = the indicator on them, v = x 100.
struct ChangesRow {
    int row;
    const char* changes;
    const char* keyword;
    const char* extra; // an input after the changes, or empty
};

constexpr ChangesRow ChangesRows[] = {
    {17, "REALCHANGERATIOS", "VOLATILITY", ""},       {18, "REALCHANGES", "PSYCHOLOGICALLINE", ""},
    {26, "REALCHANGES", "RELATIVESTRENGTHINDEX", ""}, {42, "REALCHANGES", "VOLUMERATIO", "V"},
    {43, "REALCHANGES", "WAKOVOLUMERATIO", "V"},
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

// Row 14: the divergence of C from its average, in percent.
void write_divergence(Writer& w, double p1) {
    w.sequence(w.vt(), "MOVINGAVERAGE C " + w.number(0, p1));
    w.sequence(w.vt2(), "DIVERGENCE C " + w.vt());
    w.sequence(w.v(), multiplier(w.vt2(), "100"));
    w.report(p1, w.vt(), 2);
}

// Row 28: the change between turning points of the wave method, p1 the wave rate in percent.
void write_delta_tw(Writer& w, double p1) {
    w.sequence(w.vt(), "TWMINMAX C " + (is_variable(p1) ? std::string("1") : real_text(p1 / 100)));
    w.sequence(w.vt2(), "DELTATW " + w.vt() + " C");
    w.sequence(w.v(), multiplier(w.vt2(), "100"));
    w.report(p1, w.vt(), 2);
}

const char* price_input(int row) {
    static constexpr const char* inputs[] = {"O", "H", "L", "C", "ORIG-C", "V", "OI"};
    return inputs[row - 2];
}

} // namespace

std::ostream& WriteIndicatorScript(int row, std::ostream& out, std::string& nodeName, int& argumentIndex, const char* v,
                                   double p1, double p2, double p3) {
    if (row < 2 || row > 43) return out;
    Writer w(out, nodeName, argumentIndex, v, row);
    const double p[3] = {p1, p2, p3};
    switch (row) {
    case 6:
        // The close as quoted: defined again by every call, so each condition stands alone.
        w.sequence("ORIG-C", "CLOSE *BASE-STOCK* T");
        [[fallthrough]];
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
        write_price(w, price_input(row), p1, p2);
        return out;
    case 9:
        write_extreme(w, "LOCALMAXIMUM H", p1, p2, p3);
        return out;
    case 10:
        write_extreme(w, "LOCALMINIMUM L", p1, p2, p3);
        return out;
    case 11:
        write_average(w, "MOVINGAVERAGE C", p1, p2);
        return out;
    case 12:
        write_average(w, "EXPMOVINGAVERAGE C", p1, p2);
        return out;
    case 40:
        write_average(w, "MOVINGAVERAGE V", p1, p2);
        return out;
    case 14:
        write_divergence(w, p1);
        return out;
    case 28:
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
