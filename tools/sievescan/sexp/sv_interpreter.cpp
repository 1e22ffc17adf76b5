/*
 * Evaluates the forms that the reader delivers, one top-level form after another, and reports
 * problems with the current line. A list is evaluated by finding the function its head names,
 * preparing the arguments, and then calling a native handler or applying a lambda in a new frame
 * of variables. Most errors only write a message and let evaluation go on; too deep nesting and an
 * exhausted heap are thrown up to run, which abandons the form and continues with the next. Guards
 * keep the nesting count and the frames balanced when that happens.
 */
#include "sexp/sv_interpreter.h"

#include <istream>
#include <ostream>

#include "sexp/nesting_limit.h"
#include "sexp/sexp_printer.h"

namespace sievescan {

namespace {

#if defined(CORVANE_FUZZ)
// The language can express programs that run for ages (a function calling itself twice per level).
// Under the fuzzer such a program ends once it has spent this many evaluations.
constexpr std::uint64_t fuzz_step_budget = 200000;
// Caught only in run, which then returns without a message.
struct FuzzBudgetSpent {};
#endif

class NestingGuard {
public:
    explicit NestingGuard(int& level) : level_(level) {
        // The check comes before the increment: a constructor that throws gets no destructor call,
        // so the count stays balanced.
        if (level_ >= max_nesting) throw TooDeepNesting{};
        ++level_;
    }
    ~NestingGuard() { --level_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& level_;
};

class FrameGuard {
public:
    explicit FrameGuard(SvInterpreter& interpreter) : interpreter_(interpreter) { interpreter_.push_frame(); }
    // Runs on each way out of apply_lambda, exceptions included, so no call leaves its parameters
    // bound behind it.
    ~FrameGuard() { interpreter_.pop_frame(); }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;

private:
    SvInterpreter& interpreter_;
};

} // namespace

SvInterpreter::SvInterpreter(std::istream& input, std::ostream& messages, std::ostream& output,
                             std::optional<std::string> source_name)
    : input_(input), messages_(messages), output_(output), source_name_(std::move(source_name)) {}

SvInterpreter::~SvInterpreter() {
    // Values go first, then the bindings and functions, while constants_ still exists, because any
    // of them may refer to a constant symbol.
    program_value_.clear();
    while (bindings_.frames() > 0)
        bindings_.pop_frame();
    functions_.clear();
}

void SvInterpreter::register_function(std::string name, bool evaluate_arguments, NativeHandler handler) {
    functions_.register_function(std::move(name), evaluate_arguments, std::move(handler));
}

void SvInterpreter::define_function(SexpRef name_symbol, bool evaluate_arguments, SexpRef lambda) {
    functions_.define_function(name_symbol, evaluate_arguments, lambda);
}

const FunctionRecord* SvInterpreter::lookup_function(std::string_view name) const {
    return functions_.lookup_function(name);
}

ConstantSymbol* SvInterpreter::make_constant_symbol(std::string name) {
    // Each symbol is allocated by itself, so the returned pointer stays valid when the vector
    // grows.
    constants_.push_back(std::make_unique<ConstantSymbol>(std::move(name)));
    return constants_.back().get();
}

void SvInterpreter::push_frame() {
    bindings_.push_frame();
}

void SvInterpreter::pop_frame() {
    bindings_.pop_frame();
}

void SvInterpreter::bind_variable(SexpRef name_symbol, SexpRef value) {
    bindings_.bind_variable(name_symbol, value);
}

std::optional<SexpRef> SvInterpreter::lookup_variable(std::string_view name) const {
    bool found = false;
    SexpRef value = bindings_.lookup_variable(name, found);
    // A null value alone can't tell an unbound name from one bound to NIL, hence the separate
    // flag.
    if (!found) return std::nullopt;
    return value;
}

std::ostream& SvInterpreter::message_prefix() {
    if (source_name_) messages_ << *source_name_ << ':';
    messages_ << line_ << ": ";
    // Warnings are written through this prefix too, so error_count() includes them.
    ++error_count_;
    return messages_;
}

std::ostream& SvInterpreter::warning_prefix() {
    return message_prefix() << "warning: ";
}

void SvInterpreter::message(std::string_view text) {
    message_prefix() << text << '\n';
}

void SvInterpreter::message(std::string_view before, SexpRef value, std::string_view after) {
    // Must come before message_prefix, which already writes and counts: a later throw would leave
    // half a line and an error counted twice.
    check_printable(value);
    print_value(message_prefix() << before, value) << after << '\n';
}

int SvInterpreter::evaluate(SexpRef form, Sexp& result) {
    if (!form) {
        result.clear();
        return 0;
    }
    if (is_list(form)) return evaluate_list(form, result);
    // T is a symbol but stands for itself, so it is told apart by identity and not looked up.
    // Numbers and strings fall through to the end in the same way.
    if (is_symbol(form) && form != symbol_t()) {
        auto value = lookup_variable(symbol_name(form));
        if (!value) {
            message("undefined variable " + symbol_name(form) + ".");
            return -1;
        }
        result = *value;
        return 0;
    }
    result = form;
    return 0;
}

int SvInterpreter::evaluate_list(SexpRef form, Sexp& result) {
    NestingGuard nesting(eval_nesting_);
#if defined(CORVANE_FUZZ)
    if (++steps_ > fuzz_step_budget) throw FuzzBudgetSpent{};
#endif
    // Holds the form during the call, since evaluating it may release the other references to it.
    const Sexp keep(form);
    SexpRef head = car_of(form);
    const FunctionRecord* record = nullptr;
    if (is_symbol(head)) {
        record = lookup_function(symbol_name(head));
        if (!record) {
            message("undefined function ", head, "");
            return -1;
        }
    } else if (!is_lambda(head)) {
        message("invalid function ", head, "");
        return -1;
    }

    Sexp arguments;
    if (!record || record->evaluate_arguments) {
        List* tail = nullptr;
        for (SexpRef rest = cdr_of(form); is_list(rest); rest = cdr_of(rest)) {
            // An argument that fails leaves value empty and NIL takes its place: with X unbound,
            // (+ X 1) reports X and passes on (NIL 1). The other arguments keep their positions.
            Sexp value;
            evaluate(car_of(rest), value);
            Sexp cell = make_cons(value.get(), nullptr);
            if (tail)
                tail->set_cdr(cell.get());
            else
                arguments = cell;
            tail = static_cast<List*>(cell.get());
        }
    } else {
        arguments = cdr_of(form);
    }

    // The status of the call is not passed on: once the head is known the form counts as evaluated,
    // and errors inside it have written their messages.
    if (record && record->handler) {
        record->handler(result, arguments, *this);
    } else {
        // Takes its own reference to the lambda, because the body may run DEFUN and change the
        // table that the record belongs to.
        const Sexp lambda = record ? record->lambda.get() : head;
        apply_lambda(lambda.get(), arguments.get(), result);
    }
    return 0;
}

int SvInterpreter::apply_lambda(SexpRef lambda, SexpRef arguments, Sexp& result) {
    SexpRef rest = cdr_of(lambda);
    if (!is_list(rest)) {
        message("function has no argument list");
        return -1;
    }
    // The arguments were evaluated before this frame exists, so they see the caller's variables.
    // Functions called from the body see the parameters, as scoping is dynamic.
    FrameGuard frame(*this);
    if (bind_parameters(car_of(rest), arguments) < 0) {
        result.clear();
        return -1;
    }
    // The last form's value is the call's value. A failing form does not stop the ones after it.
    for (SexpRef body = cdr_of(rest); is_list(body); body = cdr_of(body))
        evaluate(car_of(body), result);
    return 0;
}

int SvInterpreter::bind_parameters(SexpRef parameters, SexpRef arguments) {
    if (parameters && !is_list(parameters)) {
        message("argument list expected");
        return -1;
    }
    SexpRef argument = arguments;
    for (SexpRef p = parameters; is_list(p); p = cdr_of(p)) {
        SexpRef parameter = car_of(p);
        // Only names can be bound; anything else in the list makes it no argument list.
        if (!is_symbol(parameter)) {
            message("argument list expected");
            return -1;
        }
        // Binds the remaining arguments as one list: (A &REST B) called with 1 2 3 gives A = 1 and
        // B = (2 3), and called with 1 alone gives B = NIL. A &REST with no name after it accepts
        // further arguments and drops them.
        if (symbol_name(parameter) == "&REST") {
            SexpRef next = cdr_of(p);
            if (!is_list(next)) return 0;
            SexpRef rest_parameter = car_of(next);
            if (!is_symbol(rest_parameter)) {
                message("argument list expected");
                return -1;
            }
            bind_variable(rest_parameter, argument);
            return 0;
        }
        if (!is_list(argument)) {
            message("lack of argument");
            // Parameters bound before an error need no undoing, as the caller's frame goes away
            // with them.
            return -1;
        }
        bind_variable(parameter, car_of(argument));
        argument = cdr_of(argument);
    }
    if (argument) {
        message("too many arguments");
        return -1;
    }
    return 0;
}

void SvInterpreter::abandon_form(std::string_view reason) {
    // Comes before the skipping, so that the message carries the line where the form was given up.
    message(reason);
    skip_rest_of_form();
    // An exception passes over the decrements in the reader, so its counters are put back by hand.
    read_nesting_ = 0;
    top_quotes_ = 0;
    eval_nesting_ = 0;
    depth_ = 0;
}

void SvInterpreter::run() {
    ReadStatus status = ReadStatus::form;
    while (status == ReadStatus::form) {
        Sexp form;
        try {
            // When this throws, status keeps the value form and the loop goes on with the next
            // form.
            status = read_form_status(form);
            if (status == ReadStatus::form) evaluate(form.get(), program_value_);
        } catch (const TooDeepNesting& e) {
            abandon_form(e.what());
        } catch (const HeapExhausted& e) {
            // Frees the form first, so that the message and the skipping have some heap to work
            // with.
            form.clear();
            abandon_form(e.what());
#if defined(CORVANE_FUZZ)
        } catch (const FuzzBudgetSpent&) {
            return;
#endif
        }
    }
    // A stray ')' ends the run and what follows is not read. A failed list has already written its
    // message.
    if (status == ReadStatus::close) message("unexpected )");
}

} // namespace sievescan
