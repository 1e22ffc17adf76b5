#pragma once

#include <string_view>

#include "sexp/function_table.h"

namespace sievescan {

// The fixed builtins of the language, by name; nullptr when name is none of them.
const FunctionRecord* find_builtin(std::string_view name);

} // namespace sievescan
