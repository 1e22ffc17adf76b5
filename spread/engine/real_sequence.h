#pragma once
// The program's series are double sequences: closes, spreads and their averages keep the prices'
// double values. The library's sequence template gives them storage, text forms and statistics.
#include <ledra/sequence.h>

#include <ostream>

namespace corspr {

using RealSequence = ledra::Sequence<double>;

// One line per position of [begin, end): the position right-aligned in four columns, a blank, the
// sequence's own text for the value.
std::ostream& operator<<(std::ostream& os, const RealSequence& sequence);

} // namespace corspr
