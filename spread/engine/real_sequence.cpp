#include "engine/real_sequence.h"

#include <iomanip>

namespace corspr {

std::ostream& operator<<(std::ostream& os, const RealSequence& sequence) {
    for (int i = sequence.begin(); i < sequence.end(); ++i) {
        os << std::setw(4) << i << ' ';
        sequence.show(os, i) << '\n';
    }
    return os;
}

} // namespace corspr
