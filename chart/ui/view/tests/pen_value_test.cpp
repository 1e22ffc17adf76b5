/*
 * Runs a table of stored pen texts through the parser, checking the returned flag and both
 * triples, then checks the text written for two values.
 */
#include <model/pen_value.h>

#include <gtest/gtest.h>

using chart::PenTriple;
using chart::PenValue;

TEST(PenValue, ParsesWhatItReadsAndWritesTheStoredForm) {
    struct Case {
        const char* text;
        bool complete;
        PenValue value;
    };
    const Case cases[] = {
        {"0 1 0xa00000 0 1 0xa00000", true, {{0, 1, 0xa00000}, {0, 1, 0xa00000}}},
        {"2 3 ff 5 1 0x0", true, {{2, 3, 0xff}, {5, 1, 0}}},
        {"-1 0 0 -1 0 0", true, {{-1, 0, 0}, {-1, 0, 0}}},
        {"0 3 0x0000ff", false, {{0, 3, 0xff}, {-1, 0, 0}}},
        {"0 3 0x0000ff 2 1", false, {{0, 3, 0xff}, {-1, 0, 0}}},
        {"abc", false, {}},
        {"", false, {}},
        {"0 99999999999 0x0", false, {}},
        {"0 -3 0x0 0 1 0x0", false, {}},
        {"0 1 0x1000000 0 1 0x0", false, {}},
    };
    for (const auto& c : cases) {
        PenValue value;
        EXPECT_EQ(chart::ParsePenValue(c.text, value), c.complete) << c.text;
        EXPECT_EQ(value.screen.style, c.value.screen.style) << c.text;
        EXPECT_EQ(value.print.style, c.value.print.style) << c.text;
        // A negative style means there is no pen to compare, so only the style itself is checked.
        // For "0 3 0x0000ff" the screen triple is compared in full, the print triple by its style
        // of -1 alone.
        if (c.value.screen.style >= 0) {
            EXPECT_EQ(value.screen, c.value.screen) << c.text;
        }
        if (c.value.print.style >= 0) {
            EXPECT_EQ(value.print, c.value.print) << c.text;
        }
    }
    EXPECT_EQ(chart::FormatPenValue({{0, 1, 0x002080}, {2, 2, 0x002080}}), "0 1 0x002080 2 2 0x002080");
    // With a negative style the other two numbers are dropped: 4 and 0x123 are both written as 0.
    EXPECT_EQ(chart::FormatPenValue({{-1, 4, 0x123}, {0, 1, 0}}), "-1 0 0 0 1 0x000000");
}
