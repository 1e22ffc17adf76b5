// The search tool's engine in process: the SEQUENCE keywords, the selector nodes, list lines and
// the progress mapping's name. The database is the markets fixture.
#include "list_line.h"
#include "search_interpreter.h"
#include "search_progress.h"
#include "sequence_selector.h"
#include "sievescan_options.h"
#include "test_indicator.h"

#include <ledra/activex_indicator.h>
#include <ledra/sequence.h>
#include <ledra/stock.h>

#include <platform/com/runtime.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace sievescan {
namespace {

// Defines, on line 1, one value of each kind the keywords take.
const char Prelude[] =
    "(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T)) (SET 'G (SEQUENCE 'REALSEQUENCECONSTANTGREATER C 100 1))"
    " (SET 'RCR (SEQUENCE 'REALCHANGERATIOS C)) (SET 'RC (SEQUENCE 'REALCHANGES C))"
    " (SET 'TW (SEQUENCE 'TWMINMAX C 0.1)) (SET 'UP (SEQUENCE 'UNITPROFIT G C C NIL 0))\n";

// What is left of a run once its interpreter is gone. The node is kept as a yes or no because the
// interpreter that made it is local to run_form.
struct FormRun {
    std::string messages;
    int errors = 0;
    bool node = false;
};

// Runs the prelude and one form on line 2.
FormRun run_form(const std::string& form) {
    std::istringstream program(Prelude + form + "\n");
    std::ostringstream messages, output;
    FormRun run;
    SearchInterpreter interpreter(program, messages, output);
    // The stock has no instrument selected; building nodes and checking their arguments does
    // without one.
    run.node = interpreter.evaluate_program(std::make_shared<ledra::Stock>(0, ledra::Stock::Days)) != nullptr;
    run.errors = interpreter.error_count();
    run.messages = messages.str();
    return run;
}

// A valid argument for a letter; argument 2 of a keyword that needs a particular input is a node
// of that class.
std::string argument_for(char letter, const SequenceKeyword& k, std::size_t index) {
    // Index 0 is the argument that messages call number 2, since they count the class name as the
    // first. An input class without an entry in the map makes at() throw, so a keyword with a new
    // one needs a node in the prelude and an entry here.
    if (index == 0 && k.input_class) {
        const std::map<std::string, std::string> nodes = {
            {"REALCHANGERATIOS", "RCR"}, {"REALCHANGES", "RC"}, {"POSITIONPROFIT", "UP"}, {"TWMINMAX", "TW"}};
        return nodes.at(k.input_class);
    }
    // The 2 serves several letters because it passes both as a length and as an action, where 0
    // would bring a message and spoil the check for silence.
    switch (letter) {
    case 'S':
        return "*BASE-STOCK*";
    case 'R':
        return "C";
    case 'N':
        return "NIL";
    case 'P':
        return "G";
    case 'r':
        return "1.5";
    case 'b':
        return "T";
    default:
        return "2"; // i, h, l, a
    }
}

// The calls are made from the keyword table itself, so a keyword added there is tested without a
// change here. For the letters "Ri" the loop appends " C 2".
TEST(SequenceKeywordTest, EveryKeywordBuildsItsNodeAndCountsItsArguments) {
    for (const SequenceKeyword& k : sequence_keywords()) {
        std::string call = std::string("(SEQUENCE '") + k.keyword;
        const std::size_t n = std::strlen(k.letters);
        for (std::size_t i = 0; i < n; ++i) {
            call += ' ';
            call += argument_for(k.letters[i], k, i);
        }
        // The closing parenthesis is added here and not in the loop, so that the same text can be
        // extended by one argument below.
        const FormRun good = run_form(call + ")");
        EXPECT_EQ(good.messages, "") << call;
        EXPECT_TRUE(good.node) << call;

        // The surplus argument brings the count message and nothing else. With two letters it
        // reads "2 arguments are expected where 3 given", the class name not being counted.
        const FormRun extra = run_form(call + " 1)");
        EXPECT_EQ(extra.messages,
                  "2: " + std::to_string(n) + " arguments are expected where " + std::to_string(n + 1) + " given\n")
            << call;
    }
}

// Nodes live until the run ends: past their own byte limit a form is abandoned as the language's
// heap abandons one, and the run goes on.
TEST(SequenceKeywordTest, NodeBytesHaveALimit) {
    std::istringstream program(std::string(Prelude) + "(SET 'A (SEQUENCE 'MOVINGAVERAGE C 2))\n" +
                               "(SET 'B (SEQUENCE 'MOVINGAVERAGE C 3))\n(PRINT 1)\nA\n");
    std::ostringstream messages, output;
    SearchInterpreter interpreter(program, messages, output);
    // Room for the prelude's four real series and two positionings, and one more real series.
    interpreter.set_node_byte_limit(7 * sizeof(ledra::RealSequence));
    // The program's value is A, made before the limit was reached.
    EXPECT_NE(interpreter.evaluate_program(std::make_shared<ledra::Stock>(0, ledra::Stock::Days)), nullptr);
    EXPECT_EQ(messages.str(), "3: heap exhausted\n");
    EXPECT_EQ(interpreter.error_count(), 1);
    EXPECT_EQ(output.str(), "1\n");
}

// Several messages of one form are separated by '|'; an empty text means the form must report
// nothing.
struct MessageCase {
    std::string form;
    std::string messages; // each line after "2: "
};

TEST(SequenceKeywordTest, ArgumentChecksReportAndGoOn) {
    // An argument that fails its check does not stop the others from being checked. MOMENTUM with
    // 2.5 brings two messages, as the refused value then counts as a zero length. Argument numbers
    // include the class name, so the first input is argument 2.
    const std::vector<MessageCase> cases = {
        {"(SEQUENCE 'close *BASE-STOCK* T)", ""},
        {"(SEQUENCE 'BOLLINGERBAND C 20 2)", ""},
        {"(SEQUENCE 'REALSEQUENCEDELAY C -3)", ""},
        {"(SEQUENCE 'MOMENTUM C 0)", "argument 3: zero length"},
        {"(SEQUENCE 'MOMENTUM C -2)", "argument 3: negative length"},
        {"(SEQUENCE 'MOVINGAVERAGE C 0)", "argument 3: zero length"},
        {"(SEQUENCE 'MOVINGSTANDARDDEVIATION C -1)", "argument 3: negative length"},
        {"(SEQUENCE 'SUSTAINER G 0)", "argument 3: zero length"},
        {"(SEQUENCE 'STOCHASTICSSLOWD C C C 5 0 3)", "argument 6: zero length"},
        {"(SEQUENCE 'MOMENTUM C 2.5)", "Integer is expected for the argument 3|argument 3: zero length"},
        {"(SEQUENCE 'BOLLINGERBAND C 20 0)", "argument 4: zero factor"},
        {"(SEQUENCE 'TWMINMAX C 0)", "argument 3: zero TW ratio"},
        {"(SEQUENCE 'REALSEQUENCECONSTANTGREATER C 1 0)", "warning: argument 4: Zero action"},
        {"(SEQUENCE 'REALSEQUENCECONSTANTEQUAL C 1 0)", "warning: argument 4: zero action"},
        {"(SEQUENCE 'REALSEQUENCECONSTANTNOTEQUAL C 1 0)", "warning: argument 4: zero action"},
        {"(SEQUENCE 'REALINCREASING C 0)", "warning: argument 3: Zero action"},
        {"(SEQUENCE 'BREAKUP2 C C 0)", "warning: argument 4: Zero action"},
        {"(SEQUENCE 'BREAKUP2 C C 65536)", "Integer from -32768 to 32767 is expected for the argument 4"},
        {"(SEQUENCE 'REALINCREASING C -32769)", "Integer from -32768 to 32767 is expected for the argument 3"},
        {"(SEQUENCE 'REALINCREASING C -32768)", ""},
        {"(SEQUENCE 'POSITIONINGCONSTANTADDER G 40000)", "Integer from -32768 to 32767 is expected for the argument 3"},
        {"(SEQUENCE 'POSITIONINGCONSTANTADDER G 32767)", ""},
        {"(SEQUENCE 'VOLATILITY C 20)", "argument 2: class REALCHANGERATIOS is expected"},
        {"(SEQUENCE 'RELATIVESTRENGTHINDEX RCR 14)", "argument 2: class REALCHANGES is expected"},
        {"(SEQUENCE 'VOLUMERATIO C C 14)", "argument 2: class REALCHANGES is expected"},
        {"(SEQUENCE 'TOTALPOSITIONPROFIT C G T NIL)", "argument 2: class POSITIONPROFIT is expected"},
        {"(SEQUENCE 'DELTATW G C)", "argument 2: class TWMINMAX is expected"},
        {"(SEQUENCE 'DUPLICATIONDROPPER G G 0 0 T)",
         "argument 4: first hit should be more than zero|argument 5: last hit should be more than first"},
        {"(SEQUENCE 'DUPLICATIONDROPPER G G 3 2 T)", "argument 5: last hit should be more than first"},
        {"(SEQUENCE 'REVERSALPOSITIONER G G G 0 0 T)", "argument 5: zero max_units|argument 6: zero max_days_hold"},
        {"(SEQUENCE 'FOO)", "SEQUENCE: undefined class FOO"},
        {"(SEQUENCE 5)", "SEQUENCE: argument 1: class name expected"},
        {"(SEQUENCE 'MOVINGAVERAGE \"x\" 5)", "SEQUENCE 'MOVINGAVERAGE: argument 2: sequence or number expected"},
        {"(SEQUENCE 'MOVINGAVERAGE C 'X)", "SEQUENCE 'MOVINGAVERAGE: argument 3: sequence or number expected"},
        {"(SEQUENCE 'MOVINGAVERAGE C)", "2 arguments are expected where 1 given"},
        {"(SEQUENCE 'CLOSE 5 T)", "Base stock is expected for the argument 2"},
        {"(SEQUENCE 'LATCH C C)", "Positioning is expected for the argument 3"},
        {"(SEQUENCE 'MOMENTUM G 5)", "Real sequence is expected for the argument 2"},
        {"(SEQUENCE 'TOTALPOSITIONPROFIT UP G T 5)", "Real sequence or NIL is expected for the argument 5"},
        {"(SEQUENCE 'STOPANDREVERSE C C T 0.2)", "Real is expected for the argument 4"},
        {"(SEQUENCE 'LARGESTPOSITIONS G C 1 5)", "Bool is expected for the argument 5"},
        {"(SEQUENCE 'CLOSE *BASE-STOCK* 1)", "Bool is expected for the argument 3"},
    };
    for (const MessageCase& c : cases) {
        std::string expected;
        std::size_t lines = 0;
        // Splits the text at each '|' and gives every piece its own "2: " line. For "a|b" the
        // pieces start at 0 and 2, and at becomes 4, past the size of 3, which ends the loop.
        // Without the test for empty, a row that expects silence would get one bare "2: " line.
        for (std::size_t at = 0; at <= c.messages.size() && !c.messages.empty();) {
            std::size_t bar = c.messages.find('|', at);
            if (bar == std::string::npos) bar = c.messages.size();
            expected += "2: " + c.messages.substr(at, bar - at) + "\n";
            ++lines;
            at = bar + 1;
        }
        const FormRun run = run_form(c.form);
        EXPECT_EQ(run.messages, expected) << c.form;
        // Warnings count as errors here too, so the error count equals the number of lines.
        EXPECT_EQ(run.errors, static_cast<int>(lines)) << c.form;
    }
}

TEST(SequenceKeywordTest, LengthParametersOutsideTheirRangeAreRefused) {
    // One node with an integer length and one with a real factor, since the two kinds of parameter
    // accept different values.
    std::istringstream program("(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n(SET 'M (SEQUENCE 'MOMENTUM C 5))\n"
                               "(SET 'K (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER C 2))\n");
    std::ostringstream messages, output;
    SearchInterpreter interpreter(program, messages, output);
    ASSERT_TRUE(interpreter.evaluate_program(std::make_shared<ledra::Stock>(0, ledra::Stock::Days)));
    // The names are variables because find_node writes the name as the program knows it back into
    // its argument: "m" comes back as "M".
    std::string m = "m", k = "K";
    ledra::SequenceNetworkNode* momentum = interpreter.find_node(m);
    ledra::SequenceNetworkNode* multiplier = interpreter.find_node(k);
    ASSERT_TRUE(momentum && multiplier);
    EXPECT_EQ(m, "M");
    // Parameters are numbered without the class name, so the 5 of (SEQUENCE 'MOMENTUM C 5) is
    // number 2 here although messages call it argument 3. A length below 1 is refused, fractions
    // included.
    EXPECT_EQ(interpreter.set_param(momentum, 2, 0.5f), -1);
    EXPECT_EQ(interpreter.set_param(momentum, 2, -3), -1);
    EXPECT_EQ(interpreter.set_param(momentum, 2, 1), 0);
    EXPECT_EQ(interpreter.set_param(multiplier, 2, 0), 0); // a real parameter may be 0
    EXPECT_EQ(interpreter.set_param(multiplier, 2, 1e30f), 0);
    // MOMENTUM has no fifth parameter; an unknown number is refused like a bad value.
    EXPECT_EQ(interpreter.set_param(momentum, 5, 3), -1);
    // An integer beyond int (a sweep's value) or not a number cannot be set.
    EXPECT_EQ(interpreter.set_param(momentum, 2, 1e30f), -1);
    // This is 2 to the power 31, one more than the largest int, and a float holds it exactly.
    // Converting it to int would be undefined, so it has to be refused before any conversion.
    EXPECT_EQ(interpreter.set_param(momentum, 2, 2147483648.0f), -1);
    // Not a number compares false with both ends of a range, so a check that merely looks for
    // values too small or too large would let it pass.
    EXPECT_EQ(interpreter.set_param(momentum, 2, std::numeric_limits<float>::quiet_NaN()), -1);
    // The node still takes a valid value after the refusals.
    EXPECT_EQ(interpreter.set_param(momentum, 2, 8192), 0);
}

// Reals beyond the float range become infinities of their sign.
TEST(SequenceKeywordTest, HugeRealsBecomeInfinities) {
    auto stock = std::make_shared<ledra::Stock>(0, ledra::Stock::Days);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38.
    std::istringstream program("(SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER (SEQUENCE 'CLOSE *BASE-STOCK* NIL) 1e39)\n");
    std::ostringstream messages, output;
    SearchInterpreter interpreter(program, messages, output);
    auto* node = dynamic_cast<ledra::RealSequence*>(interpreter.evaluate_program(stock));
    ASSERT_NE(node, nullptr) << messages.str();
    ledra::StockProperty p;
    p.set_code("1301.t");
    // The network is built before an instrument is chosen. The stock is shared with the
    // interpreter, so this selection is the one the nodes read, and it must come before the node
    // is set.
    ASSERT_TRUE(stock->select(p));
    ASSERT_GE(node->set(0, ledra::Stock::Days), 0);
    // A positive close times infinity is infinity, so the check does not depend on the price in
    // the fixture.
    EXPECT_EQ(node->get(ledra::Stock::Days - 1), std::numeric_limits<float>::infinity());
}

// Input nodes whose values a test sets directly.
template <class S> class Fixed : public S {
public:
    // Computes nothing and reports success, so a node that asks for days leaves the values and
    // range a test put in untouched.
    int set_node(int, int) override { return 0; }
    // The cast goes to whatever type get returns, which lets one float signature fill both
    // positionings and real sequences. Setting a value does not widen the range; range has to be
    // called for that.
    void set(int pos, float value, bool valid = true) {
        this->set_elem(pos, static_cast<decltype(this->get(0))>(value));
        if (!valid) this->invalid_[pos] = 1;
    }
    void set_exp(int e) { this->exp_ = e; }
    // The end is exclusive: 10 and 15 cover positions 10 to 14.
    void range(int begin, int end) {
        this->begin_ = begin;
        this->end_ = end;
    }
};

TEST(SequenceSelectorTest, PicksPositionByPosition) {
    Fixed<ledra::Positioning> p;
    Fixed<ledra::RealSequence> a, b;
    // Positions 10..14; P chooses A at 10, 12, 13; B is invalid at 12, A at 13.
    const float pv[] = {1, 0, 1, 1, 0}, av[] = {1, 2, 3, 4, 5}, bv[] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i) {
        p.set(10 + i, pv[i]);
        a.set(10 + i, av[i], i != 3);
        b.set(10 + i, bv[i], i != 2);
    }
    b.set(15, 60);
    // B reaches one position further on both sides, so the result must be cut to the days that P,
    // A and B share, 10 to 14. The 60 at position 15 must not count.
    p.range(10, 15);
    a.range(10, 15);
    b.range(9, 16);
    a.set_exp(-2);
    SequenceSelector<ledra::RealSequence> s(p, a, b);
    // Success returns the number of days in the result, here 5.
    ASSERT_EQ(s.set(0, ledra::Stock::Days), 5);
    EXPECT_EQ(s.begin(), 10);
    EXPECT_EQ(s.end(), 15);
    // The exponent is the one set on A.
    EXPECT_EQ(s.exp(), -2);
    // Position 12 is expected to be invalid although P chooses A there and the gap is in B: a gap
    // in either input is a gap in the result.
    const bool valid[] = {true, true, false, false, true};
    const float value[] = {1, 20, 0, 0, 50};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.is_valid(10 + i), valid[i]) << i;
        // The zeros in the value table belong to invalid positions and are not compared.
        if (valid[i]) {
            EXPECT_EQ(s.get(10 + i), value[i]) << i;
        }
    }
    // The selector has no parameter that could be set.
    EXPECT_EQ(s.set_param(1, 1), -1);
}

