#include <ledra/day_changes.h>
#include <ledra/last2_iterator.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

RealChanges::RealChanges(RealSequence& x) : LastNIterator(x) {}

// A stretch of valid days four at a time; a day after missing ones from the last valid day.
int RealChanges::set_node(int, int)
{
    const int from = input_.begin(), to = input_.end();
    begin_ = from;
    end_ = to;
    exp_ = 0;
    copy_invalid_flags(input_);
    const float* x = input_.dptr(0);
    float* out = values_;
    begin_ = detail::walk_stretches(
        invalid_, from, to,
        [=](int i, int stretch_end) {
#if defined(__SSE2__)
            for (; i + 4 <= stretch_end; i += 4)
                _mm_storeu_ps(out + i, _mm_sub_ps(_mm_loadu_ps(x + i), _mm_loadu_ps(x + i - 1)));
#endif
            for (; i < stretch_end; ++i)
                out[i] = x[i] - x[i - 1];
        },
        [=](int i, int p) { out[i] = x[i] - x[p]; });
    return end_ - begin_ > 0 ? end_ - begin_ : -1;
}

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
