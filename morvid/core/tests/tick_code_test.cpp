/*
 * Checks the 32-bit tick code in both directions: text to code, code to number and code back to
 * text. Whole numbers stand for themselves; a fraction sets the top bit, with the numerator in the
 * next 15 bits and the denominator in the low 16. Zero is the answer for a text that has no code.
 */
#include "core/engine/tick_code.h"

#include <gtest/gtest.h>

namespace {

using namespace morvid;

// "0.29" becomes 29/100: 0x1D above 0x64 under the top bit, 0x801D0064. "1.5" does get a code, 3
// over 2, but reading it back gives 0 and no text.
TEST(TickCode, TextToCodeToNumberAndBack) {
    struct Case {
        const char* text;
        std::uint32_t code;
        double value;
        const char* printed; // nullptr: TickToText refuses the code
    } cases[] = {
        {"1/2", 0x80010002, 0.5, "0.5"},
        {"1/3", 0x80010003, 1.0 / 3, "1/3"},
        {"0.25", 0x80010004, 0.25, "0.25"},
        {"1.5", 0x80030002, 0, nullptr}, // numerator not below the denominator
        {"12", 12, 12, "12"},
        {"0.29", 0x801D0064, 0.29, "0.29"},
        {".5", 0x80010002, 0.5, "0.5"},
        {"2147483647", 0x7FFFFFFF, 2147483647, "2147483647"},
        {"32767/65535", 0xFFFFFFFF, 32767.0 / 65535, "32767/65535"},
        {"0.1234567", 0x800A0051, 10.0 / 81, "10/81"}, // the first denominator within 0.00001
    };
    for (const auto& c : cases) {
        const std::int32_t code = TextToTick(c.text);
        EXPECT_EQ(static_cast<std::uint32_t>(code), c.code) << c.text;
        EXPECT_DOUBLE_EQ(TickToDouble(code), c.value) << c.text;
        std::string text = "old";
        EXPECT_EQ(TickToText(text, code), c.printed ? 1 : 0) << c.text;
        EXPECT_EQ(text, c.printed ? c.printed : "old") << c.text;
    }
}

// Limits come from the bit fields: 65536 does not fit the denominator, 32768 does not fit the
// numerator, and 2147483648 would run into the top bit.
TEST(TickCode, TextsThatAreNoCodeGiveZero) {
    for (const char* text : {"",         "1/2/3",       "1a",      "2/2", "3/2",        "0.00001",
                             "0.000004", "0",           "0/5",     "/2",  "2/",         ".",
                             "1.2.3",    "-1",          " 1",      "1 ",  "2147483648", "99999999999999999999",
                             "1/65536",  "32768/65535", "40000.5", "1e3"})
        EXPECT_EQ(TextToTick(text), 0) << '"' << text << '"';
    std::string text = "old";
    EXPECT_EQ(TickToText(text, 0), 0);
    EXPECT_EQ(TickToText(text, static_cast<std::int32_t>(0x80000000u)), 0); // denominator 0
    EXPECT_EQ(text, "old");
    EXPECT_EQ(TickToDouble(static_cast<std::int32_t>(0x80050000u)), 0);
}

} // namespace