TEST(SequenceSelectorTest, BinarySelectorsKeepTheSmallerOrLarger) {
    Fixed<ledra::RealSequence> a, b;
    for (int i = 0; i < 4; ++i)
        a.set(i, static_cast<float>(i));
    for (int i = 1; i < 6; ++i)
        b.set(i, 2.0f, i != 3);
    b.range(1, 6);
    a.set_exp(-1);
    SequenceBinarySelector<float, ledra::RealSequence, std::less<float>> low(a, b);
    SequenceBinarySelector<float, ledra::RealSequence, std::greater<float>> high(a, b);
    SequenceBinarySelector<float, ledra::RealSequence, std::less<float>> self(a, a);
    ASSERT_EQ(low.set(0, 8192), 3);
    ASSERT_EQ(high.set(0, 8192), 3);
    EXPECT_EQ(low.begin(), 1);
    // Unlike the selector above, which passes on the exponent of A, the binary selector is
    // expected to report 0 although a has -1.
    EXPECT_EQ(low.exp(), 0);
    EXPECT_EQ(low.get(1), 1.0f);
    EXPECT_EQ(low.get(2), 2.0f);
    // A gap in b makes the result invalid, with no fallback to the value a has there.
    EXPECT_FALSE(low.is_valid(3));
    EXPECT_EQ(high.get(1), 2.0f);
    EXPECT_EQ(high.get(2), 2.0f);
    ASSERT_EQ(self.set(0, 8192), 4);
    EXPECT_EQ(self.exp(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(self.get(i), static_cast<float>(i));

    Fixed<ledra::RealSequence> apart;
    apart.set(100, 1);
    apart.range(100, 101);
    SequenceBinarySelector<float, ledra::RealSequence, std::less<float>> none(a, apart);
    EXPECT_EQ(none.set(0, 8192), -1);
}

// A plug-in gets only the parameters it declares; its ProgID is found whatever the case written.
TEST(PlugInKeywordTest, ParametersUpToThoseDeclared) {
    // CORVANE_BIN_DIR must be set in the environment, since a std::string cannot be built from the
    // null pointer getenv returns for an unset variable.
    const std::string path = std::string(std::getenv("CORVANE_BIN_DIR")) + "/../lib/test_indicator_plugin.so";
    void* module = platform::com::load_module(path);
    ASSERT_NE(module, nullptr) << path;
    auto reg = reinterpret_cast<DllRegisterServerFunction>(platform::com::module_symbol(module, "DllRegisterServer"));
    auto set_up =
        reinterpret_cast<TestIndicatorSetUpFunction>(platform::com::module_symbol(module, "TestIndicatorSetUp"));
    ASSERT_TRUE(reg && set_up);
    // The plug-in has to be registered before a program names its ProgID, or the lookup below
    // would have nothing to find.
    ASSERT_EQ(reg(), S_OK);
    // As many of 7, 8 and 9 arrive as the plug-in declares; the others must stay 0. With 2
    // declared the indicator holds 7, 8 and 0.
    const struct {
        LONG declared;
        double p1, p2, p3;
    } cases[] = {{0, 0, 0, 0}, {1, 7, 0, 0}, {2, 7, 8, 0}, {3, 7, 8, 9}};
    for (const auto& c : cases) {
        TestIndicatorSetup setup;
        setup.num_params = c.declared;
        // The count has to be set before the program is evaluated, because the indicator is
        // created during evaluation. The ProgID is a symbol, which the reader raises to upper
        // case, so the lookup cannot depend on case.
        set_up(&setup);
        std::istringstream program("(SET 'C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n"
                                   "(ACTIVEXSEQUENCE 'testplug.Indicator C C C C C C 7 8 9.0)\n");
        std::ostringstream messages, output;
        SearchInterpreter interpreter(program, messages, output);
        auto* node = dynamic_cast<ledra::ActiveXIndicator*>(
            interpreter.evaluate_program(std::make_shared<ledra::Stock>(0, ledra::Stock::Days)));
        ASSERT_NE(node, nullptr) << messages.str();
        EXPECT_EQ(messages.str(), "");
        // Starting at -1 shows that an expected 0 was really written by the getter.
        double p[3] = {-1, -1, -1};
        ASSERT_EQ(node->get_param1(p[0]), S_OK);
        ASSERT_EQ(node->get_param2(p[1]), S_OK);
        ASSERT_EQ(node->get_param3(p[2]), S_OK);
        EXPECT_EQ(p[0], c.p1) << c.declared;
        EXPECT_EQ(p[1], c.p2) << c.declared;
        EXPECT_EQ(p[2], c.p3) << c.declared;
    }
}

struct OptionCase {
    std::vector<std::string> args; // after the program name
    bool inspection;
    const char* first; // date of the first position; nullptr: the position below
    int first_pos;
    const char* last; // date of the last position (end - 1); nullptr: end_pos
    int end_pos;
    std::string variable;
    // Follows what stands before the name given with -O: 1 for x or a bare +, -1 for -x, and 0
    // without the option.
    int sort;
};

// Options act in the order given; the modes' defaults fill what is left unset.
TEST(CommandLineTest, OptionsActInOrder) {
    // With -d after -b the single day replaces the range and inspection is off again; with -b
    // after -d the range runs from the one to the other. A -b date that is no position moves
    // forward, 20/01/04 to 20/01/06, and an -e date moves back, 20/01/11 to 20/01/10. The later of
    // -O and -V names the variable.
    const std::vector<OptionCase> cases = {
        {{"p.sv"}, false, nullptr, ledra::Stock::Days - 1, nullptr, ledra::Stock::Days, "", 0},
        {{"-d", "20/01/08", "-b", "20/01/06", "p.sv"}, true, "20/01/06", 0, "20/01/08", 0, "", 0},
        {{"-b", "20/01/06", "-d", "20/01/08", "p.sv"}, false, "20/01/08", 0, "20/01/08", 0, "", 0},
        {{"-b", "20/01/04", "p.sv"}, true, "20/01/06", 0, nullptr, ledra::Stock::Days, "", 0},
        {{"-e", "20/01/11", "p.sv"}, true, nullptr, 0, "20/01/10", 0, "", 0},
        {{"-O", "x", "-V", "y:1:1:2", "p.sv"},
         false,
         nullptr,
         ledra::Stock::Days - 1,
         nullptr,
         ledra::Stock::Days,
         "y",
         1},
        {{"-V", "y:1:1:2", "-O", "-x", "p.sv"},
         false,
         nullptr,
         ledra::Stock::Days - 1,
         nullptr,
         ledra::Stock::Days,
         "x",
         -1},
        {{"-O", "+", "p.sv"}, false, nullptr, ledra::Stock::Days - 1, nullptr, ledra::Stock::Days, "", 1},
    };
    for (const OptionCase& c : cases) {
        std::vector<std::string> words{"sievescan"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        // The pointers lead into the strings of words, which must therefore stay as they are until
        // parsing is done.
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        SievescanOptions o;
        ASSERT_TRUE(parse_command_line(static_cast<int>(words.size()), argv.data(), o)) << words[1];
        // Dates are turned into positions here, so the table does not depend on the calendar's
        // numbering. The 1 is added because end is exclusive while the table names the last day
        // included.
        const int first = c.first ? ledra::Stock::datepos(ledra::Date(c.first)) : c.first_pos;
        const int end = c.last ? ledra::Stock::datepos(ledra::Date(c.last)) + 1 : c.end_pos;
        EXPECT_EQ(o.inspection, c.inspection) << words[1];
        EXPECT_EQ(o.first, first) << words[1];
        EXPECT_EQ(o.end, end) << words[1];
        EXPECT_EQ(o.variable, c.variable) << words[1];
        EXPECT_EQ(o.sort, c.sort) << words[1];
        EXPECT_EQ(o.program_path, "p.sv");
    }
}

TEST(CommandLineTest, MarketsListsLogAndSweep) {
    std::string words[] = {"sievescan", "-m", "Japan", "-m",        "japan", "-o", "-x",
                           "-n",        "-q", "-V",    "MA:2:5:20", "-s",    "20", "p.sv"};
    // One element more than there are words, all set to null, so the array ends with a null
    // pointer as the argv of main does.
    char* argv[std::size(words) + 1] = {};
    for (std::size_t k = 0; k < std::size(words); ++k)
        argv[k] = words[k].data();
    SievescanOptions o;
    ASSERT_TRUE(parse_command_line(static_cast<int>(std::size(words)), argv, o));
    // A name that is no market (names are compared exactly) is a list file; the market stays.
    EXPECT_EQ(o.market, japan);
    EXPECT_EQ(o.list_path, "japan");
    // The word after -o is taken as its value even though it starts with a dash.
    EXPECT_EQ(o.profit_log_path, "-x");
    EXPECT_FALSE(o.with_names);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.skip, 20);
    // MA:2:5:20 gives the variable, its parameter number and the two ends of the sweep.
    EXPECT_EQ(o.variable, "MA");
    EXPECT_EQ(o.sweep_index, 2);
    std::vector<float> values(o.sweep_values, o.sweep_values + o.sweep_count);
    // The grid below 20, then 20 itself.
    EXPECT_EQ(values, (std::vector<float>{5, 6, 8, 10, 15, 20}));
}

// Code is compared for all lines but skipped ones, delivery and strike for instruments alone.
struct LineCase {
    std::string line;
    ListLineKind kind;
    std::string code;
    std::string delivery; // as the result line shows it
    // The sign carries the option's kind: 23000C is a call and becomes -23000, 23000p a put and
    // stays 23000. Zero means no strike.
    float strike;
};

TEST(ListLineTest, FieldsAsNameGroupsWriteThem) {
    // Fields may be separated by tabs, commas or spaces, and a 0 for delivery or strike means
    // none. A 150 in the fourth field is not taken as the strike. A strike that is no finite
    // float, such as 1e40C or nan, makes the line unselectable. The carriage return of a CR LF
    // file is ignored.
    const std::vector<LineCase> cases = {
        {"1301.t\t\t\tKyokuyo", ListLineKind::instrument, "1301", "", 0},
        {"1301.t\t\t\t150\tKyokuyo corp", ListLineKind::instrument, "1301", "", 0},
        {"1001.t\t20/03\t\tIndex Futures\r", ListLineKind::instrument, "1001", "20/03", 0},
        {"8301.o\t20/03/13\t23000C\tcall", ListLineKind::instrument, "8301", "20/03/13", -23000},
        {"8301.o,20/03/13,23000p", ListLineKind::instrument, "8301", "20/03/13", 23000},
        {"8301.o 20/03/13 23000c", ListLineKind::instrument, "8301", "20/03/13", -23000},
        {"9988.h 0 0", ListLineKind::instrument, "9988", "", 0},
        {"IBM", ListLineKind::instrument, "IBM", "", 0},
        // A name with spaces does not split a TAB-separated line.
        {"IBM\t\t\tIBM Corp Ltd", ListLineKind::instrument, "IBM", "", 0},
        {"1001\t1\t", ListLineKind::unselectable, "1001", "", 0},
        {"1001\t-1\t", ListLineKind::unselectable, "1001", "", 0},
        {"8301\t20/03/13\tabcC", ListLineKind::unselectable, "8301", "20/03/13", 0},
        {"8301\t20/03/13\t1e40C", ListLineKind::unselectable, "8301", "20/03/13", 0},
        {"8301\t20/03/13\tnan", ListLineKind::unselectable, "8301", "20/03/13", 0},
        {"; 1301.t", ListLineKind::skipped, "", "", 0},
        {"", ListLineKind::skipped, "", "", 0},
        {"\r", ListLineKind::skipped, "", "", 0},
    };
    for (const LineCase& c : cases) {
        // A new property for each line, so a field the parser leaves alone cannot show the value
        // of the row before.
        ledra::StockProperty p;
        EXPECT_EQ(parse_list_line(c.line, p), c.kind) << c.line;
        if (c.kind == ListLineKind::skipped) continue;
        std::ostringstream code, delivery;
        code << p.code;
        EXPECT_EQ(code.str(), c.code) << c.line;
        if (c.kind != ListLineKind::instrument) continue;
        std::ostringstream text;
        text << p;
        const std::string shown = text.str();
        const std::size_t tab = shown.find('\t');
        // Delivery is the text between the first two tabs. With "1001", a tab, "20/03" and another
        // tab, the tabs are at 4 and 10, which gives 5 characters from position 5; two adjacent
        // tabs give an empty text.
        EXPECT_EQ(shown.substr(tab + 1, shown.find('\t', tab + 1) - tab - 1), c.delivery) << c.line;
        EXPECT_EQ(p.strike, c.strike) << c.line;
    }
}

TEST(SearchProgressTest, MappingNameCutsThePathAndReplacesSeparators) {
    // Slashes and backslashes become underscores, while the colon and spaces stay.
    EXPECT_EQ(SearchProgressMapping::mapping_name("C:\\work\\a.sv"), "sievescan_C:_work_a.sv");
    EXPECT_EQ(SearchProgressMapping::mapping_name("/tmp/x y/b.sv"), "sievescan__tmp_x y_b.sv");
    const std::string long_path = "/" + std::string(299, 'p');
    // Of the 300 characters of the path the first 251 are kept, the slash and 250 letters; with
    // the prefix of 10 the name has 261.
    EXPECT_EQ(SearchProgressMapping::mapping_name(long_path), "sievescan__" + std::string(250, 'p'));
}

TEST(SearchProgressTest, ReportsIntoTheMappingOrOntoTheErrorStream) {
    std::ostringstream errors;
    {
        // The inner block ends the mapping's life, so that the read after it can show the name is
        // gone.
        SearchProgressMapping progress(errors);
        ASSERT_TRUE(progress.create("/some/program.sv"));
        int percent = -1;
        // The mapping is found through the program path alone and holds 0 from its creation,
        // before any report.
        ASSERT_TRUE(SearchProgressMapping::read("/some/program.sv", percent));
        EXPECT_EQ(percent, 0);
        progress.report(42);
        ASSERT_TRUE(SearchProgressMapping::read("/some/program.sv", percent));
        EXPECT_EQ(percent, 42);
    }
    int percent = 0;
    EXPECT_FALSE(SearchProgressMapping::read("/some/program.sv", percent));
    // With a mapping in place nothing goes to the error stream.
    EXPECT_EQ(errors.str(), "");

    // Without create the reports go to the stream, each ending in a carriage return so that on a
    // terminal the next overwrites it.
    SearchProgressMapping unmade(errors);
    unmade.report(5);
    unmade.report(100);
    EXPECT_EQ(errors.str(), "5%\r100%\r");
}

} // namespace
} // namespace sievescan
