// The condition-language lines of the catalogue rows and the report of the variable parameter.
#include "model/indicator_catalog.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace chart {
namespace {

using namespace indicator;

constexpr double Q = VariableParameter; // typed "?"
constexpr double None = AbsentParameter;

// What one writer call leaves behind: the script text, and the name and argument index of the
// variable parameter it reports.
struct Written {
    std::string text;
    std::string node;
    int index = -1;
};

// node and index start with values no writer reports, so a row without a variable parameter can be
// told from one that has it. R0L is the name the final line must define; helper lines add T or T2
// to it.
Written write(int row, double p1, double p2 = None, double p3 = None) {
    std::ostringstream out;
    Written w{"", "untouched", -1};
    IndicatorCatalog[row].scriptWriter(out, w.node, w.index, "R0L", p1, p2, p3);
    w.text = out.str();
    return w;
}

struct Case {
    int row;
    double p1, p2, p3;
    std::string text;
    std::string node; // "untouched": nothing reported
    // Counts inside the SEQUENCE form, with the quoted function name as 0. In (SEQUENCE
    // 'BOLLINGERBAND C 13 x) the 13 is 2 and x is 3.
    int index;
};

void expect_cases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Written w = write(c.row, c.p1, c.p2, c.p3);
        EXPECT_EQ(w.text, c.text) << "row " << c.row;
        EXPECT_EQ(w.node, c.node) << "row " << c.row;
        EXPECT_EQ(w.index, c.index) << "row " << c.row;
    }
}

// Start of a single multiplier line; a case appends the source, the factor and the closing
// brackets.
const std::string Mult = "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER ";

// The multiplier line comes first and feeds the delay line through R0LT; a delay of 0 or a
// multiplier of 1 drops its line. A variable delay is written as 1, a variable multiplier as the
// marker number itself. When both are variable, the multiplier is the one reported, on R0LT.
TEST(ScriptWriter, PriceRowsDelayAndMultiplier) {
    expect_cases({
        {Close, 0, 1, None, "(SET 'R0L C)\n", "untouched", -1},
        {Open, 3, 1.5, None,
         "(SET 'R0LT (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER O 1.5))\n"
         "(SET 'R0L (SEQUENCE 'REALSEQUENCEDELAY R0LT 3))\n",
         "untouched", -1},
        {High, 0, 2, None, Mult + "H 2))\n", "untouched", -1},
        {Low, 5, 1, None, "(SET 'R0L (SEQUENCE 'REALSEQUENCEDELAY L 5))\n", "untouched", -1},
        {OpenInterest, 0, 1, None, "(SET 'R0L OI)\n", "untouched", -1},
        {VolumeLine, Q, 1, None, "(SET 'R0L (SEQUENCE 'REALSEQUENCEDELAY V 1))\n", "R0L", 2},
        {Close, 0, Q, None, Mult + "C -1.79769e+308))\n", "R0L", 2},
        {Open, Q, 2, None,
         "(SET 'R0LT (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER O 2))\n"
         "(SET 'R0L (SEQUENCE 'REALSEQUENCEDELAY R0LT 1))\n",
         "R0L", 2},
        {Open, 3, Q, None,
         "(SET 'R0LT (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER O -1.79769e+308))\n"
         "(SET 'R0L (SEQUENCE 'REALSEQUENCEDELAY R0LT 3))\n",
         "R0LT", 2},
        {Open, Q, Q, None,
         "(SET 'R0LT (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER O -1.79769e+308))\n"
         "(SET 'R0L (SEQUENCE 'REALSEQUENCEDELAY R0LT 1))\n",
         "R0LT", 2},
    });
}

TEST(ScriptWriter, QuotedCloseIsDefinedAtEveryCall) {
    const std::string orig = "(SET 'ORIG-C (SEQUENCE 'CLOSE *BASE-STOCK* T))\n";
    std::ostringstream out;
    std::string node = "untouched";
    int index = -1;
    // Both calls share one stream, and the second repeats the ORIG-C line: the writer does not
    // remember what it has defined, so each row's text stands on its own.
    IndicatorCatalog[VolumeBars].scriptWriter(out, node, index, "R0L", 0, 1, None);
    IndicatorCatalog[VolumeBars].scriptWriter(out, node, index, "R1L", 2, 1, None);
    EXPECT_EQ(out.str(), orig + "(SET 'R0L ORIG-C)\n" + orig + "(SET 'R1L (SEQUENCE 'REALSEQUENCEDELAY ORIG-C 2))\n");
    EXPECT_EQ(node, "untouched");
    EXPECT_EQ(index, -1);
}

