/*
 * Implements the language's builtin functions and the table that finds them by name. Each handler
 * gets its arguments as a list, evaluated beforehand or as written, depending on its table entry;
 * it checks them, writes a message and returns -1 on a fatal error, or stores its value in result
 * and returns 0. NIL is the null reference and T the shared symbol_t(), so predicates answer with
 * one of the two. COND and PROGN call back into the interpreter to evaluate forms, while DEFUN and
 * SET change its functions and variables.
 */
#include <algorithm>
#include <array>
#include <ostream>

#include "sexp/builtins.h"
#include "sexp/sexp_printer.h"
#include "sexp/sv_interpreter.h"

namespace sievescan {

namespace {

// Counts the cells up to the first tail that is no list, so NIL has length 0 and the pair made by
// (CONS 1 2) has length 1.
std::size_t length(SexpRef list) {
    std::size_t n = 0;
    for (; is_list(list); list = cdr_of(list))
        ++n;
    return n;
}

// Gives a borrowed reference, to be used only while the list is held.
SexpRef first(SexpRef list) {
    return car_of(list);
}
SexpRef second(SexpRef list) {
    return car_of(cdr_of(list));
}

// Evaluates each form of the list into result, so that result ends with the last form's value.
void evaluate_forms(SvInterpreter& in, SexpRef forms, Sexp& result) {
    // All forms share one result, and a form that fails leaves it alone: (PROGN 5 (CAR 1 2))
    // writes CAR's message and still gives 5.
    for (; is_list(forms); forms = cdr_of(forms))
        in.evaluate(car_of(forms), result);
}

int plus(Sexp& result, const Sexp& args, SvInterpreter& in) {
    double sum = 0;
    // An operand that is no number is reported and left out, and the sum goes on. No operands give
    // 0. The sum is a double, which holds 32-bit integers exactly.
    for (SexpRef a = args.get(); is_list(a); a = cdr_of(a)) {
        if (is_number(car_of(a)))
            sum += number_value(car_of(a));
        else
            in.message("+: ", car_of(a), ": number expected");
    }
    result = make_number(sum);
    return 0;
}

int minus(Sexp& result, const Sexp& args, SvInterpreter& in) {
    if (!args) {
        in.message("-: argument expected");
        return -1;
    }
    SexpRef a = first(args.get());
    // The first operand must be a number, because there is nothing to subtract from without it.
    // Later operands that are no numbers are only reported and skipped.
    if (!is_number(a)) {
        in.message("-: ", a, ": number expected");
        return -1;
    }
    // A single operand is negated: (- 4) gives -4, while (- 10 3 2) goes on to the loop below and
    // gives 5.
    if (!cdr_of(args.get())) {
        // An integer stays an integer unless its negation leaves the 32-bit range (-2147483648).
        if (a->type() == type_word::integer)
            result = make_number(-number_value(a));
        else
            result = make_real(-number_value(a));
        return 0;
    }
    double difference = number_value(a);
    for (SexpRef rest = cdr_of(args.get()); is_list(rest); rest = cdr_of(rest)) {
        if (is_number(car_of(rest)))
            difference -= number_value(car_of(rest));
        else
            in.message("-: ", car_of(rest), ": number expected");
    }
    result = make_number(difference);
    return 0;
}

int equal(Sexp& result, const Sexp& args, SvInterpreter& in) {
    if (length(args.get()) != 2) {
        in.message("=: two arguments expected");
        return -1;
    }
    // The message names the operand that is no number.
    for (SexpRef operand : {first(args.get()), second(args.get())}) {
        if (!is_number(operand)) {
            in.message("=: ", operand, ": number expected");
            return -1;
        }
    }
    // Both operands are compared as doubles, so an integer and a real of the same value are equal.
    result = number_value(first(args.get())) == number_value(second(args.get())) ? symbol_t() : nullptr;
    return 0;
}

int car_or_cdr(Sexp& result, const Sexp& args, SvInterpreter& in, bool car, const char* name) {
    if (length(args.get()) != 1) {
        in.message(std::string(name) + ": one argument expected");
        return -1;
    }
    SexpRef a = first(args.get());
    // NIL passes as the empty list; any other value that is no list is refused.
    if (a && !is_list(a)) {
        in.message(std::string(name) + ": list expected");
        return -1;
    }
    result = car ? car_of(a) : cdr_of(a);
    return 0;
}

int car(Sexp& result, const Sexp& args, SvInterpreter& in) {
    return car_or_cdr(result, args, in, true, "CAR");
}

int cdr(Sexp& result, const Sexp& args, SvInterpreter& in) {
    return car_or_cdr(result, args, in, false, "CDR");
}

int cond(Sexp& result, const Sexp& args, SvInterpreter& in) {
    // The clauses arrive unevaluated, so the tests after the chosen clause and the bodies of the
    // clauses passed over are not run. When no test holds, result stays as the caller passed it.
    for (SexpRef clauses = args.get(); is_list(clauses); clauses = cdr_of(clauses)) {
        SexpRef clause = car_of(clauses);
        if (!is_list(clause)) {
            in.message("COND: ", clause, ": list expected");
            return -1;
        }
        // The test gets a value of its own: a test that fails leaves it NIL and the clause is
        // passed over, without touching result.
        Sexp test;
        in.evaluate(car_of(clause), test);
        if (!test) continue;
        // A clause with nothing but a test gives the test's value: (COND (NIL 1) (5)) skips the
        // first clause and gives 5.
        if (cdr_of(clause))
            evaluate_forms(in, cdr_of(clause), result);
        else
            result = test;
        return 0;
    }
    return 0;
}

int cons(Sexp& result, const Sexp& args, SvInterpreter& in) {
    if (length(args.get()) != 2) {
        in.message("CONS: two arguments expected");
        return -1;
    }
    // With a list as second argument this puts an element in front: (CONS 1 '(2 3)) gives (1 2 3).
    result = make_cons(first(args.get()), second(args.get()));
    return 0;
}

int defun(Sexp& result, const Sexp& args, SvInterpreter& in) {
    // Name, parameter list and at least one body form.
    if (length(args.get()) < 3) {
        in.message("DEFUN: three or more arguments expected");
        return -1;
    }
    SexpRef name = first(args.get());
    if (!is_symbol(name)) {
        in.message("DEFUN: argument 1: name expected");
        return -1;
    }
    // The lambda is LAMBDA followed by what comes after the name: (DEFUN F (X) (+ X 1)) stores
    // (LAMBDA (X) (+ X 1)), the shape that apply_lambda takes apart.
    Sexp lambda = make_sexp<LambdaExp>(0, symbol_lambda(), cdr_of(args.get()));
    in.define_function(name, true, lambda.get());
    result = name;
    return 0;
}

int list(Sexp& result, const Sexp& args, SvInterpreter&) {
    result = args;
    return 0;
}

int null(Sexp& result, const Sexp& args, SvInterpreter&) {
    // Without an argument the answer is NIL, and arguments after the first are ignored.
    result = args && !first(args.get()) ? symbol_t() : nullptr;
    return 0;
}

int print_one(Sexp& result, const Sexp& args, SvInterpreter& in, const char* name) {
    if (length(args.get()) != 1) {
        in.message(std::string(name) + ": one argument expected");
        return -1;
    }
    SexpRef a = first(args.get());
    print_value(in.output(), a) << '\n';
    // The value is passed on, so a PRINT can be put around an expression without changing what it
    // gives.
    result = a;
    return 0;
}

int pprint(Sexp& result, const Sexp& args, SvInterpreter& in) {
    return print_one(result, args, in, "PPRINT");
}

int print(Sexp& result, const Sexp& args, SvInterpreter& in) {
    return print_one(result, args, in, "PRINT");
}

int progn(Sexp& result, const Sexp& args, SvInterpreter& in) {
    evaluate_forms(in, args.get(), result);
    return 0;
}

int quote(Sexp& result, const Sexp& args, SvInterpreter& in) {
    if (length(args.get()) != 1) {
        in.message("QUOTE: one argument expected");
        return -1;
    }
    result = first(args.get());
    return 0;
}

int set(Sexp& result, const Sexp& args, SvInterpreter& in) {
    if (length(args.get()) != 2) {
        in.message("SET: two arguments expected");
        return -1;
    }
    SexpRef name = first(args.get());
    if (!is_symbol(name)) {
        in.message("SET: argument 1: name expected");
        return -1;
    }
    // The arguments are evaluated before the call, so the name has to be quoted: (SET 'X 5) binds
    // X and gives 5.
    in.bind_variable(name, second(args.get()));
    result = second(args.get());
    return 0;
}

int zerop(Sexp& result, const Sexp& args, SvInterpreter& in) {
    if (length(args.get()) != 1) {
        in.message("ZEROP: one argument expected");
        return -1;
    }
    SexpRef a = first(args.get());
    if (!is_number(a)) {
        in.message("ZEROP: ", a, ": number expected");
        return -1;
    }
    result = number_value(a) == 0 ? symbol_t() : nullptr;
    return 0;
}

FunctionRecord builtin(const char* name, bool evaluate_arguments, NativeHandler handler) {
    // The record's lambda stays unset; evaluate_list sees the handler and calls that instead.
    FunctionRecord record;
    record.name = name;
    record.evaluate_arguments = evaluate_arguments;
    record.handler = std::move(handler);
    return record;
}

} // namespace

// The table is built on the first call and lives until the program ends, so the returned pointer
// stays valid. Names are compared byte by byte in capitals, which is how the reader delivers them.
const FunctionRecord* find_builtin(std::string_view name) {
    // Sorted by name in byte order for the binary search.
    static const std::array<FunctionRecord, 16> builtins = {
        builtin("+", true, plus),       builtin("-", true, minus),       builtin("=", false, equal),
        builtin("CAR", true, car),      builtin("CDR", true, cdr),       builtin("COND", false, cond),
        builtin("CONS", true, cons),    builtin("DEFUN", false, defun),  builtin("LIST", true, list),
        builtin("NULL", true, null),    builtin("PPRINT", true, pprint), builtin("PRINT", true, print),
        builtin("PROGN", false, progn), builtin("QUOTE", false, quote),  builtin("SET", true, set),
        builtin("ZEROP", true, zerop),
    };
    // lower_bound gives the first name that is not less, which need not be the one asked for:
    // "CAT" lands on "CDR". Hence the comparison below. An entry put in the wrong place in the
    // table can make the search miss names.
    auto found = std::lower_bound(builtins.begin(), builtins.end(), name,
                                  [](const FunctionRecord& r, std::string_view n) { return r.name < n; });
    if (found == builtins.end() || found->name != name) return nullptr;
    return &*found;
}

} // namespace sievescan
