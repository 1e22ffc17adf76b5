/*
 * Turns the program text into forms for the interpreter. read_token finds what comes next and
 * counts lines; read_form_status then reads an atom, a string, a quoted form or, through
 * read_list, a list, calling itself for the parts. Atoms are put in capitals and become a fixed
 * symbol, a number or a name. depth_, read_nesting_ and top_quotes_ record how far a form has been
 * entered, and when reading is broken off by an exception, skip_rest_of_form uses them to find the
 * form's end.
 */
#include <charconv>
#include <istream>
#include <limits>
#include <string>

#include "sexp/nesting_limit.h"
#include "sexp/sv_interpreter.h"

namespace sievescan {

namespace {

// ASCII white space only: bytes of 0x80 and above belong to double-byte text.
bool is_white(int c) {
    // Spelled out because isspace depends on the locale and might take a byte of a double-byte
    // character for white space.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The sign of the decimal exponent of text's first significant digit, counting the exponent part:
// tells an overflowing number from an underflowing one.
bool magnitude_is_large(std::string_view text) {
    // The text must have passed parse_number's syntax check: it isn't empty, and at least one
    // digit follows an E.
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    long long order = 0;
    bool found = false;
    long long integer_digits = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        if (!found && text[i] != '0') {
            found = true;
            // Starts from minus the digits before this one, and the total is added after the loop:
            // for "250" that is 0 + 3 - 1 = 2, for "007" it is -2 + 3 - 1 = 0.
            order = -integer_digits;
        }
        ++integer_digits;
    }
    if (found) order += integer_digits - 1;
    if (i < text.size() && text[i] == '.') {
        ++i;
        // The first place after the point counts as -1, so "0.001" gives -3.
        for (long long position = -1; i < text.size() && is_digit(text[i]); ++i, --position) {
            if (!found && text[i] != '0') {
                found = true;
                order = position;
            }
        }
    }
    if (i < text.size() && text[i] == 'E') {
        ++i;
        bool negative = false;
        if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
        long long exponent = 0;
        for (; i < text.size(); ++i) {
            // Stops growing at ten digits at most, so an exponent of any length can't overflow.
            // The remaining digits are still consumed.
            if (exponent < 1000000000) exponent = exponent * 10 + (text[i] - '0');
        }
        order += negative ? -exponent : exponent;
    }
    // "1E400" gives 0 + 400 and is large; "0.001E-400" gives -3 - 400 = -403 and is small.
    return order >= 0;
}

} // namespace

void upcase(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
}

bool parse_number(std::string_view text, double& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < n && is_digit(text[i]); ++i)
        ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        for (; i < n && is_digit(text[i]); ++i)
            ++digits;
    }
    // A lone "+", "-" or "." has no digit and is no number, which lets "+" and "-" be read as
    // function names. It also makes text[0] below valid, as empty text ends here.
    if (digits == 0) return false;
    // Only the capital letter is accepted; read_atom calls upcase first, so "1e5" in a program is
    // a number too.
    if (i < n && text[i] == 'E') {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        for (; i < n && is_digit(text[i]); ++i)
            ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    // Anything left over makes the whole text a name, as in "1+". The check also keeps out words
    // such as INF and NAN, which from_chars would accept.
    if (i != n) return false;

    // from_chars takes no leading '+'.
    const bool negative = text[0] == '-';
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double parsed = 0;
    auto [end, error] = std::from_chars(first, text.data() + n, parsed);
    // from_chars reports too large and too small alike and leaves parsed unchanged, so the text
    // itself has to decide. The sign is kept, also for a zero.
    if (error == std::errc::result_out_of_range) {
        const double magnitude = magnitude_is_large(text) ? std::numeric_limits<double>::infinity() : 0.0;
        value = negative ? -magnitude : magnitude;
        return true;
    }
    if (error != std::errc{} || end != text.data() + n) return false;
    value = parsed;
    return true;
}

SvInterpreter::Token SvInterpreter::read_token() {
    if (!input_) return Token::end;
    bool comment = false;
    for (;;) {
        const int c = input_.get();
        if (c == std::char_traits<char>::eof()) return Token::end;
        // Line feeds are counted here and in read_string_text. read_atom_text puts back the one
        // that ends an atom, so none is counted twice.
        if (c == '\n') {
            ++line_;
            comment = false;
            continue;
        }
        if (comment || is_white(c)) continue;
        switch (c) {
        case ';':
            comment = true;
            continue;
        case '"':
            return Token::string;
        case '\'':
            return Token::quote;
        case '(':
            return Token::open;
        case ')':
            return Token::close;
        default:
            // The byte belongs to the atom, and read_atom_text reads it again.
            input_.unget();
            return Token::atom;
        }
    }
}

std::string SvInterpreter::read_atom_text() {
    std::string text;
    for (;;) {
        const int c = input_.get();
        if (c == std::char_traits<char>::eof()) break;
        // Only white space, ')' or the end of input closes an atom, so "A(B" and "A;B" are one
        // atom each. The ')' is put back for the list around it.
        if (is_white(c) || c == ')') {
            input_.unget();
            break;
        }
        text.push_back(static_cast<char>(c));
    }
    return text;
}