TEST(ScriptWriter, PeriodExtremesReportOrder) {
    // The same line under two targets. It defines R0L when it is the last one and R0LT when a
    // delay or multiplier line follows. The 1 is what a variable period is written as.
    const std::string max1 = "(SET 'R0L (SEQUENCE 'LOCALMAXIMUM H 1))\n";
    const std::string maxT1 = "(SET 'R0LT (SEQUENCE 'LOCALMAXIMUM H 1))\n";
    // Lines run period, delay, multiplier, but the report follows another order. A variable delay
    // comes first. After it the choice depends on the delay line: with a fixed nonzero delay the
    // multiplier beats the period, as Q, 1, Q reports R0L; without a delay the period wins, as Q,
    // 0, Q reports R0LT.
    expect_cases({
        {PeriodHigh, 20, 0, 1, "(SET 'R0L (SEQUENCE 'LOCALMAXIMUM H 20))\n", "untouched", -1},
        {PeriodLow, 20, 2, 1.5,
         "(SET 'R0LT (SEQUENCE 'LOCALMINIMUM L 20))\n"
         "(SET 'R0LT2 (SEQUENCE 'REALSEQUENCEDELAY R0LT 2))\n"
         "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT2 1.5))\n",
         "untouched", -1},
        {PeriodHigh, Q, 0, 1, max1, "R0L", 2},
        {PeriodHigh, Q, 0, Q, maxT1 + "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT -1.79769e+308))\n",
         "R0LT", 2},
        {PeriodHigh, 20, 0, Q,
         "(SET 'R0LT (SEQUENCE 'LOCALMAXIMUM H 20))\n"
         "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT -1.79769e+308))\n",
         "R0L", 2},
        {PeriodHigh, Q, Q, 1, maxT1 + "(SET 'R0L (SEQUENCE 'REALSEQUENCEDELAY R0LT 1))\n", "R0L", 2},
        {PeriodHigh, Q, 2, 1, maxT1 + "(SET 'R0L (SEQUENCE 'REALSEQUENCEDELAY R0LT 2))\n", "R0LT", 2},
        {PeriodHigh, Q, 1, Q,
         maxT1 + "(SET 'R0LT2 (SEQUENCE 'REALSEQUENCEDELAY R0LT 1))\n"
                 "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT2 -1.79769e+308))\n",
         "R0L", 2},
        {PeriodHigh, Q, Q, Q,
         maxT1 + "(SET 'R0LT2 (SEQUENCE 'REALSEQUENCEDELAY R0LT 1))\n"
                 "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT2 -1.79769e+308))\n",
         "R0LT2", 2},
        {PeriodHigh, Q, 1, 2,
         maxT1 + "(SET 'R0LT2 (SEQUENCE 'REALSEQUENCEDELAY R0LT 1))\n"
                 "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT2 2))\n",
         "R0LT", 2},
    });
}

// Here the period is reported ahead of the multiplier, as VolumeAverage with both variable shows.
// Its node depends on the multiplier: R0L when the factor is 1 and the average is the only line,
// R0LT when a multiplier line follows.
TEST(ScriptWriter, AveragesWithMultiplier) {
    expect_cases({
        {MovingAverage, 13, 1, None, "(SET 'R0L (SEQUENCE 'MOVINGAVERAGE C 13))\n", "untouched", -1},
        {MovingAverage, Q, 1, None, "(SET 'R0L (SEQUENCE 'MOVINGAVERAGE C 1))\n", "R0L", 2},
        {MovingAverage, Q, 2, None,
         "(SET 'R0LT (SEQUENCE 'MOVINGAVERAGE C 1))\n(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT 2))\n",
         "R0LT", 2},
        {ExpMovingAverage, 13, Q, None,
         "(SET 'R0LT (SEQUENCE 'EXPMOVINGAVERAGE C 13))\n"
         "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT -1.79769e+308))\n",
         "R0L", 2},
        {VolumeAverage, Q, Q, None,
         "(SET 'R0LT (SEQUENCE 'MOVINGAVERAGE V 1))\n"
         "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT -1.79769e+308))\n",
         "R0LT", 2},
    });
}

