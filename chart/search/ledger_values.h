#pragma once
// A value of a ledger's sequence counts only where the position lies in its range and is valid.
#include <ledra/sequence.h>

namespace chart {

inline bool HasValueAt(const ledra::RealSequence* s, int pos) {
    return s && pos >= 0 && s->is_inbound(pos) && s->is_valid(pos);
}

} // namespace chart
