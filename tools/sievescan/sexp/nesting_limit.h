#pragma once

#include <exception>

namespace sievescan {

// How deeply calls may nest while evaluating, and lists while reading or printing. Reading, printing and
// evaluating recurse once per level, so the limit keeps the stack (also of the sanitizer build) safe.
constexpr int max_nesting = 1000;

// Thrown past the limit; the interpreter catches it at the top level and abandons the form.
struct TooDeepNesting : std::exception {
    const char* what() const noexcept override { return "too deep nesting"; }
};

} // namespace sievescan