// With several variables the leftmost argument is reported, and the rest keep their written value.
// That value is 1 for periods, 0.02 and 0.2 for StopAndReverse, which match its catalogue
// defaults, and the marker number for the band's width. OnBalanceVolume takes no parameter, so it
// ignores Q and reports nothing.
TEST(ScriptWriter, OneLineRowsReportTheFirstVariable) {
    expect_cases({
        {BollingerBand, 13, Q, None, "(SET 'R0L (SEQUENCE 'BOLLINGERBAND C 13 -1.79769e+308))\n", "R0L", 3},
        {BollingerBand, Q, Q, None, "(SET 'R0L (SEQUENCE 'BOLLINGERBAND C 1 -1.79769e+308))\n", "R0L", 2},
        {StopAndReverse, Q, Q, None, "(SET 'R0L (SEQUENCE 'STOPANDREVERSE H L 0.02 0.2))\n", "R0L", 3},
        {StopAndReverse, 0.03, Q, None, "(SET 'R0L (SEQUENCE 'STOPANDREVERSE H L 0.03 0.2))\n", "R0L", 4},
        {MACDSignal, 12, 26, Q, "(SET 'R0L (SEQUENCE 'MACDSIGNAL C 12 26 1))\n", "R0L", 4},
        {IchimokuLeadingSpan1, 9, Q, 26, "(SET 'R0L (SEQUENCE 'ICHIMOKULEADINGSPAN1 H L 9 1 26))\n", "R0L", 4},
        {IchimokuConversionLine, 9, None, None, "(SET 'R0L (SEQUENCE 'ICHIMOKUBASELINE H L 9))\n", "untouched", -1},
        {IchimokuLaggingSpan, Q, None, None, "(SET 'R0L (SEQUENCE 'ICHIMOKULAGGINGSPAN C 1))\n", "R0L", 2},
        {OnBalanceVolume, Q, Q, Q, "(SET 'R0L (SEQUENCE 'ONBALANCEVOLUME C V))\n", "untouched", -1},
    });
}

// These rows compute a fraction and end with a line that multiplies it by 100. One helper line
// leaves the fraction in R0LT, two leave it in R0LT2. The report names the line that holds the
// variable: Divergence reports its average in R0LT, RelativeStrengthIndex its second line. DeltaTW
// takes a percentage, so 25 is written as 0.25, while a variable one is written as 1.
TEST(ScriptWriter, PercentageRows) {
    const std::string times = "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT 100))\n";
    const std::string times2 = "(SET 'R0L (SEQUENCE 'REALSEQUENCECONSTANTMULTIPLIER R0LT2 100))\n";
    expect_cases({
        {RateOfChange, 5, None, None, "(SET 'R0LT (SEQUENCE 'RATEOFCHANGE C 5))\n" + times, "untouched", -1},
        {StochasticsSlowD, 5, Q, Q, "(SET 'R0LT (SEQUENCE 'STOCHASTICSSLOWD H L C 5 1 1))\n" + times, "R0LT", 5},
        {AverageDirectionalIndexRating, Q, 14, 14,
         "(SET 'R0LT (SEQUENCE 'AVERAGEDIRECTIONALINDEXR H L 1 14 14))\n" + times, "R0LT", 3},
        {Volatility, 10, None, None,
         "(SET 'R0LT (SEQUENCE 'REALCHANGERATIOS C))\n(SET 'R0LT2 (SEQUENCE 'VOLATILITY R0LT 10))\n" + times2,
         "untouched", -1},
        {VolumeRatio, Q, None, None,
         "(SET 'R0LT (SEQUENCE 'REALCHANGES C))\n(SET 'R0LT2 (SEQUENCE 'VOLUMERATIO R0LT V 1))\n" + times2, "R0LT2", 3},
        {RelativeStrengthIndex, Q, None, None,
         "(SET 'R0LT (SEQUENCE 'REALCHANGES C))\n(SET 'R0LT2 (SEQUENCE 'RELATIVESTRENGTHINDEX R0LT 1))\n" + times2,
         "R0LT2", 2},
        {Divergence, Q, None, None,
         "(SET 'R0LT (SEQUENCE 'MOVINGAVERAGE C 1))\n(SET 'R0LT2 (SEQUENCE 'DIVERGENCE C R0LT))\n" + times2, "R0LT", 2},
        {DeltaTW, 25, None, None,
         "(SET 'R0LT (SEQUENCE 'TWMINMAX C 0.25))\n(SET 'R0LT2 (SEQUENCE 'DELTATW R0LT C))\n" + times2, "untouched",
         -1},
        {DeltaTW, Q, None, None,
         "(SET 'R0LT (SEQUENCE 'TWMINMAX C 1))\n(SET 'R0LT2 (SEQUENCE 'DELTATW R0LT C))\n" + times2, "R0LT", 2},
    });
}

TEST(ScriptWriter, NumbersIgnoreTheCallersStreamFormat) {
    // The caller's stream is set to two fixed decimals, which would cut 2.125 short. The writer
    // has to format its numbers independently of those settings, or the script would compute with
    // a rounded value.
    std::ostringstream out;
    out.precision(2);
    out.setf(std::ios::fixed);
    std::string node = "untouched";
    int index = -1;
    IndicatorCatalog[BollingerBand].scriptWriter(out, node, index, "R0L", 13, 2.125, None);
    EXPECT_EQ(out.str(), "(SET 'R0L (SEQUENCE 'BOLLINGERBAND C 13 2.125))\n");
}

} // namespace
} // namespace chart
