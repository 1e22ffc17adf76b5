/*
 * Checks how program text becomes forms: which tokens are numbers or symbols, how forms print
 * back, what counts as white space or comment, and what broken input reports. Most rows go through
 * expect_run, so reading is judged by what a quoted form prints and by the line number that opens
 * each message. The last two tests use an interpreter directly, one to read forms without
 * evaluating them, the other to give the source a name.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "program_run.h"
#include "sexp/sexp_printer.h"
#include "sexp/sv_interpreter.h"

namespace sievescan::test {
namespace {

// How an atom reads, shown by printing it quoted.
TEST(SexpReader, AtomsReadAsNumbersSymbolsOrConstants) {
    // A token is a number when all of it reads as one: 1E, 1,5 and 0x10 stay symbols and are
    // raised to upper case. Whole values in the 32-bit range print in full, others with six
    // significant digits, so 123456.7 gives 123457. A '(' or ';' inside a token does not end it.
    const struct {
        std::string atom;
        std::string printed;
    } cases[] = {
        {"abc", "ABC"},
        {"2.0", "2"},
        {"1E3", "1000"},
        {"1e3", "1000"},
        {"0.5", "0.5"},
        {".5", "0.5"},
        {"5.", "5"},
        {"+7", "7"},
        {"-7", "-7"},
        {"1.5E+2", "150"},
        {"25E-1", "2.5"},
        {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"},
        {"2147483648", "2.14748e+09"},
        {"-1.79769e+308", "-1.79769e+308"},
        {"1E999", "inf"},
        {"-1E999", "-inf"},
        {"1E-999", "0"},
        {"0.0000001E-999", "0"},
        {"123456789", "123456789"},
        {"0.1234567", "0.123457"},
        {"123456.7", "123457"},
        {"1E-5", "1e-05"},
        {"-1E20", "-1e+20"},
        {"-", "-"},
        {"+", "+"},
        {".", "."},
        {"1E", "1E"},
        {"1E+", "1E+"},
        {"1,5", "1,5"},
        {"INF", "INF"},
        {"nan", "NAN"},
        {"0x10", "0X10"},
        {"1.2.3", "1.2.3"},
        {"A;B", "A;B"},
        {"A(B", "A(B"},
        {"T", "T"},
        {"nil", "NIL"},
        {"lambda", "LAMBDA"},
        // Bytes of 0x80 and above are never white space; 'a'..'z' are raised even after a lead byte.
        {"\xA0X", "\xA0X"},
        {"\x85X", "\x85X"},
        {"\x81\x40y", "\x81\x40Y"},
        {"\x83\x61", "\x83\x41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.atom);
        expect_run({"(PRINT '" + c.atom + ")", c.printed + "\n", ""});
    }
}

// Evaluation takes off one quote; a second one is data and prints in its long form, so ''X shows
// (QUOTE X).
TEST(SexpReader, FormsPrintInTheirOneLineForm) {
    const ProgramCase cases[] = {
        {"(PRINT '(A \"b\" 2.5))", "(A \"b\" 2.5)\n", ""},
        {"(PRINT \"abc\")", "\"abc\"\n", ""},
        {"(PRINT '())", "NIL\n", ""},
        {"(PRINT 'NIL)", "NIL\n", ""},
        {"(PRINT ''X)", "(QUOTE X)\n", ""},
        {"(PRINT '(NIL (NIL) A))", "(NIL (NIL) A)\n", ""},
        {"(PRINT '(A . B))", "(A . B)\n", ""},
        {"(PRINT '(LAMBDA (X) X))", "(LAMBDA (X) X)\n", ""},
        {"(PRINT (CONS 1 2))", "(1 . 2)\n", ""},
        {"(PRINT (CONS '(1) T))", "((1) . T)\n", ""},
        {"(PPRINT '(1 (2 3) \"x y\"))", "(1 (2 3) \"x y\")\n", ""},
        {"(PRINT \"a\nb\")", "\"a\nb\"\n", ""},
        {"(PRINT \"\x82\xa0\")", "\"\x82\xa0\"\n", ""},
    };
    for (const auto& c : cases)
        expect_run(c);
}

// A comment ends at the line feed or at the end of the input, and an empty program is no error.
TEST(SexpReader, CommentsAndWhiteSpace) {
    const ProgramCase cases[] = {
        {"; a comment\n(PRINT 1) ; another\n", "1\n", ""},
        {"(PRINT 1) ; a comment without a line feed", "1\n", ""},
        {"(PRINT\t1)\r\n(PRINT\f2)\v", "1\n2\n", ""},
        {"(PRINT 1)(PRINT 2)", "1\n2\n", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        expect_run(c);
}

// Messages carry the line on which the form's last token ended.
TEST(SexpReader, MessagesNameTheLineOfTheLastToken) {
    const ProgramCase cases[] = {
        {"\n\n(X)", "", "3: undefined function X\n"},
        {"(PRINT\nQ)\n\n", "NIL\n", "2: undefined variable Q.\n"},
        {"(PRINT \"a\nb\") (Q)", "\"a\nb\"\n", "2: undefined function Q\n"},
        {"(PRINT 1)\r\n(Q)", "1\n", "2: undefined function Q\n"},
        {"; one\n; two\n(Q)", "", "3: undefined function Q\n"},
    };
    for (const auto& c : cases)
        expect_run(c);
}

TEST(SexpReader, ReadingErrors) {
    // A form is evaluated after it has been read whole, so the unclosed PROGN prints nothing
    // although its PRINT forms are complete. A quote with nothing to quote, before a ')' or at the
    // end outside a list, is dropped without a message.
    const ProgramCase cases[] = {
        // A ')' that closes nothing ends the program.
        {"(A))(B)", "", "1: undefined function A\n1: unexpected )\n"},
        {")(PRINT 1)", "", "1: unexpected )\n"},
        {"(PRINT 1)\n')", "1\n", "2: unexpected )\n"},
        // A list left open at the end fails as a whole, reported once with the innermost depth.
        {"(A B", "", "1: unexpected end of file in depth 1\n"},
        {"(A B\n", "", "2: unexpected end of file in depth 1\n"},
        {"(PRINT 1)(A (B\n\n", "1\n", "3: unexpected end of file in depth 2\n"},
        {"(PROGN (PRINT 1) (PRINT 2)", "", "1: unexpected end of file in depth 1\n"},
        {"(PRINT '", "", "1: unexpected end of file in depth 1\n"},
        {"(PRINT 1) '", "1\n", ""},
        {"(PRINT '(A ')) (PRINT 2)", "(A)\n2\n", ""},
        // A string that runs to the end reads as NIL.
        {"(PRINT 1) \"abc", "1\n", "1: interminating string\n"},
        {"(PRINT \"abc\n", "", "2: interminating string\n2: unexpected end of file in depth 1\n"},
    };
    for (const auto& c : cases)
        expect_run(c);
}

TEST(SexpReader, ReadFormReadsOneFormAtATime) {
    std::istringstream input("(A b) 'c )");
    std::ostringstream output, messages;
    SvInterpreter interpreter(input, messages, output);
    Sexp form;
    std::ostringstream printed;
    // Forms come back unevaluated: the symbols A and B are unbound and yet nothing is reported.
    ASSERT_EQ(interpreter.read_form(form), 0);
    print_value(printed, form.get()) << ' ';
    ASSERT_EQ(interpreter.read_form(form), 0);
    print_value(printed, form.get());
    EXPECT_EQ(printed.str(), "(A B) (QUOTE C)");
    // At the stray ')' read_form returns -1, and again when asked once more. It writes no message
    // itself, whereas a whole run reports "unexpected )".
    EXPECT_EQ(interpreter.read_form(form), -1);
    EXPECT_EQ(interpreter.read_form(form), -1);
    EXPECT_EQ(messages.str(), "");
}

TEST(SexpReader, SourceNameAndWarningPrefix) {
    std::istringstream input("\n(W)");
    std::ostringstream output, messages;
    SvInterpreter interpreter(input, messages, output, "prog.sv");
    interpreter.register_function("W", true, [](Sexp&, const Sexp&, SvInterpreter& in) {
        // The prefix ends with "warning: "; the caller writes the rest of the line and its line
        // feed.
        in.warning_prefix() << "argument 2: Zero action\n";
        return 0;
    });
    interpreter.run();
    EXPECT_EQ(messages.str(), "prog.sv:2: warning: argument 2: Zero action\n");
    // A warning raises the error count, although the function returned 0.
    EXPECT_EQ(interpreter.error_count(), 1);
}

} // namespace
} // namespace sievescan::test
