// The "Chart" pen text as all three chart programs read and write it.
#include "common/chart_pens/chart_pen_values.h"

#include <gtest/gtest.h>

namespace {

using common::ChartPenLine;
using common::ChartPenValue;

// Runs each text through both readers, since they differ on automatic lines and on what they leave
// behind after a failure.
TEST(ChartPenText, ReadsWhatItCanLineByLine) {
    struct Case {
        const char* text;
        // What parse_chart_pen returns: both lines were read, even if a style is negative.
        bool complete;
        bool whole; // a pen the position-method and spread programs take instead of their defaults
        ChartPenValue value;
    };
    // The failures show where reading stops. In "0 3 0x0000ff 2 1" the print colour is missing, so
    // only the screen line is kept. In "0 99999999999 0x0" the width exceeds an int, and in "0 1
    // 0x1000000 0 1 0x0" the colour is one above 0xFFFFFF; there the screen line fails and the
    // print line is not tried. A style of -2 is read as it stands, but the pen is not whole.
    const Case cases[] = {
        {"0 1 0xa00000 0 1 0xa00000", true, true, {{0, 1, 0xa00000}, {0, 1, 0xa00000}}},
        {"2 3 ff 5 1 0x0", true, true, {{2, 3, 0xff}, {5, 1, 0}}},
        {"0 1 0x0000e0 1 3 0X00FF00 and more", true, true, {{0, 1, 0xe0}, {1, 3, 0xff00}}},
        {"-1 0 0 -1 0 0", true, false, {{-1, 0, 0}, {-1, 0, 0}}},
        {"0 1 0x0000e0 -2 2 0x0000e0", true, false, {{0, 1, 0xe0}, {-2, 2, 0xe0}}},
        {"0 3 0x0000ff", false, false, {{0, 3, 0xff}, {-1, 0, 0}}},
        {"0 3 0x0000ff 2 1", false, false, {{0, 3, 0xff}, {-1, 0, 0}}},
        {"abc", false, false, {{-1, 0, 0}, {-1, 0, 0}}},
        {"", false, false, {{-1, 0, 0}, {-1, 0, 0}}},
        {"0 99999999999 0x0", false, false, {{-1, 0, 0}, {-1, 0, 0}}},
        {"0 -3 0x0 0 1 0x0", false, false, {{-1, 0, 0}, {-1, 0, 0}}},
        {"0 1 0x1000000 0 1 0x0", false, false, {{-1, 0, 0}, {-1, 0, 0}}},
        {"0 1 0x 0 1 0x0", false, false, {{-1, 0, 0}, {-1, 0, 0}}},
    };
    for (const Case& c : cases) {
        // The sevens match no expected line, so a field that was not written shows up.
        ChartPenValue value{{7, 7, 7}, {7, 7, 7}};
        EXPECT_EQ(common::parse_chart_pen(c.text, value), c.complete) << c.text;
        EXPECT_EQ(value.screen.style, c.value.screen.style) << c.text;
        EXPECT_EQ(value.print.style, c.value.print.style) << c.text;
        // With style -1 the width and colour are not compared: after a failed line they are still
        // 7, not the zeros in the table.
        if (c.value.screen.style != -1) {
            EXPECT_EQ(value.screen, c.value.screen) << c.text;
        }
        if (c.value.print.style != -1) {
            EXPECT_EQ(value.print, c.value.print) << c.text;
        }

        // A text that is no whole pen leaves the pen as it was.
        const ChartPenValue before{{7, 7, 7}, {7, 7, 7}};
        ChartPenValue whole = before;
        EXPECT_EQ(common::parse_whole_chart_pen(c.text, whole), c.whole) << c.text;
        EXPECT_EQ(whole, c.whole ? c.value : before) << c.text;
    }
}

// Covers zero padding, the case of the hexadecimal digits and the loss of width and colour in
// automatic lines.
TEST(ChartPenText, WritesSixDigitColoursAndAutomaticLinesAsMinusOne) {
    const ChartPenValue pen{{0, 1, 0x002080}, {2, 2, 0x0000e0}};
    EXPECT_EQ(common::format_chart_pen(pen, false), "0 1 0x002080 2 2 0x0000e0");
    EXPECT_EQ(common::format_chart_pen(pen, true), "0 1 0x002080 2 2 0x0000E0");
    // The width 4 and colour 0x123 are dropped because the style is negative.
    EXPECT_EQ(common::format_chart_pen({{-1, 4, 0x123}, {0, 1, 0}}, false), "-1 0 0 0 1 0x000000");
    EXPECT_EQ(common::format_chart_pen({common::AutomaticPenLine, common::AutomaticPenLine}, true), "-1 0 0 -1 0 0");

    // What is written reads back the same.
    ChartPenValue again;
    // The round trip holds here because neither style is negative; an automatic line would lose
    // its width and colour.
    ASSERT_TRUE(common::parse_chart_pen(common::format_chart_pen(pen, true), again));
    EXPECT_EQ(again, pen);
}

TEST(ChartPenText, NamesAndDefaultsOfThePositionMethodAndSpreadPrograms) {
    EXPECT_STREQ(common::chart_pen_key(-4), "CursorPen");
    EXPECT_STREQ(common::chart_pen_key(9), "Series10Pen");
    EXPECT_EQ(common::chart_pen_key(10), nullptr);
    // Index 1 is "Series2Pen", whose print style differs from its screen style. The table's width
    // of 2 applies to print only.
    EXPECT_EQ(common::format_chart_pen(common::default_chart_pen(1), false), "0 1 0x000080 2 2 0x000080");
    EXPECT_EQ(common::format_chart_pen(common::default_chart_pen(-4), false), "0 1 0x601010 5 1 0x601010");
}

} // namespace
