/*
 * Writes the (SET ...) lines that define one variable as an indicator in the condition language.
 * WriteIndicatorScript looks up the row's script form, wraps the caller's stream and output
 * references in a Writer, and picks the helper for the form's shape. Helpers keep intermediate
 * sequences under v plus "T" and "T2" and write each line after those it draws on, so v itself
 * comes last. A parameter equal to VariableParameter is still written as a number, and its place,
 * a variable name and an argument index, goes back to the caller.
 */
#include "model/script_writers.h"

#include "model/number_text.h"

#include <string_view>

namespace chart {

namespace {

bool is_variable(double p) {
    return p == VariableParameter;
}

class Writer {
public:
    // A null v counts as empty text. Members initialise in declaration order, so v_ must stay
    // declared ahead of vt_ and vt2_, which are built from it: "A" gives "AT" and "AT2".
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
            // row_ indexes the catalogue unchecked here; WriteIndicatorScript has already turned
            // away ids out of range.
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
        // With no variable parameter the caller's two outputs keep their old values. A second
        // successful report overwrites the first, so callers that want the first one must stop
        // after it.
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

// Counting the operator as word 0, the input is word 1 and the factor word 2, hence the index 2 in
// reports on such a line; delay has the same layout.
std::string multiplier(const std::string& input, const std::string& factor) {
    return "REALSEQUENCECONSTANTMULTIPLIER " + input + " " + factor;
}

std::string delay(const std::string& input, const std::string& days) {
    return "REALSEQUENCEDELAY " + input + " " + days;
}

// The price rows: p1 a delay, p2 a multiplier.
void write_price(Writer& w, const std::string& input, double p1, double p2) {
    // Neutral parameters drop their step, so no delay of 0 or factor of 1 is written. With v "A",
    // input C, p1 = 3 and p2 = 2, the last branch sets AT to C times 2, then A to AT delayed by 3.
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
        // Unlike write_price, this delays first and multiplies second. With p1 = 20, p2 = 5 and p3
        // = 2, vT holds the 20-period extreme, vT2 delays it by 5 and v doubles that.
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

// The form of a sequence row on name; the first variable parameter is reported on name.
void write_sequence_row(Writer& w, const ScriptForm& row, const std::string& name, const double (&p)[3]) {
    // row.count may not exceed 3, the size of p. Parameter k is appended as a word and reported at
    // firstIndex + k, so firstIndex must match the number of words ahead of it.
    std::string words = row.words;
    for (int k = 0; k < row.count; ++k) {
        words += ' ';
        words += w.number(k, p[k], row.stands[k]);
    }
    w.sequence(name, words);
    for (int k = 0; k < row.count; ++k)
        if (w.report(p[k], name, row.firstIndex + k)) break;
}

void write_changes_row(Writer& w, const ScriptForm& row, double p1) {
    // row.extra must point to a string, empty for no extra word. An extra word stands before the
    // period and moves it from argument 2 to 3, which the report below follows.
    const std::string extra = *row.extra ? std::string(" ") + row.extra : std::string();
    w.sequence(w.vt(), std::string(row.words) + " C");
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
    // The rate is written as a fraction, 5 percent as 0.05. A variable rate is tested before the
    // division, because the marker value divided by 100 would mean nothing.
    w.sequence(w.vt(), "TWMINMAX C " + (is_variable(p1) ? std::string("1") : real_text(p1 / 100)));
    w.sequence(w.vt2(), "DELTATW " + w.vt() + " C");
    w.sequence(w.v(), multiplier(w.vt2(), "100"));
    w.report(p1, w.vt(), 2);
}

} // namespace

bool indicator::IsScripted(int id) {
    // The range test must come first, since it keeps negative and too large ids away from the
    // catalogue lookup.
    return id >= 0 && id < IndicatorCount && IndicatorRowOf(id).script.shape != ScriptShape::None;
}

std::ostream& WriteIndicatorScript(int row, std::ostream& out, std::string& nodeName, int& argumentIndex, const char* v,
                                   double p1, double p2, double p3) {
    if (!indicator::IsScripted(row)) return out;
    const ScriptForm& form = IndicatorRowOf(row).script;
    Writer w(out, nodeName, argumentIndex, v, row);
    const double p[3] = {p1, p2, p3};
    switch (form.shape) {
    case ScriptShape::None:
        break;
    case ScriptShape::QuotedClose:
        // The close as quoted: defined again by every call, so each condition stands alone.
        w.sequence(form.words, "CLOSE *BASE-STOCK* T");
        // form.words is both the variable just set and the input here, so the two uses must stay
        // the same name.
        write_price(w, form.words, p1, p2);
        break;
    case ScriptShape::Price:
        write_price(w, form.words, p1, p2);
        break;
    case ScriptShape::Extreme:
        write_extreme(w, form.words, p1, p2, p3);
        break;
    case ScriptShape::Average:
        write_average(w, form.words, p1, p2);
        break;
    case ScriptShape::Divergence:
        write_divergence(w, p1);
        break;
    case ScriptShape::WaveRate:
        write_delta_tw(w, p1);
        break;
    case ScriptShape::Line:
        write_sequence_row(w, form, w.v(), p);
        break;
    case ScriptShape::PercentLine:
        // The row goes to vT because v must hold the product with 100; a variable parameter is
        // therefore reported on vT.
        write_sequence_row(w, form, w.vt(), p);
        w.sequence(w.v(), multiplier(w.vt(), "100"));
        break;
    case ScriptShape::Changes:
        write_changes_row(w, form, p1);
        break;
    }
    return out;
}

} // namespace chart
