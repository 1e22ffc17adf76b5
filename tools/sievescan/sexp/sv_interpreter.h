#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sexp/binding_stack.h"
#include "sexp/function_table.h"
#include "sexp/sexp_body.h"

namespace sievescan {

// The interpreter of the condition language: reads a program one top-level form at a time, evaluates
// each form right after reading it, and writes every problem as "<line>: <text>" on the message
// stream, counting it as an error. PRINT and PPRINT write to the output stream.
class SvInterpreter {
public:
    SvInterpreter(std::istream& input, std::ostream& messages, std::ostream& output,
                  std::optional<std::string> source_name = std::nullopt);
    virtual ~SvInterpreter();

    SvInterpreter(const SvInterpreter&) = delete;
    SvInterpreter& operator=(const SvInterpreter&) = delete;

    // Functions. A name defined or registered once keeps its first record; both hide a builtin.
    void register_function(std::string name, bool evaluate_arguments, NativeHandler handler);
    void define_function(SexpRef name_symbol, bool evaluate_arguments, SexpRef lambda);
    const FunctionRecord* lookup_function(std::string_view name) const;

    // A constant symbol owned by the interpreter (like *BASE-STOCK*): it outlives every binding, also
    // those released while the interpreter is torn down after the classes built on it.
    ConstantSymbol* make_constant_symbol(std::string name);

    // Variables, dynamically scoped.
    void push_frame();
    void pop_frame();
    void bind_variable(SexpRef name_symbol, SexpRef value);
    // The newest binding of the name (which may be NIL); nullopt when the name is unbound.
    std::optional<SexpRef> lookup_variable(std::string_view name) const;

    // Evaluates form into result: 0, or -1 after an error, leaving result as it was.
    int evaluate(SexpRef form, Sexp& result);
    // Reads and evaluates every top-level form. A form that nests too deeply or runs out of heap is
    // reported and abandoned, and reading goes on after it.
    void run();
    // The value of the last top-level form evaluated successfully.
    const Sexp& program_value() const { return program_value_; }

    // Reads one form into target: 0, or -1 at the end of the input, at a ')' that closes nothing, or
    // after a reading error.
    int read_form(Sexp& target);

    // Messages: the prefix ("<source>:" when a source name is set, then "<line>: "), counting one error.
    std::ostream& message_prefix();
    std::ostream& warning_prefix();
    // The prefix, text and a line feed.
    void message(std::string_view text);
    // The prefix, before, the printed value, after and a line feed. A value too deep to print throws
    // TooDeepNesting before anything is written.
    void message(std::string_view before, SexpRef value, std::string_view after);

    std::ostream& output() { return output_; }
    int line() const { return line_; }
    int depth() const { return depth_; }
    int error_count() const { return error_count_; }

private:
    enum class Token { end, atom, quote, string, open, close };
    enum class ReadStatus { form, end, close, failed };

    int evaluate_list(SexpRef form, Sexp& result);
    int apply_lambda(SexpRef lambda, SexpRef arguments, Sexp& result);
    int bind_parameters(SexpRef parameters, SexpRef arguments);

    Token read_token();
    ReadStatus read_form_status(Sexp& target);
    ReadStatus read_list(Sexp& target);
    std::string read_atom_text();
    void read_atom(Sexp& target);
    bool read_string_text(std::string& text);
    void enter_read_nesting();
    // After a form was abandoned while it was read: consumes the rest of it, so that reading goes on
    // with the next top-level form.
    void skip_rest_of_form();
    void abandon_form(std::string_view reason);

    std::istream& input_;
    std::ostream& messages_;
    std::ostream& output_;
    std::optional<std::string> source_name_;
    int line_ = 1;
    int depth_ = 0;
    int error_count_ = 0;

    int read_nesting_ = 0; // lists and quotes being read
    int top_quotes_ = 0;   // quotes at depth 0 whose operand is being read
    int eval_nesting_ = 0; // lists being evaluated
    std::uint64_t steps_ = 0;

    // Declared before everything that may refer to them, so they are destroyed last.
    std::vector<std::unique_ptr<ConstantSymbol>> constants_;
    FunctionTable functions_;
    BindingStack bindings_;
    Sexp program_value_;
};

// Every byte from 'a' to 'z' becomes the capital letter, whatever byte precedes it.
void upcase(std::string& text);

// Reads text as a number of the language ([+-]digits[.digits][E[+-]digits], also ".5" and "5.") in any
// locale; false when the text is no number. Too large a magnitude gives an infinity, too small 0.
bool parse_number(std::string_view text, double& value);

} // namespace sievescan
