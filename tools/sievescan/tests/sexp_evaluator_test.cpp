/*
 * Runs small programs through the interpreter and compares the printed output, the messages and
 * the error count with exact expected text. Most tests are tables whose rows go to expect_run,
 * which builds a fresh interpreter for each program, so a variable or function defined in one row
 * cannot reach the next. A failing form usually still lets the rest of its program run, which is
 * why many rows print after an error. The later tests build the interpreter or the atoms by hand,
 * to read the program's value, register native functions and watch through a deleter when a bound
 * stock is released.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "program_run.h"
#include "sexp/library_atoms.h"
#include "sexp/sexp_printer.h"
#include "sexp/sv_interpreter.h"

namespace sievescan::test {
namespace {

// An operand that is no number is reported and left out, so (+ 1 'A 2) still gives 3. Subtraction
// treats its first operand differently: without a number to start from, (- 'A 1) gives NIL, while
// (- 5 'A 1) skips the A and gives 4. A lone operand is negated.
TEST(SexpEvaluator, NumbersAddAndSubtract) {
    const ProgramCase cases[] = {
        {"(PRINT (+ 1.5 1.5))(PRINT (CONS 1 2))(PRINT '(A \"b\" 2.5))(PRINT (- 5 1 1.5))(PRINT 2147483648)",
         "3\n(1 . 2)\n(A \"b\" 2.5)\n2.5\n2.14748e+09\n", ""},
        {"(PRINT (+))", "0\n", ""},
        {"(PRINT (+ 0.1 0.2))", "0.3\n", ""},
        {"(PRINT (+ 1 'A 2))", "3\n", "1: +: A: number expected\n"},
        {"(PRINT (+ 1 '(A B) \"s\"))", "1\n", "1: +: (A B): number expected\n1: +: \"s\": number expected\n"},
        {"(PRINT (- 5))", "-5\n", ""},
        {"(PRINT (- 2.5))", "-2.5\n", ""},
        {"(PRINT (- 5 'A 1))", "4\n", "1: -: A: number expected\n"},
        {"(PRINT (-))", "NIL\n", "1: -: argument expected\n"},
        {"(PRINT (- 'A 1))", "NIL\n", "1: -: A: number expected\n"},
        // Whole results outside the 32-bit range stay reals instead of overflowing an integer.
        {"(PRINT (+ 2147483647 1))", "2.14748e+09\n", ""},
        {"(PRINT (- -2147483648))", "2.14748e+09\n", ""},
        {"(PRINT (- 1 -2147483647))", "2.14748e+09\n", ""},
        {"(PRINT (+ 1E999 1))", "inf\n", ""},
        {"(PRINT (= 1 1.0))", "T\n", ""},
        {"(PRINT (= 1 2))", "NIL\n", ""},
        {"(SET 'X 1)(PRINT (= X 1))", "NIL\n", "1: =: X: number expected\n"},
        {"(PRINT (= 1 X))", "NIL\n", "1: =: X: number expected\n"},
        {"(PRINT (= 1))", "NIL\n", "1: =: two arguments expected\n"},
        {"(PRINT (ZEROP 0))(PRINT (ZEROP 0.5))(PRINT (ZEROP -0.0))", "T\nNIL\nT\n", ""},
        {"(ZEROP 'A)", "", "1: ZEROP: A: number expected\n"},
        {"(ZEROP)", "", "1: ZEROP: one argument expected\n"},
    };
    for (const auto& c : cases)
        expect_run(c);
}

// A wrong argument count or type is reported and the value is NIL, yet the enclosing form goes on:
// (SET 'X (CAR 1 2)) still binds X. NULL is the exception, answering NIL without a message for any
// count but one. PRINT returns its argument, so (PRINT (PRINT 4)) writes 4 twice.
TEST(SexpEvaluator, ListBuiltins) {
    const ProgramCase cases[] = {
        {"(PRINT (CAR '(1 2)))(PRINT (CDR '(1 2)))", "1\n(2)\n", ""},
        {"(PRINT (CAR NIL))(PRINT (CDR NIL))", "NIL\nNIL\n", ""},
        {"(CAR 1)(CDR \"s\")", "", "1: CAR: list expected\n1: CDR: list expected\n"},
        {"(CAR)(CDR 1 2)", "", "1: CAR: one argument expected\n1: CDR: one argument expected\n"},
        {"(SET 'X (CAR 1 2))(PRINT X)", "NIL\n", "1: CAR: one argument expected\n"},
        {"(PRINT (CONS 1 '(2)))", "(1 2)\n", ""},
        {"(CONS 1)", "", "1: CONS: two arguments expected\n"},
        {"(PRINT (LIST 1 \"a\" 'B (+ 1 1)))(PRINT (LIST))", "(1 \"a\" B 2)\nNIL\n", ""},
        {"(PRINT (NULL))(PRINT (NULL NIL))(PRINT (NULL 1 NIL))", "NIL\nT\nNIL\n", ""},
        {"(PRINT (QUOTE A))(QUOTE)(QUOTE A B)", "A\n",
         "1: QUOTE: one argument expected\n1: QUOTE: one argument expected\n"},
        {"(PRINT)(PPRINT 1 2)", "", "1: PRINT: one argument expected\n1: PPRINT: one argument expected\n"},
        {"(PRINT (PRINT 4))", "4\n4\n", ""},
    };
    for (const auto& c : cases)
        expect_run(c);
}

// A clause without a body yields the value of its test, as (COND (5)) shows. A test that fails
// counts as NIL and the next clause is tried, but a clause that is no list ends the COND, so the T
// clause behind it prints nothing.
TEST(SexpEvaluator, ControlForms) {
    const ProgramCase cases[] = {
        {"(PRINT (COND ((NULL 1) 1) (T 2 3)))", "3\n", ""},
        {"(PRINT (COND (NIL 1)))", "NIL\n", ""},
        {"(PRINT (COND (5)))", "5\n", ""},
        {"(PRINT (COND ((Q) 1) (T 2)))", "2\n", "1: undefined function Q\n"},
        {"(COND (NIL 1) 1 (T (PRINT 2)))", "", "1: COND: 1: list expected\n"},
        {"(COND NIL)", "", "1: COND: NIL: list expected\n"},
        {"(PRINT (PROGN 1 2))(PRINT (PROGN))", "2\nNIL\n", ""},
        {"(PRINT (PROGN (PRINT 1) 'A))", "1\nA\n", ""},
    };
    for (const auto& c : cases)
        expect_run(c);
}

// A free variable is looked up through the calls in progress: F binds X to 2 and calls G, which
// sees 2, and the outer 1 is back once F returns. SET evaluates its first argument, so with N
// holding M, (SET N 3) binds M. Setting T is ignored without a message.
TEST(SexpEvaluator, VariablesAreDynamicallyScoped) {
    const ProgramCase cases[] = {
        {"(DEFUN H () Y)(SET 'Y 1)(PRINT (H))", "1\n", ""},
        {"(SET 'X 1)(SET 'X 2)(PRINT X)", "2\n", ""},
        {"(SET 'X 1)(DEFUN F (X) (G))(DEFUN G () X)(PRINT (F 2))(PRINT X)", "2\n1\n", ""},
        // SET inside a call binds in the call's frame, which goes when the call returns.
        {"(DEFUN F () (SET 'Z 5) Z)(PRINT (F))\n(PRINT Z)", "5\nNIL\n", "2: undefined variable Z.\n"},
        {"(SET 'N 'M)(SET N 3)(PRINT M)", "3\n", ""},
        {"(PRINT (SET 'A 7))", "7\n", ""},
        {"(SET 'A)", "", "1: SET: two arguments expected\n"},
        {"(SET 1 2)(SET NIL 2)", "", "1: SET: argument 1: name expected\n1: SET: argument 1: name expected\n"},
        {"(PRINT T)(SET 'T 1)(PRINT T)", "T\nT\n", ""},
        {"(PRINT LAMBDA)", "NIL\n", "1: undefined variable LAMBDA.\n"},
        // Functions and variables are separate name spaces.
        {"(DEFUN F () 1)(SET 'F 2)(PRINT (F))(PRINT F)", "1\n2\n", ""},
    };
    for (const auto& c : cases)
        expect_run(c);
}

// The first DEFUN of a name stays: defining F again with body 2 changes nothing and (F 0) gives 1,
// though a builtin such as CAR can be replaced. A bad parameter list is accepted by DEFUN and
// reported when the function is called.
TEST(SexpEvaluator, FunctionsAndLambdas) {
    const ProgramCase cases[] = {
        {"(DEFUN F (X) (+ X 1))(PRINT (F 2))", "3\n", ""},
        {"(DEFUN F (X) 1)(DEFUN F (X) 2)(PRINT (F 0))", "1\n", ""},
        {"(DEFUN CAR (X) X)(PRINT (CAR 5))", "5\n", ""},
        {"(PRINT (DEFUN F (X) X))", "F\n", ""},
        {"(DEFUN G (A &REST R) R)\n(PRINT (G 1 2 3))\n(PRINT (G 1))\n(G)\n", "(2 3)\nNIL\n", "4: lack of argument\n"},
        {"(DEFUN G (&REST) 1)(PRINT (G 1 2))", "1\n", ""},
        {"(PRINT ((LAMBDA (X) (+ X X)) 4))", "8\n", ""},
        {"(PRINT ((LAMBDA (&REST R) R)))", "NIL\n", ""},
        {"(LAMBDA (X) X)", "", "1: undefined function LAMBDA\n"},
        {"(DEFUN F (X) X)(PRINT (F 1 2))", "NIL\n", "1: too many arguments\n"},
        {"(PRINT ((LAMBDA) 1))", "NIL\n", "1: function has no argument list\n"},
        {"(PRINT ((LAMBDA X X) 1))", "NIL\n", "1: argument list expected\n"},
        {"(DEFUN F (1) 1)(PRINT (F 2))", "NIL\n", "1: argument list expected\n"},
        {"(DEFUN F (X))(DEFUN 1 (X) X)(DEFUN NIL (X) X)", "",
         "1: DEFUN: three or more arguments expected\n1: DEFUN: argument 1: name expected\n"
         "1: DEFUN: argument 1: name expected\n"},
        {"(DEFUN F (N) (COND ((ZEROP N) 0) (T (+ 2 (F (- N 1))))))(PRINT (F 100))", "200\n", ""},
        {"(X 1)", "", "1: undefined function X\n"},
        {"(1 2)(NIL 1)", "", "1: invalid function 1\n1: invalid function NIL\n"},
        {"((A) 1)(\"s\")", "", "1: invalid function (A)\n1: invalid function \"s\"\n"},
        // An argument that fails is NIL; the call still happens.
        {"(PRINT (LIST 1 Q 2))", "(1 NIL 2)\n", "1: undefined variable Q.\n"},
    };
    for (const auto& c : cases)
        expect_run(c);
}

TEST(SexpEvaluator, ProgramValueIsTheLastValueEvaluated) {
    // A form that fails, or a COND in which no clause holds, leaves the value of the form before
    // it, here 1. NIL written as a form does replace it.
    const struct {
        std::string program;
        std::string value;
    } cases[] = {
        {"(SET 'A 1) 5", "5"},       {"(SET 'A 1) (Q)", "1"},
        {"(SET 'A 1) Q", "1"},       {"(SET 'A 1) (COND (NIL 2))", "1"},
        {"(SET 'A 1) (CAR 1)", "1"}, {"(SET 'A 1) NIL", "NIL"},
    };
    for (const auto& c : cases) {
        // The interpreter is built here because ProgramRun keeps just texts and a count, and the
        // value has to be taken while the interpreter is alive.
        std::istringstream input(c.program);
        std::ostringstream output, messages;
        SvInterpreter interpreter(input, messages, output);
        interpreter.run();
        std::ostringstream printed;
        print_value(printed, interpreter.program_value().get());
        EXPECT_EQ(printed.str(), c.value) << c.program;
    }
}

// What an embedding program does: register native functions and bind library atoms.
TEST(SexpEvaluator, NativeFunctionsAndLibraryAtoms) {
    std::istringstream input("(PRINT (SEQ 'A (+ 1 1)))(PRINT (RAW (+ 1 1)))(PRINT *BASE-STOCK*)(PRINT (CONS 1 (SEQ)))"
                             "(PRINT (+ (SEQ)))");
    std::ostringstream output, messages;
    // Serves as the stock's address and as the record of its release. It is declared outside the
    // block because the deleter writes to it when the interpreter goes.
    bool destroyed = false;
    {
        SvInterpreter interpreter(input, messages, output);
        // The address of an unrelated object, used for its identity alone; nothing may read a node
        // through it.
        auto* node = reinterpret_cast<ledra::SequenceNetworkNode*>(&input);
        // Registered with true, SEQ receives evaluated arguments: (+ 1 1) arrives as 2.
        interpreter.register_function("SEQ", true, [node](Sexp& result, const Sexp& arguments, SvInterpreter&) {
            // A call without arguments falls back to 2, so the check holds for both (SEQ 'A (+ 1
            // 1)) and (SEQ).
            EXPECT_EQ(cdr_of(arguments.get()) ? number_value(car_of(cdr_of(arguments.get()))) : 2, 2);
            Sexp atom = make_sequence_atom(node);
            EXPECT_EQ(as_sequence_atom(atom.get())->node(), node);
            EXPECT_EQ(as_stock_atom(atom.get()), nullptr);
            result = atom;
            return 0;
        });
        // With false the argument list arrives unevaluated, which is why RAW prints ((+ 1 1)).
        interpreter.register_function("RAW", false, [](Sexp& result, const Sexp& arguments, SvInterpreter&) {
            result = arguments;
            return 0;
        });
        // A second registration under the same name does not replace the first; otherwise the
        // output would lose its ((+ 1 1)) line.
        interpreter.register_function("RAW", true, [](Sexp&, const Sexp&, SvInterpreter&) { return 0; });
        // The deleter sets the flag instead of deleting, as the pointer was not obtained from new.
        std::shared_ptr<ledra::Stock> stock(reinterpret_cast<ledra::Stock*>(&destroyed),
                                            [](ledra::Stock* s) { *reinterpret_cast<bool*>(s) = true; });
        // The stock is moved into a temporary atom that ends with this statement, so from here on
        // the binding alone keeps it alive.
        interpreter.bind_variable(interpreter.make_constant_symbol("*BASE-STOCK*"),
                                  make_stock_atom(std::move(stock)).get());
        interpreter.run();
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(output.str(), "**SEQUENCE**\n((+ 1 1))\n**STOCK**\n(1 . **SEQUENCE**)\n0\n");
    EXPECT_EQ(messages.str(), "1: +: **SEQUENCE**: number expected\n");
    // expect_run is not used here, so the check for leftover heap bytes is made directly.
    EXPECT_EQ(SexpHeap::live_bytes(), 0u);
}

TEST(SexpEvaluator, StockAtomReleasesItsInstrumentWithItsLastReference) {
    bool destroyed = false;
    {
        Sexp atom = make_stock_atom(std::shared_ptr<ledra::Stock>(
            reinterpret_cast<ledra::Stock*>(&destroyed), [](ledra::Stock* s) { *reinterpret_cast<bool*>(s) = true; }));
        // The list takes a second reference to the atom. Clearing the first must leave the stock
        // alive, and the end of the block, which destroys the list, must release it.
        Sexp list = make_cons(atom.get(), nullptr);
        atom.clear();
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

} // namespace
} // namespace sievescan::test
