// The series titles of the catalogue rows.
#include "model/indicator_catalog.h"
#include "model/label_writers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace chart {
namespace {

constexpr double Q = VariableParameter;
constexpr double None = AbsentParameter;

TEST(LabelWriter, TitlesByRowAndStep) {
    struct Case {
        int row;
        int step;
        double p1, p2, p3;
        std::string label;
    };
    const std::vector<Case> cases = {
        {5, 0, 0, 1, None, "終値"},
        {5, 0, 5, 1, None, "5日前終値"},
        {5, 0, 5, 2, None, "5日前終値 2倍"},
        {2, 0, 2.9, 1, None, "2日前始値"},
        {6, 0, 0, 1.5, None, "終値(呼値) 1.5倍"},
        {8, 1, Q, 1, None, "?週前建玉数"},
        {9, 1, 20, 0, 1, "20週高値"},
        {9, 1, 20, 1, 1, "1週前20週高値"},
        {10, 6, 20, 2, 0.5, "2年前20年安値 0.5倍"},
        {13, 2, 13, 2, None, "13か月+2σ"},
        {13, 2, 13, -1, None, "13か月-1σ"},
        {13, 2, 13, Q, None, "13か月?σ"},
        {11, 0, Q, 1, None, "?日平均"},
        {11, 3, 13, 1, None, "13平均"},
        {12, 0, 13, Q, None, "13日指数平均 ?倍"},
        {40, 1, 13, 1, None, "13週出来高平均"},
        {14, 0, 13, None, None, "13日かい離率"},
        {43, 0, 26, None, None, "26日和光VR"},
        {23, 0, 12, 26, None, "MACD(12,26日)"},
        {24, 0, 12, 26, 9, "MACDシグナル(12,26,9日)"},
        {21, 1, 5, 3, Q, "SlowD%(5,3,?週)"},
        {28, 0, 25, None, None, "TW変化率(25%)"},
        {34, 0, 0.02, 0.2, None, "SAR(0.02,0.2)"},
        {37, 0, 9, 26, 26, "先行スパン1"},
        {1, 0, 1234.5, None, None, "1234.5"},
        {1, 0, Q, None, None, "?"},
        {44, 0, None, None, None, "理論価格"},
        {45, 0, None, None, None, "IV"},
        // A step read from a damaged file has no unit word.
        {15, 9, 5, None, None, "5モメンタム"},
        {15, -1, 5, None, None, "5モメンタム"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        IndicatorCatalog[c.row].labelWriter(out, c.step, c.p1, c.p2, c.p3);
        EXPECT_EQ(out.str(), c.label) << "row " << c.row;
    }
}

TEST(LabelWriter, IntegerFormTruncatesInDouble) {
    struct Case {
        double p;
        std::string text;
    };
    const std::vector<Case> cases = {
        {13, "13"}, {2.9, "2"}, {-2.9, "-2"}, {-0.5, "0"}, {Q, "?"}, {1e10, "10000000000"}, {-3e9, "-3000000000"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        WriteIntOrMarker(out, c.p);
        EXPECT_EQ(out.str(), c.text) << c.p;
    }
    std::ostringstream big;
    WriteIntOrMarker(big, AbsentParameter);
    EXPECT_EQ(big.str().size(), 309u); // every digit of the largest double, no conversion to int
}

} // namespace
} // namespace chart
