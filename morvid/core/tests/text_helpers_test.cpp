/*
 * Runs number formatting, ratio texts, double-byte character positions and path joining through
 * tables of cases. Each test walks its own table and shares no state with the others. Functions
 * that fill a string are also given one holding "old", so a refused input has to return 0 and
 * leave the caller's text alone.
 */
#include "core/engine/double_byte_text.h"
#include "core/engine/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace morvid;

// The decimals follow the size of the tick, not its exact digits: 0.25 gets one decimal, just as
// 0.5 does. Zero and negative ticks give no decimals and scale 1, and a tiny tick stops at 9,
// where the scale still fits an int.
TEST(NumberFormat, DecimalPlacesOfATick) {
    struct Case {
        double x;
        int decimals, scale;
    } cases[] = {{0.001, 3, 1000}, {0.25, 1, 10}, {0.05, 2, 100},         {1, 0, 1}, {250, 0, 1}, {0.5, 1, 10},
                 {0, 0, 1},        {-0.5, 0, 1},  {1e-300, 9, 1000000000}};
    for (const auto& c : cases) {
        // No case expects -1, so an output left unwritten fails.
        int decimals = -1, scale = -1;
        CalcDecimalPlaces(c.x, decimals, scale);
        EXPECT_EQ(decimals, c.decimals) << c.x;
        EXPECT_EQ(scale, c.scale) << c.x;
    }
}

TEST(NumberFormat, ScaledCountsRoundToTheTicksDecimals) {
    struct Case {
        unsigned count;
        double tick;
        const char* text;
    } cases[] = {{3, 0.05, "0.15"}, {250, 1, "250"},     {29, 0.01, "0.29"}, {12345, 0.01, "123.45"},
                 {3, 0.25, "0.8"},  {7, 0.001, "0.007"}, {0, 0.5, "0.0"},    {4294967295u, 1, "4294967295"},
                 {3, 1.5, "5"},     {100, 0.1, "10.0"}};
    for (const auto& c : cases) {
        std::string text;
        EXPECT_EQ(FormatScaled(text, c.count, c.tick), std::string(c.text).size()) << c.text;
        EXPECT_EQ(text, c.text);
    }
    std::string text = "old";
    // 4294967295 x 1e300 is beyond a double's range; like a NaN tick it must give length 0 and
    // write nothing.
    EXPECT_EQ(FormatScaled(text, 4294967295u, 1e300), 0u);
    EXPECT_EQ(FormatScaled(text, 1, NAN), 0u);
    EXPECT_EQ(text, "old");
}

// Prices as the library stores them: a mantissa and a price code whose scale its table gives
// as a float, a hair off the decimal (0.01f is 0.00999999978). Both that float and the exact
// scale show the stored price with the code's decimals. (The engine's tests do not load the
// library, which opens its database: the float is the table's, made here.)
TEST(NumberFormat, StoredPricesShowTheirDecimalsAtEveryPriceCode) {
    struct Case {
        int code;
        unsigned count;
        const char* text;
    } cases[] = {{0, 1273705, "12.73705"}, {1, 127371, "12.7371"}, {2, 12737, "12.737"},   {3, 12737, "127.37"},
                 {3, 12800, "128.00"},     {3, 12999, "129.99"},   {3, 1, "0.01"},         {4, 1274, "127.4"},
                 {4, 9999, "999.9"},       {5, 12737, "12737"},    {6, 12737, "127370"},   {8, 65535, "65535000"},
                 {10, 4, "400000"}};
    for (const auto& c : cases) {
        // With the float scale 12800 x 0.01f comes to about 127.999997, which still has to read
        // "128.00".
        for (double scale : {static_cast<double>(static_cast<float>(ScaleOfPowerCode(c.code))), ScaleOfPowerCode(c.code)}) {
            std::string text;
            FormatScaled(text, c.count, scale);
            EXPECT_EQ(text, c.text) << "code " << c.code << " scale " << scale;
        }
    }
    EXPECT_EQ(ScaleOfPowerCode(3), 0.01);
    EXPECT_EQ(ScaleOfPowerCode(-1), 0);
    EXPECT_EQ(ScaleOfPowerCode(11), 0);
}

