#pragma once

#include <iosfwd>

#include "sexp/sexp_body.h"

namespace sievescan {

// Throws TooDeepNesting when value holds lists nested more than max_nesting deep; writes nothing.
// Shared parts of a value are measured once, so this is linear in the number of distinct cells.
void check_printable(SexpRef value);

// Writes the printed form of value (NIL for a null value) on one line. Checks the nesting first, so a
// value too deep to print throws before anything is written. Elements are written only while the
// stream has not failed.
std::ostream& print_value(std::ostream& out, SexpRef value);

} // namespace sievescan
