#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "sexp/sexp_body.h"

namespace sievescan {

class SvInterpreter;

// A native function: (result, argument list, interpreter) -> status, 0 or -1 after an error. It sets
// result only when it succeeds. It may throw HeapExhausted or TooDeepNesting (the interpreter abandons
// the form), so it must release what it holds through handles.
using NativeHandler = std::function<int(Sexp& result, const Sexp& arguments, SvInterpreter& interpreter)>;

struct FunctionRecord {
    std::string name;
    bool evaluate_arguments = true;
    Sexp name_symbol;      // user functions only
    Sexp lambda;           // user functions only
    NativeHandler handler; // empty for user functions
};

// User functions and registered native functions by name, in front of the fixed builtins.
class FunctionTable {
public:
    // Both keep the first record of a name: a later definition changes nothing.
    void register_function(std::string name, bool evaluate_arguments, NativeHandler handler);
    void define_function(SexpRef name_symbol, bool evaluate_arguments, SexpRef lambda);
    // The table first, then the builtins; none gives nullptr. Records stay where they are until clear.
    const FunctionRecord* lookup_function(std::string_view name) const;
    void clear() { functions_.clear(); }

private:
    std::map<std::string, FunctionRecord, std::less<>> functions_;
};

} // namespace sievescan
