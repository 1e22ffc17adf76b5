#include <ledra/day_changes.h>

namespace ledra {

RealChanges::RealChanges(RealSequence& x) : LastNIterator(x) {}

float RealChanges::elem(float const* const window)
{
    return window[0] - window[1];
}

RealChangeRatios::RealChangeRatios(RealSequence& x) : LastNIterator(x) {}

int RealChangeRatios::set_node(int begin, int end)
{
    int r = LastNIterator::set_node(begin, end);
    if (r < 0) return r;
    // A ratio against 0, or one at or below 0 (a zero or negative price), has no logarithm: mark
    // those positions rather than store a value the logarithms and sums downstream would take for
    // data. elem gives 0 for a ratio against 0.
    for (int i = begin_; i < end_; ++i) {
        if (invalid_[i] == 0 && !(values_[i] > 0)) invalid_[i] = 1;
    }
    return r;
}

float RealChangeRatios::elem(float const* const window)
{
    return window[1] == 0 ? 0.0f : window[0] / window[1];
}

} // namespace ledra