// The rate is in hundredths, so 150 reads 1:1.50. Rates 100 and 0 write nothing, and neither do
// the codes 1, 581 and 999, while 1000 and code 0 are let through.
TEST(NumberFormat, RatioTexts) {
    struct Case {
        unsigned code;
        unsigned rate;
        const char* text; // nullptr: nothing written
    } cases[] = {{7203, 150, "1:1.50"}, {7203, 356, "1:3.56"}, {7203, 100, nullptr},
                 {7203, 0, nullptr},    {581, 150, nullptr},   {1, 150, nullptr},
                 {999, 150, nullptr},   {1000, 5, "1:0.05"},   {0, 150, "1:1.50"}};
    for (const auto& c : cases) {
        std::string text = "old";
        EXPECT_EQ(RatioTextForCode(text, static_cast<std::uint16_t>(c.code), c.rate), c.text ? 1 : 0) << c.code;
        EXPECT_EQ(text, c.text ? c.text : "old");
    }
    // Without a code the rate alone decides; the two refused calls must keep the text of the
    // first.
    std::string text = "old";
    EXPECT_EQ(RatioText(text, 150), 1);
    EXPECT_EQ(text, "1:1.50");
    EXPECT_EQ(RatioText(text, 100), 0);
    EXPECT_EQ(RatioText(text, 0), 0);
    EXPECT_EQ(text, "1:1.50");
}

// A byte's role depends on the bytes before it: the second 0x95 is a trail byte and the third
// byte, also 0x95, is a lead byte, so looking at one byte alone cannot tell them apart.
TEST(DoubleByteText, LeadAndTrailBytesByPosition) {
    const std::string teeth_table = "\x8E\x95\x95\x5C"; // two characters whose bytes all look like lead bytes
    EXPECT_EQ(IsLeadByteAt(teeth_table, 0), 1);
    EXPECT_EQ(IsLeadByteAt(teeth_table, 1), 0);
    EXPECT_EQ(IsLeadByteAt(teeth_table, 2), 1);
    EXPECT_EQ(IsLeadByteAt(teeth_table, 3), 0);
    EXPECT_EQ(IsLeadByteAt(teeth_table, 9), 0);
    EXPECT_EQ(CharKindAt(teeth_table, 0), 1);
    EXPECT_EQ(CharKindAt(teeth_table, 1), 2);
    EXPECT_EQ(CharKindAt(teeth_table, 2), 1);
    EXPECT_EQ(CharKindAt(teeth_table, 3), 2);
    // Kind 3 is a position after a lead byte that holds no valid trail byte, here a space.
    EXPECT_EQ(CharKindAt("\x81 ", 1), 3);
    EXPECT_EQ(CharKindAt("\x81", 1), 3); // the end after a lead byte
    EXPECT_EQ(CharKindAt("ab", 1), 0);
    EXPECT_EQ(CharKindAt("ab", 5), 0);
}

// An empty folder gets no separator, which would turn a relative name into an absolute path. In
// the last case the folder ends in the byte of a backslash, but it is the second half of a
// character, so a separator is still due.
TEST(DoubleByteText, AppendPathAddsOneSeparator) {
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    } cases[] = {{"/x", "a.ini", "/x/a.ini"},
                 {"/x/", "a.ini", "/x/a.ini"},
                 {"", "a.ini", "a.ini"},
                 {"/", "a.ini", "/a.ini"},
                 {"\x95\x5C", "a.ini", "\x95\x5C/a.ini"}};
    for (const auto& c : cases)
        EXPECT_EQ(AppendPath(c.folder, c.name), c.path) << c.folder;
}

} // namespace
