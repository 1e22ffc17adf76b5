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
    // A ratio against 0 has no value: mark those positions rather than store an infinity that
    // the logarithms and sums downstream would take for data.
    bool first = true;
    float previous = 0;
    for (int i = input_.begin(); i < end_; ++i) {
        if (!input_.is_valid(i)) continue;
        if (!first && previous == 0) invalid_[i] = 1;
        first = false;
        previous = input_.get(i);
    }
    return r;
}

float RealChangeRatios::elem(float const* const window)
{
    return window[1] == 0 ? 0.0f : window[0] / window[1];
}

} // namespace ledra
