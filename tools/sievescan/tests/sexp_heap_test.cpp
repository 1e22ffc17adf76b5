#include <gtest/gtest.h>

#include <string>

#include "program_run.h"
#include "sexp/sexp_heap.h"

namespace sievescan::test {
namespace {

std::string repeat(const std::string& text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

// Past the nesting limit a form is reported once and abandoned; the program goes on with the next form.
TEST(SexpLimits, TooDeepNestingAbandonsTheForm) {
    const std::string deep_list = repeat("(", 1500) + "A" + repeat(")", 1500);
    const std::string deep_quotes = repeat("'", 1500) + "A";
    const std::string nested_values = "(SET 'X 1)\n" + repeat("(SET 'X (LIST X))\n", 1200);
    const ProgramCase cases[] = {
        {deep_list + "\n(PRINT 7)", "7\n", "1: too deep nesting\n"},
        {"(PRINT '" + deep_list + ")\n(PRINT 7)", "7\n", "1: too deep nesting\n"},
        {"(PRINT 1 " + deep_quotes + ") (PRINT 7)", "7\n", "1: too deep nesting\n"},
        {deep_quotes + " (PRINT 7)", "7\n", "1: too deep nesting\n"},
        {deep_quotes + ")", "", "1: too deep nesting\n1: unexpected )\n"},
        {"(PRINT \"" + deep_list + "\" " + deep_list + " \")\") (PRINT 7)", "7\n", "1: too deep nesting\n"},
        {"(" + deep_list, "", "1: too deep nesting\n"},
        // A function that never stops calling itself.
        {"(DEFUN F (X) (F X))\n(F 1)\n(PRINT 7)", "7\n", "2: too deep nesting\n"},
        {"(DEFUN F (X) (LIST (F X)))\n(SET 'A 1)\n(SET 'A (F 1))\n(PRINT A)", "1\n", "3: too deep nesting\n"},
        // A value built deeper than can be printed is reported before anything of it is written.
        {nested_values + "(PRINT 5)(PRINT X)(PRINT 6)", "5\n6\n", "1202: too deep nesting\n"},
        {nested_values + "(+ X)", "", "1202: too deep nesting\n"},
        {nested_values + "(PRINT (CAR (CAR (CAR X))))", "", "1202: too deep nesting\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.substr(0, 60));
        expect_run(c);
    }
}

TEST(SexpLimits, NestingWellBelowTheLimitWorks) {
    const std::string list = repeat("(", 900) + "A" + repeat(")", 900);
    expect_run({"(PRINT '" + list + ")", list + "\n", ""});
    expect_run({"(DEFUN F (N) (COND ((ZEROP N) 0) (T (+ 1 (F (- N 1))))))(PRINT (F 300))", "300\n", ""});
}

// Values shared many times over print as often as they occur, without measuring them that often.
TEST(SexpLimits, SharedValuesPrintInFull) {
    const std::string program = "(SET 'X 1)" + repeat("(SET 'X (LIST X X))", 4) + "(PRINT X)";
    expect_run({program, "((((1 1) (1 1)) ((1 1) (1 1))) (((1 1) (1 1)) ((1 1) (1 1))))\n", ""});
}

// The live bytes of a program are limited; running out is one error and abandons the form instead of
// turning values into NIL.
TEST(SexpLimits, HeapExhaustionIsReported) {
    const std::string text(900 * 1024, 'x');
    std::string strings, three_strings;
    for (char name : std::string("ABCDE")) {
        strings += std::string("(SET '") + name + " \"" + text + "\")\n";
        if (name == 'C') three_strings = strings;
    }
    // After three strings the list below still reads, but its evaluated arguments no longer fit.
    std::string long_list = "(SET 'L (LIST";
    for (int i = 0; i < 11000; ++i)
        long_list += " 1";
    long_list += "))\n";
    const ProgramCase cases[] = {
        {strings + "(PRINT 1)", "1\n", "5: heap exhausted\n"},
        {strings + "(PRINT E)", "NIL\n", "5: heap exhausted\n6: undefined variable E.\n"},
        {"\"" + std::string(5 * 1024 * 1024, 'y') + "\" (PRINT 2)", "2\n", "1: heap exhausted\n"},
        {three_strings + long_list + "(PRINT L)", "NIL\n", "4: heap exhausted\n5: undefined variable L.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.substr(0, 40));
        expect_run(c);
    }
    EXPECT_EQ(SexpHeap::live_bytes(), 0u);
}

TEST(SexpLimits, LongListsAreFreedWithoutRecursion) {
    // A list nested 25000 deep (about all that fits), released when the program ends.
    const std::string program = "(SET 'X 1)" + repeat("(SET 'X (LIST X))", 25000) + "(PRINT (CAR (CAR X)))";
    expect_run({program, "", "1: too deep nesting\n"});
}

} // namespace
} // namespace sievescan::test
