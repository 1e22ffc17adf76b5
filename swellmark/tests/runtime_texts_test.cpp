// The number and date conversions and texts the windows are written in.
#include "engine/basic_numbers.h"
#include "engine/code_order.h"
#include "engine/number_text.h"
#include "engine/ole_date.h"
#include "engine/swell_state.h"

#include <gtest/gtest.h>

#include <cmath>

namespace swellmark {
namespace {

// Reading stops where the text no longer continues a number: "0.5.5" gives 0.5. An exponent may be
// marked e, E or d, and one without digits is dropped, so "1e" is 1.
TEST(Val, ReadsTheLongestNumericPrefix) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"25", 25},     {"12.5", 12.5}, {"  7 days", 7}, {"abc", 0},    {"", 0},        {"-30", -30},
        {"+4", 4},      {".5", 0.5},    {"3.", 3},       {"1e3", 1000}, {"2E-1x", 0.2}, {"1e", 1},
        {"0.5.5", 0.5}, {"-", 0},       {".", 0},        {"12abc", 12}, {"\t9", 9},     {"1d2", 100},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.value) << c.text;
    // Overflow gives infinity and no error, so a caller can receive a value that isn't finite.
    EXPECT_TRUE(std::isinf(Val("1e999")));
}

// Halves go to the even neighbour: 12.5 gives 12 but 13.5 gives 14. The range is judged after
// rounding, so 32767.4 fits while 32767.5 would become 32768 and gives an empty optional.
TEST(CInt, RoundsHalvesToEvenWithinSixteenBits) {
    struct Case {
        double value;
        std::optional<std::int16_t> rounded;
    } cases[] = {
        {12.5, 12},       {13.5, 14},    {-2.5, -2},       {2.4999, 2},    {0, 0},         {-0.5, 0},
        {32767.4, 32767}, {32767.5, {}}, {-32768, -32768}, {-32768.6, {}}, {INFINITY, {}}, {NAN, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CInt(c.value), c.rounded) << c.value;
}

// The two differ only below zero: for -2.5 Int goes down to -3, Fix cuts to -2.
TEST(IntFix, DropTheFractionDownOrTowardsZero) {
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
    EXPECT_EQ(Int(2.7f), 2.0f);
    EXPECT_EQ(Fix(2.7f), 2.0f);
}

// A blank holds the sign's place when there is no minus, and the zero before the point is dropped:
// 0.5f gives " .5". Floats keep seven significant digits. FNNUM has no sign place and loses the
// minus as well.
TEST(NumberText, SignPositionAndSignificantDigits) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {S(25), " 25"},
        {S(-5), "-5"},
        {S(0), " 0"},
        {S(0.5f), " .5"},
        {S(-0.5f), "-.5"},
        {S(12.5f), " 12.5"},
        {S(25.0f), " 25"},
        {S(1.0f / 3.0f), " .3333333"},
        {S(123456789.0f), " 123456800"},
        {S(0.0000001f), " .0000001"},
        {S(2.5), " 2.5"},
        {S(0.3), " .3"},
        {S(-0.0f), " 0"},
        {S(1234LL), " 1234"},
        {FNNUM(1234), "1234"},
        {FNNUM(-5), "5"},
        {FNNUM(0), "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// Exact halves round away from zero, unlike CInt: 0.125 gives "0.13". A # prints nothing for a
// missing digit, so 0 under "#,###" is empty, yet the point stays: 1 under "0.##" is "1.".
TEST(NumberText, DigitPatterns) {
    struct Case {
        double value;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {1234, "#,###", "1,234"},
        {0, "#,###", ""},
        {1234567, "#,###", "1,234,567"},
        {-1234, "#,###", "-1,234"},
        {1234.5, "#,###", "1,235"},
        {-3.456, "##0.00", "-3.46"},
        {0.4425f, "##0.00", "0.44"},
        {0.125, "##0.00", "0.13"},
        {-0.001, "##0.00", "0.00"},
        {12345, "#,###,##0.0", "12,345.0"},
        {0, "#,###,##0.0", "0.0"},
        {1005.56f, "#,###,###.0", "1,005.6"},
        {0.5, "#,###,###.0", ".5"},
        {1234.4f, "#,###,###", "1,234"},
        {999.96, "#,###,##0.0", "1,000.0"},
        {5, "00", "05"},
        {2000 % 100, "00", "00"},
        {1234, "###,###", "1,234"},
        {0, "###,###", ""},
        {-31.111f, "#,###,##0.00", "-31.11"},
        {18.18f, "##,##0.00", "18.18"},
        {0.005, "#,##0.00", "0.01"},
        {1.5, "0.##", "1.5"},
        {1, "0.##", "1."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_number(c.value, c.pattern), c.expected) << c.value << " " << c.pattern;
}

// Day 0 is the last day of the month before and month 0 the December before, so month -11 of 2000
// is January 1999.
TEST(OleDate, DateSerialRollsOver) {
    struct Case {
        int y, m, d;
        CivilDate expected;
    } cases[] = {
        {2000, 3, 0, {2000, 2, 29}},  {1999, 3, 0, {1999, 2, 28}},    {2000, 13, 1, {2001, 1, 1}},
        {2000, 0, 1, {1999, 12, 1}},  {2000, 1, 0, {1999, 12, 31}},   {2000, 2, 30, {2000, 3, 1}},
        {2000, -11, 1, {1999, 1, 1}}, {1899, 12, 30, {1899, 12, 30}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(civil_date(DateSerial(c.y, c.m, c.d)), c.expected) << c.y << "-" << c.m;
    // These two fix the origin of the day numbers: 1899-12-30 is day 0.
    EXPECT_EQ(DateSerial(1899, 12, 30), 0.0);
    EXPECT_EQ(DateSerial(1970, 1, 1), 25569.0);
}

// Weekdays run from 0 for Sunday to 6 for Saturday.
TEST(OleDate, WeekdaysAndTexts) {
    EXPECT_EQ(weekday(DateSerial(2000, 2, 1)), 2); // a Tuesday
    EXPECT_EQ(weekday(DateSerial(2000, 1, 1)), 6); // a Saturday
    EXPECT_EQ(weekday(DateSerial(2000, 1, 2)), 0);
    EXPECT_EQ(date_text_yymmdd(DateSerial(2000, 2, 1)), "00/02/01");
    EXPECT_EQ(date_text_yymmdd(DateSerial(1999, 11, 30)), "99/11/30");
    EXPECT_EQ(short_date_text(DateSerial(2000, 2, 1)), "2000/02/01");
}

// Codes compare as text, not as numbers: "200" lies above "1300" because '2' is above '1', and a
// prefix lies below the longer code. The "\x93" case needs bytes compared as unsigned; as signed
// chars it would be negative and fall below.
TEST(CodeOrder, ComparesBytes) {
    struct Case {
        const char* a;
        const char* b;
        bool above;
    } cases[] = {
        {"1301", "1300", true},  {"1300", "1300", false}, {"130", "1300", false}, {"200", "1300", true},
        {"13000", "1300", true}, {"1299", "1300", false}, {"A", "1300", true},    {"\x93\xfa", "1300", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(code_above(c.a, c.b), c.above) << c.a;
}

// A code must lie above "1300" and differ from the scan's one excluded code. The exclusion matches
// the whole code, so "13060" is taken although "1306" isn't.
TEST(CodeOrder, TheScansTakeCodesAboveTheLowOnesButTheirOwnExclusion) {
    struct Case {
        const char* code;
        bool by_wave_scan;
        bool by_over_reaction_scans;
    } cases[] = {
        {"1300", false, false}, {"130", false, false}, {"1301", true, true}, {"1306", false, true},
        {"1319", true, false},  {"13060", true, true}, {"200", true, true},  {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(scan_takes_code(c.code, WaveScanPassesOver), c.by_wave_scan) << c.code;
        EXPECT_EQ(scan_takes_code(c.code, OverReactionScansPassOver), c.by_over_reaction_scans) << c.code;
    }
}

// Characters are counted, not bytes: "極洋" is two characters and gets eight blanks. Cutting by
// bytes could split a character.
TEST(ChosenName, PaddedOrCutToTenCharacters) {
    SwellState state;
    state.set_chosen_name("ABC");
    EXPECT_EQ(state.ChosenName, "ABC       ");
    state.set_chosen_name("極洋");
    EXPECT_EQ(state.ChosenName, std::string("極洋") + std::string(8, ' '));
    state.set_chosen_name("日本水産株式会社の名前です");
    EXPECT_EQ(state.ChosenName, "日本水産株式会社の名");
    state.set_chosen_name("ab日本cdefghijk");
    EXPECT_EQ(state.ChosenName, "ab日本cdefgh");
    EXPECT_EQ(state.ChosenIndex, 1);
}

} // namespace
} // namespace swellmark