void SvInterpreter::read_atom(Sexp& target) {
    std::string text = read_atom_text();
    upcase(text);
    if (text == "NIL") {
        // NIL is the null reference, not a symbol. T, LAMBDA and QUOTE become shared objects,
        // which lets other code recognize them by comparing pointers.
        target.clear();
    } else if (text == "T") {
        target = symbol_t();
    } else if (text == "LAMBDA") {
        target = symbol_lambda();
    } else if (text == "QUOTE") {
        target = symbol_quote();
    } else if (double value; parse_number(text, value)) {
        target = make_number(value);
    } else {
        target = make_symbol(std::move(text));
    }
}

bool SvInterpreter::read_string_text(std::string& text) {
    for (;;) {
        const int c = input_.get();
        if (c == std::char_traits<char>::eof()) return false;
        // There is no escape character: the next quotation mark ends the string, and line feeds
        // before it are part of the text.
        if (c == '"') return true;
        if (c == '\n') ++line_;
        text.push_back(static_cast<char>(c));
    }
}

void SvInterpreter::enter_read_nesting() {
    // Throws before counting. The counts of the levels already entered stay up until abandon_form
    // resets them.
    if (read_nesting_ >= max_nesting) throw TooDeepNesting{};
    ++read_nesting_;
}

int SvInterpreter::read_form(Sexp& target) {
    return read_form_status(target) == ReadStatus::form ? 0 : -1;
}

SvInterpreter::ReadStatus SvInterpreter::read_form_status(Sexp& target) {
    switch (read_token()) {
    case Token::atom:
        read_atom(target);
        return ReadStatus::form;
    case Token::quote: {
        // Counted before the nesting check, so that a form abandoned here is skipped to its end.
        const bool at_top = depth_ == 0;
        if (at_top) ++top_quotes_;
        enter_read_nesting();
        Sexp operand;
        const ReadStatus status = read_form_status(operand);
        // Once an operand at depth 0 is read, the text of every quote around it is complete too.
        if (at_top) top_quotes_ = 0;
        --read_nesting_;
        if (status != ReadStatus::form) return status;
        // A quoted NIL is read as plain NIL, which evaluates to the same value without a QUOTE
        // form.
        if (!operand) {
            target.clear();
        } else {
            Sexp rest = make_cons(operand.get(), nullptr);
            target = make_cons(symbol_quote(), rest.get());
        }
        return ReadStatus::form;
    }
    case Token::string: {
        std::string text;
        if (read_string_text(text)) {
            target = make_string(std::move(text));
        } else {
            // The string counts as a form that is NIL. Inside a list the next read then meets the
            // end of input, and the list fails.
            message("interminating string");
            target.clear();
        }
        return ReadStatus::form;
    }
    case Token::open:
        return read_list(target);
    case Token::close:
        return ReadStatus::close;
    case Token::end:
        break;
    }
    return ReadStatus::end;
}

SvInterpreter::ReadStatus SvInterpreter::read_list(Sexp& target) {
    // Counted before the nesting check: if that throws, this '(' has been consumed and its ')'
    // must still be skipped.
    ++depth_;
    enter_read_nesting();
    Sexp head;
    List* tail = nullptr;
    for (;;) {
        Sexp element;
        const ReadStatus status = read_form_status(element);
        if (status == ReadStatus::form) {
            // A cell that starts with LAMBDA gets the type LambdaExp, as DEFUN makes it, so that a
            // lambda can stand as the head of a form.
            Sexp cell = element.get() == symbol_lambda() ? make_sexp<LambdaExp>(0, element.get(), nullptr)
                                                         : make_cons(element.get(), nullptr);
            if (tail)
                tail->set_cdr(cell.get());
            else
                head = cell;
            // A plain pointer for appending without walking the list; the chain from head has to
            // keep the cell alive.
            tail = static_cast<List*>(cell.get());
            continue;
        }
        // A list still open when the input ends is reported once, by the innermost list, and the whole
        // top-level form fails: a truncated program must not run in part.
        if (status == ReadStatus::end) message("unexpected end of file in depth " + std::to_string(depth_));
        --depth_;
        --read_nesting_;
        if (status != ReadStatus::close) return ReadStatus::failed;
        // For "()" head is still empty, so an empty list is NIL.
        target = head;
        return ReadStatus::form;
    }
}

void SvInterpreter::skip_rest_of_form() {
    // Nothing is skipped if the form was read completely and failed while being evaluated. With
    // depth_ 2 and "C) D) E" left, the second ')' brings the depth to 0 and E is the next form.
    bool incomplete = depth_ > 0 || top_quotes_ > 0;
    while (incomplete) {
        switch (read_token()) {
        case Token::end:
            return;
        case Token::quote:
            break;
        case Token::atom:
            read_atom_text();
            // At depth 0 only quotes were open, and this atom is their operand, so the form ends
            // here.
            incomplete = depth_ > 0;
            break;
        case Token::string: {
            std::string text;
            if (!read_string_text(text)) return;
            incomplete = depth_ > 0;
            break;
        }
        case Token::open:
            ++depth_;
            break;
        case Token::close:
            if (depth_ == 0) {
                // Closes nothing of this form: leave it for the top level to report.
                input_.unget();
                return;
            }
            --depth_;
            incomplete = depth_ > 0;
            break;
        }
    }
}

} // namespace sievescan
