// The series titles of the catalogue rows.
#include "model/indicator_catalog.h"
#include "model/label_writers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace chart {
namespace {

using namespace indicator;

// Q is written as "?" in a title; None fills the parameters a row does not take.
constexpr double Q = VariableParameter;
constexpr double None = AbsentParameter;

// A delay of 0 and a multiplier of 1 leave no trace in the title. PeriodHigh with 20, 1, 1 on the
// weekly step puts the delay first and then the period: 1週前20週高値.
TEST(LabelWriter, TitlesByRowAndStep) {
    struct Case {
        int row;
        int step;
        double p1, p2, p3;
        std::string label;
    };
    // Delays are truncated, so 2.9 gives 2日前, while multipliers keep their fraction, as in 1.5倍. A
    // step without a unit word leaves the number bare: step 3 gives 13平均.
    const std::vector<Case> cases = {
        {Close, 0, 0, 1, None, "終値"},
        {Close, 0, 5, 1, None, "5日前終値"},
        {Close, 0, 5, 2, None, "5日前終値 2倍"},
        {Open, 0, 2.9, 1, None, "2日前始値"},
        {VolumeBars, 0, 0, 1.5, None, "終値(呼値) 1.5倍"},
        {OpenInterest, 1, Q, 1, None, "?週前建玉数"},
        {PeriodHigh, 1, 20, 0, 1, "20週高値"},
        {PeriodHigh, 1, 20, 1, 1, "1週前20週高値"},
        {PeriodLow, 6, 20, 2, 0.5, "2年前20年安値 0.5倍"},
        {BollingerBand, 2, 13, 2, None, "13か月+2σ"},
        {BollingerBand, 2, 13, -1, None, "13か月-1σ"},
        {BollingerBand, 2, 13, Q, None, "13か月?σ"},
        {MovingAverage, 0, Q, 1, None, "?日平均"},
        {MovingAverage, 3, 13, 1, None, "13平均"},
        {ExpMovingAverage, 0, 13, Q, None, "13日指数平均 ?倍"},
        {VolumeAverage, 1, 13, 1, None, "13週出来高平均"},
        {Divergence, 0, 13, None, None, "13日かい離率"},
        {WakoVolumeRatio, 0, 26, None, None, "26日和光VR"},
        {MACD, 0, 12, 26, None, "MACD(12,26日)"},
        {MACDSignal, 0, 12, 26, 9, "MACDシグナル(12,26,9日)"},
        {StochasticsSlowD, 1, 5, 3, Q, "SlowD%(5,3,?週)"},
        {DeltaTW, 0, 25, None, None, "TW変化率(25%)"},
        {StopAndReverse, 0, 0.02, 0.2, None, "SAR(0.02,0.2)"},
        {IchimokuLeadingSpan1, 0, 9, 26, 26, "先行スパン1"},
        {Constant, 0, 1234.5, None, None, "1234.5"},
        {Constant, 0, Q, None, None, "?"},
        {OptionFairValue, 0, None, None, None, "理論価格"},
        {OptionImpliedVolatility, 0, None, None, None, "IV"},
        // A step read from a damaged file has no unit word.
        {Momentum, 9, 5, None, None, "5モメンタム"},
        {Momentum, -1, 5, None, None, "5モメンタム"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        // The writer is called without a null check, so a row added to the cases must have a label
        // form.
        IndicatorCatalog[c.row].labelWriter(out, c.step, c.p1, c.p2, c.p3);
        EXPECT_EQ(out.str(), c.label) << "row " << c.row;
    }
}

TEST(LabelWriter, IntegerFormTruncatesInDouble) {
    struct Case {
        double p;
        std::string text;
    };
    // Going through int would spoil 1e10 and -3e9, which do not fit in 32 bits. -0.5 must come out
    // as "0", although truncating it in double gives a negative zero that a stream would print as
    // "-0".
    const std::vector<Case> cases = {
        {13, "13"}, {2.9, "2"}, {-2.9, "-2"}, {-0.5, "0"}, {Q, "?"}, {1e10, "10000000000"}, {-3e9, "-3000000000"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        WriteIntOrMarker(out, c.p);
        EXPECT_EQ(out.str(), c.text) << c.p;
    }
    // Only the variable value has a marker; the absent value is written out like any other number.
    // At about 1.8e308 it has 308 + 1 digits.
    std::ostringstream big;
    WriteIntOrMarker(big, AbsentParameter);
    EXPECT_EQ(big.str().size(), 309u); // every digit of the largest double, no conversion to int
}

} // namespace
} // namespace chart
