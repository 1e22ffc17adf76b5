/*
 * Maps names to records that keep a user function's symbol and lambda alive through counted
 * handles, with the fixed builtins as fallback.
 */
#include "sexp/function_table.h"

#include "sexp/builtins.h"

namespace sievescan {

void FunctionTable::register_function(std::string name, bool evaluate_arguments, NativeHandler handler) {
    FunctionRecord record;
    record.name = name;
    record.evaluate_arguments = evaluate_arguments;
    record.handler = std::move(handler);
    // The key takes the name by move, so the record was given its own copy above.
    functions_.try_emplace(std::move(name), std::move(record));
}

void FunctionTable::define_function(SexpRef name_symbol, bool evaluate_arguments, SexpRef lambda) {
    const std::string& name = symbol_name(name_symbol);
    // Looks only in the table, so a user function may take a builtin's name and then hides it.
    if (functions_.count(name)) return;
    FunctionRecord record;
    record.name = name;
    record.evaluate_arguments = evaluate_arguments;
    record.name_symbol = name_symbol;
    record.lambda = lambda;
    functions_.emplace(name, std::move(record));
}

const FunctionRecord* FunctionTable::lookup_function(std::string_view name) const {
    auto found = functions_.find(name);
    if (found != functions_.end()) return &found->second;
    return find_builtin(name);
}

} // namespace sievescan
