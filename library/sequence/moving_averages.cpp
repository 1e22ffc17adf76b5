#include <ledra/moving_averages.h>

#include "dense_windows.h"
#include "indicator_nodes.h"
#include "wide_kernels.h"

#include <ledra/flag_scans.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

using detail::computed;

namespace {

// Where x delayed by n valid values starts: after its n-th valid value, after its last one when
// it has no more, at its begin when it has none. Momentum and rate of change compare x with that
// delayed copy (delayed_values).
int delayed_begin(const RealSequence& x, int n)
{
    int count = 0;
    int last = -1;
    for (int i = x.begin(); i < x.end(); ++i) {
        if (!x.is_valid(i)) continue;
        last = i;
        if (++count == n) return i + 1;
    }
    return count == 0 ? x.begin() : last + 1;
}

// For each valid position i of x from `from` on (from lies after x's n-th valid value), the pair
// (i, j) with j the n-th valid position before i. Where the n positions before i are all valid, j
// is i - n: all([from, end)) takes every position as such a pair at once (a whole stretch runs as
// one vector loop). Only the first n positions after a missing day reach further back. Where the
// n days before that gap were all valid, each of them reaches back by the same n + gap length:
// shifted(s, n, offset) sets positions s to s + n - 1 as pairs (i, i - offset) at once, and may
// set past the next gap whatever that gap's own stretch then sets again (an invalid position's
// value is never read; its flag must stay set). Elsewhere pair(i, j) sets position by position
// until a position's n days before are all valid again.
template <class All, class Shifted, class Pair>
void delayed_pairs(const RealSequence& x, int n, int from, All all, Shifted shifted, Pair pair)
{
    const int to = x.end();
    const std::uint8_t* invalid = x.invalid_flags();
    all(from, to);
    const int scan = std::max(x.begin(), from - n);
    int run = scan; // valid from here to the gap in hand, as far as the scan knows
    int done = scan; // positions before this are set
    detail::for_each_valid_after_invalid(invalid, scan, to, [&](int s) {
        if (s < done) return;
        int gap = s - 1;
        while (gap > scan && invalid[gap - 1] != 0)
            --gap;
        if (gap - n >= run && s + n <= to) {
            shifted(s, n, n + s - gap);
            run = s;
            return;
        }
        // Before from, gaps after this one still count: the last of them up to from.
        int i = std::max(s, from);
        int last_missing = s - 1;
        for (int k = s; k < i; ++k)
            if (invalid[k] != 0) last_missing = k;
        while (i < to && invalid[i] != 0)
            last_missing = i++;
        if (i < to && last_missing >= i - n) {
            int j = i;
            for (int counted = 0; counted < n;)
                counted += invalid[--j] == 0;
            for (;;) {
                pair(i, j);
                ++i;
                while (i < to && invalid[i] != 0)
                    last_missing = i++;
                if (i >= to || last_missing < i - n) break;
                ++j;
                while (invalid[j] != 0)
                    ++j;
            }
        }
        run = last_missing + 1;
        done = i;
    });
}

// Delays up to this many valid values take delayed_short.
constexpr int short_delay = 16;

// For n <= short_delay, the same pairs with the reach of each position after a gap kept in a
// small table. all([from, end)) first takes every position as a pair (i, i - n). Each stretch of
// valid positions then keeps, for its first n positions s + t, how far each reaches back
// (reach[t], as though the stretch had no end); the next stretch, after a gap of L days that
// follows R valid ones, reaches back by reach[t + R] + L (reach[t] is n from t = n on).
// near(s, count, reach) sets the first days of each stretch again, or shifted(s, count, offset)
// when they all reach back alike; past the next gap they set what that gap's own stretch then
// sets again (an invalid position's value is never read).
template <class All, class Shifted, class Near>
void delayed_short(const RealSequence& x, int n, int from, All all, Shifted shifted, Near near)
{
    const int to = x.end();
    const std::uint8_t* invalid = x.invalid_flags();
    all(from, to);
    int table[2][2 * short_delay];
    int* reach = table[0];
    int* next = table[1];
    for (int t = n; t < 2 * n; ++t)
        reach[t] = next[t] = n;
    // The stretch from `from` on, as though it had no gap: position from + t reaches the
    // (n - t)-th valid position before from.
    for (int t = n - 1, j = from; t >= 0; --t) {
        do
            --j;
        while (invalid[j] != 0);
        reach[t] = from + t - j;
    }
    near(from, std::min(n, to - from), reach);
    int run = from;            // where the stretch of `reach` starts
    int uniform = 0;           // when not 0, what every reach[t] for t < n is
    int last_valid = from - 1; // the last valid position of the blocks before, from - 1 at first
    std::uint64_t before_valid = 1;
    for (int b = from; b < to; b += 64) {
        const int width = std::min(64, to - b);
        std::uint64_t valid = 0;
        if (width == 64)
            for (int k = 0; k < 4; ++k)
                valid |= static_cast<std::uint64_t>(detail::valid_mask16(invalid + b + 16 * k)) << 16 * k;
        else
            for (int k = 0; k < width; ++k)
                valid |= static_cast<std::uint64_t>(invalid[b + k] == 0) << k;
        for (std::uint64_t starts = valid & ~((valid << 1) | before_valid); starts != 0; starts &= starts - 1) {
            const int bit = __builtin_ctzll(starts);
            const std::uint64_t below = valid & ((std::uint64_t{1} << bit) - 1);
            const int gap = below != 0 ? b + 64 - __builtin_clzll(below) : last_valid + 1;
            const int days = b + bit - gap;
            const int count = std::min(n, to - (b + bit));
            if (gap - run >= n) {
                // After n valid days all first n days reach back alike.
                uniform = n + days;
                run = b + bit;
                shifted(run, count, uniform);
                continue;
            }
            if (uniform != 0) {
                for (int t = 0; t < n; ++t)
                    reach[t] = uniform;
                uniform = 0;
            }
            const int shift = gap - run;
            for (int t = 0; t < n; ++t)
                next[t] = reach[t + shift] + days;
            std::swap(reach, next);
            run = b + bit;
            near(run, count, reach);
        }
        if (valid != 0) last_valid = b + 63 - __builtin_clzll(valid);
        before_valid = valid >> (width - 1) & 1;
    }
}

// Whether a day is missing from n days before `from` on.
bool has_gaps(const RealSequence& x, int n, int from)
{
    return detail::first_invalid(x.invalid_flags(), from - n, x.end()) != x.end();
}

// The earlier values of x from `from` on: at each valid position i, values[i - back] is the n-th
// valid value of x before i (at other positions some value of x). Without a gap from n days
// before `from` on, those are x's own values n positions back ({x, n}); otherwise
// delayed_values sets them in earlier.
struct Delayed {
    const float* values;
    int back;
};

Delayed delayed_values(const RealSequence& x, int n, int from, float* earlier)
{
    const float* v = x.dptr(0);
    const auto all = [v, earlier, n](int i, int to) {
        std::memcpy(earlier + i, v + i - n, static_cast<std::size_t>(to - i) * sizeof(float));
    };
    const auto shifted = [v, earlier](int i, int count, int offset) {
#if defined(__SSE2__)
        // Four at a time, the last four overlapping the ones before.
        if (count >= 4) {
            for (int k = i; k + 4 < i + count; k += 4)
                _mm_storeu_ps(earlier + k, _mm_loadu_ps(v + k - offset));
            _mm_storeu_ps(earlier + i + count - 4, _mm_loadu_ps(v + i + count - 4 - offset));
            return;
        }
#endif
        for (int k = i; k < i + count; ++k)
            earlier[k] = v[k - offset];
    };
    if (n <= short_delay)
        delayed_short(x, n, from, all, shifted, [v, earlier](int s, int count, const int* reach) {
            for (int t = 0; t < count; ++t)
                earlier[s + t] = v[s + t - reach[t]];
        });
    else
        delayed_pairs(x, n, from, all, shifted, [v, earlier](int i, int j) { earlier[i] = v[j]; });
    return {earlier, 0};
}

// The flags of the delayed comparisons: x's own over its whole range.
void copy_flags(std::uint8_t* to, const RealSequence& x)
{
    if (x.begin() < x.end()) std::memcpy(to + x.begin(), x.invalid_flags() + x.begin(), x.end() - x.begin());
}

} // namespace

// MovingSum and its variants

MovingSum::MovingSum(RealSequence& x, int n) : MovingFIFO(x, n) {}

// Each class of the family walks its window with the running sum in a local variable, so the
// loop keeps it in a register and needs no call per position; the hooks below serve callers of
// the engine's own walk.
namespace {

using detail::kept_if;

// What a value adds to the sum. The conditional ones add 0 rather than skip: a sum of such values
// is never -0, so adding +0 leaves it as it is.
constexpr detail::KeepValue keep_all{};
constexpr auto keep_positive = [](float v) { return kept_if(v > 0, v); };
constexpr auto keep_negative = [](float v) { return kept_if(v < 0, v); };

} // namespace

// The valid values are put side by side and the windows summed over that dense array. With sums
// that are exact (sums_exactly), a window's sum is the same however it is formed, and the windows
// are summed several at a time; other values are summed in the walk's own order (each entering
// value added, then the leaving one taken out). Either way the sums, and so the results, are the
// very ones the day-by-day walk gives. keep: what a value adds to the sum; a window's value is its
// sum as a float divided by divisor.
template <class Keep> int MovingSum::slide_sum(Keep keep, float divisor)
{
    const int n = length();
    if (n < 1) return -1;
    double sum = 0;
    const int from = input_.begin(), to = input_.end();
    begin_ = from;
    end_ = to;
    exp_ = input_.exp();
    copy_invalid_flags(input_);
    const float* x = input_.dptr(0);
    const std::uint8_t* invalid = input_.invalid_flags();
    detail::DenseWindows& w = detail::dense_windows();
    double* const sums = w.sums;
    // The valid values side by side: the input itself when no day is missing and every value
    // counts as it is.
    const bool gap_free = detail::first_invalid(invalid, from, to) == to;
    constexpr bool every_value = std::is_same_v<Keep, std::decay_t<decltype(keep_all)>>;
    const float* dense = w.values;
    int count = 0;
    bool exact = false;
    if (gap_free && every_value) {
        dense = x + from;
        count = to - from;
        exact = detail::sums_exactly(dense, count);
    } else if (every_value) {
        count = detail::gather_exactly(x, invalid, from, to, w.values, exact);
    } else {
        count = detail::gather_all_valid(x, invalid, from, to, w.values);
        for (int k = 0; k < count; ++k)
            w.values[k] = keep(w.values[k]);
        exact = detail::sums_exactly(dense, count);
    }
    if (count < n) {
        // As the walk leaves it: the range begins after the last value taken.
        for (int k = 0; k < count; ++k)
            sum += dense[k];
        if (n > 1 && count > 0) begin_ = detail::last_valid_position(invalid, from, to) + 1;
        sum_ = sum;
        return -1;
    }
    // The k-th window goes to the day of the k-th valid value: in place when no day is missing.
    // Exact sums are taken as they are formed, several at a time.
    float* const windows = gap_free ? values_ + from + n - 1 : w.variances;
    double last_sum = 0;
    if (exact) {
        last_sum = detail::exact_windows_taken(dense, count, n, divisor, windows);
    } else {
        detail::walked_window_sums(dense, count, n, sums);
        detail::take_windows(sums + n - 1, count - (n - 1), divisor, windows);
        last_sum = sums[count - 1];
    }
    if (gap_free) {
        begin_ = from + n - 1;
    } else {
        // The range begins after the (n - 1)-th valid value; the n-th takes the first window.
        const int first = detail::nth_valid_position(invalid, from, n);
        begin_ = n > 1 ? detail::nth_valid_position(invalid, from, n - 1) + 1 : from;
        detail::scatter_to_valid(windows, invalid, first, to, values_);
    }
    sum_ = last_sum - dense[count - n];
    if (end_ - begin_ <= 0) return -1;
    return end_ - begin_;
}

int MovingSum::set_node(int, int)
{
    return slide_sum(keep_all, 1.0f);
}

void MovingSum::push(float value)
{
    sum_ += keep_all(value);
}

bool MovingSum::get_elem(float& out)
{
    out = static_cast<float>(sum_);
    return true;
}

void MovingSum::pop(float value)
{
    sum_ -= keep_all(value);
}

MovingPositiveSum::MovingPositiveSum(RealSequence& x, int n) : MovingSum(x, n) {}

int MovingPositiveSum::set_node(int, int)
{
    return slide_sum(keep_positive, 1.0f);
}

void MovingPositiveSum::push(float value)
{
    sum_ += keep_positive(value);
}

void MovingPositiveSum::pop(float value)
{
    sum_ -= keep_positive(value);
}

MovingNegativeSum::MovingNegativeSum(RealSequence& x, int n) : MovingSum(x, n) {}

int MovingNegativeSum::set_node(int, int)
{
    return slide_sum(keep_negative, 1.0f);
}

void MovingNegativeSum::push(float value)
{
    sum_ += keep_negative(value);
}

void MovingNegativeSum::pop(float value)
{
    sum_ -= keep_negative(value);
}

MovingAverage::MovingAverage(RealSequence& x, int n) : MovingSum(x, n) {}

// The division by the length is made as each sum is taken, with the same float operands as a
// division of the whole sum series afterwards.
int MovingAverage::set_node(int, int)
{
    return slide_sum(keep_all, static_cast<float>(length()));
}

namespace {

#if defined(__SSE2__)
// p[0] and p[1] as doubles; p need only be a float's alignment.
inline __m128d pair_as_doubles(const float* p)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
#endif

// sums[k] = v[0] + ... + v[k - 1] for k from 0 to count, each exact (sums_exactly), so formed in
// any order: four at a time from the one before them, the running sum waiting on one addition per
// four rather than per value. None is -0: they start from +0.
void exact_sums_from_first(const float* v, int count, double* sums)
{
    sums[0] = 0;
    double sum = 0;
    int k = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    __m128d running = zero;
    for (; k + 4 <= count; k += 4) {
        const __m128d a = pair_as_doubles(v + k), b = pair_as_doubles(v + k + 2);
        const __m128d a_sums = _mm_add_pd(a, _mm_unpacklo_pd(zero, a));
        const __m128d b_sums = _mm_add_pd(_mm_add_pd(b, _mm_unpacklo_pd(zero, b)), _mm_unpackhi_pd(a_sums, a_sums));
        _mm_storeu_pd(sums + k + 1, _mm_add_pd(running, a_sums));
        _mm_storeu_pd(sums + k + 3, _mm_add_pd(running, b_sums));
        running = _mm_add_pd(running, _mm_unpackhi_pd(b_sums, b_sums));
    }
    sum = _mm_cvtsd_f64(running);
#endif
    for (; k < count; ++k)
        sums[k + 1] = sum += v[k];
}

// out[k] = the sum of window k (sums[k + n] - sums[k], exact where the sums are) as a float divided
// by divisor, for the count - n + 1 windows: the windows exact_windows_taken takes, of the same sums.
void windows_of_sums(const double* sums, int count, int n, float divisor, float* out)
{
    const int windows = count - n + 1;
    int k = 0;
#if defined(__SSE2__)
    const __m128 d = _mm_set1_ps(divisor);
    for (; k + 4 <= windows; k += 4) {
        const __m128d low = _mm_sub_pd(_mm_loadu_pd(sums + k + n), _mm_loadu_pd(sums + k));
        const __m128d high = _mm_sub_pd(_mm_loadu_pd(sums + k + n + 2), _mm_loadu_pd(sums + k + 2));
        _mm_storeu_ps(out + k, _mm_div_ps(_mm_movelh_ps(_mm_cvtpd_ps(low), _mm_cvtpd_ps(high)), d));
    }
#endif
    for (; k < windows; ++k)
        out[k] = static_cast<float>(sums[k + n] - sums[k]) / divisor;
}

} // namespace

void MovingAverage::set_side_by_side(std::span<MovingAverage* const> nodes, int begin, int end)
{
    // Every input first: the lengths below hold the thread's scratch, and nothing may compute then.
    std::vector<MovingAverage*> computing;
    computing.reserve(nodes.size());
    for (MovingAverage* node : nodes)
        if (node->inputs_computed(begin, end)) computing.push_back(node);
    std::vector<MovingAverage*> group;
    for (std::size_t i = 0; i < computing.size(); ++i) {
        if (!computing[i]) continue;
        const RealSequence* input = &computing[i]->input_;
        group.clear();
        for (std::size_t j = i; j < computing.size(); ++j) {
            if (!computing[j] || &computing[j]->input_ != input) continue;
            // One that is also another's input was computed as that one's input.
            if (!computing[j]->is_filled()) group.push_back(computing[j]);
            computing[j] = nullptr;
        }
        set_lengths(group);
    }
}

MovingAverageSums::MovingAverageSums()
    : own_values_(new float[detail::DenseWindows::Stride]), own_sums_(new double[detail::DenseWindows::Stride]),
      values_(own_values_.get()), sums_(own_sums_.get())
{
}

MovingAverageSums::MovingAverageSums(float* values, double* sums) : values_(values), sums_(sums) {}

MovingAverageSums::~MovingAverageSums() = default;

bool MovingAverage::sums_of(const RealSequence& x, MovingAverageSums& s)
{
    const int from = x.begin(), to = x.end();
    if (from >= to) return false;
    const std::uint8_t* invalid = x.invalid_flags();
    bool exact = false;
    s.input_ = &x;
    s.gap_free_ = detail::first_invalid(invalid, from, to) == to;
    if (s.gap_free_) {
        s.dense_ = x.dptr(from);
        s.count_ = to - from;
        exact = detail::sums_exactly(s.dense_, s.count_);
    } else {
        s.dense_ = s.values_;
        s.count_ = detail::gather_exactly(x.dptr(0), invalid, from, to, s.values_, exact);
    }
    if (!exact) return false;
    exact_sums_from_first(s.dense_, s.count_, s.sums_);
    return true;
}

// As slide_sum over the shared sums: the same range, flags, values and running sum.
void MovingAverage::take_sums(const MovingAverageSums& s)
{
    const int n = length();
    if (n < 1) {
        keep_result(-1);
        return;
    }
    const RealSequence& x = *s.input_;
    const int from = x.begin(), to = x.end();
    const std::uint8_t* invalid = x.invalid_flags();
    const double* const sums = s.sums_;
    const int count = s.count_;
    begin_ = from;
    end_ = to;
    exp_ = x.exp();
    copy_invalid_flags(x);
    if (count < n) {
        if (n > 1 && count > 0) begin_ = detail::last_valid_position(invalid, from, to) + 1;
        sum_ = sums[count];
        keep_result(-1);
        return;
    }
    float* const windows = s.gap_free_ ? values_ + from + n - 1 : detail::dense_windows().variances;
    windows_of_sums(sums, count, n, static_cast<float>(n), windows);
    if (s.gap_free_) {
        begin_ = from + n - 1;
    } else {
        const int first = detail::nth_valid_position(invalid, from, n);
        begin_ = n > 1 ? detail::nth_valid_position(invalid, from, n - 1) + 1 : from;
        detail::scatter_to_valid(windows, invalid, first, to, values_);
    }
    sum_ = (sums[count] - sums[count - n]) - s.dense_[count - n];
    keep_result(end_ - begin_ <= 0 ? -1 : end_ - begin_);
}

void MovingAverage::set_lengths(std::span<MovingAverage* const> nodes)
{
    if (nodes.empty()) return;
    detail::DenseWindows& w = detail::dense_windows();
    MovingAverageSums sums(w.values, w.sums);
    if (nodes.size() < 2 || !sums_of(nodes.front()->input_, sums)) {
        // One length, or sums that depend on their order: each its own walk.
        for (MovingAverage* node : nodes)
            node->keep_result(node->set_node(0, 0));
        return;
    }
    for (MovingAverage* node : nodes)
        node->take_sums(sums);
}

bool MovingAverage::form_sums(int begin, int end, MovingAverageSums& sums)
{
    return inputs_computed(begin, end) && sums_of(input_, sums);
}

void MovingAverage::take_twin(const MovingAverage& twin, int result)
{
    copy(twin);
    sum_ = twin.sum_;
    keep_result(result);
}

// ExpMovingAverage

ExpMovingAverage::ExpMovingAverage(RealSequence& x, int n) : x_(x), n_(n)
{
    depends_on(x, detail::lag_days(3LL * n));
}

// The seed: the plain average of the first n valid values, the range's first value, on the day of
// the n-th; the flags up to that day copied (all of them when it fails).
bool ExpMovingAverage::seed(double& average, int& day)
{
    begin_ = x_.begin();
    end_ = x_.end();
    exp_ = x_.exp();
    const float* const x = x_.dptr(0);
    const std::uint8_t* const invalid = x_.invalid_flags();
    double ema = 0;
    int taken = 0;
    int i = begin_;
    for (; i < end_; ++i) {
        invalid_[i] = invalid[i];
        if (invalid[i] != 0) continue;
        ema += x[i];
        if (++taken == n_) break;
    }
    // Failing, every flag has been copied: the walk above went to the end, or stopped on the last day.
    if (taken < n_ || i == end_ - 1) return false;
    begin_ = i;
    ema /= n_;
    values_[i] = static_cast<float>(ema);
    average = ema;
    day = i;
    return true;
}

int ExpMovingAverage::set_node(int, int)
{
    if (n_ < 1) return -1;
    double seeded = 0;
    int day = 0;
    if (!seed(seeded, day)) return -1;
    // In locals of their own, which the walk keeps in registers.
    double ema = seeded;
    const int to = end_;
    const float* const x = x_.dptr(0);
    const std::uint8_t* const invalid = x_.invalid_flags();
    const double alpha = 2.0 / (n_ + 1);
    int i = day + 1;
    // A stretch of valid days at a time, four days a step whose four averages become floats in
    // one conversion: a conversion of its own per day would compete with the chain of dependent
    // steps for the processor's units (the steps and the floats are the same, so are the results).
    // The flags are copied on the way, and a stretch is looked for 64 days at most ahead: the
    // walk is one chain of dependent steps, beside which these cost nothing, where a copy or a
    // scan of their own would come before the first step.
    while (i < to) {
        for (; i < to && invalid[i] != 0; ++i)
            invalid_[i] = invalid[i];
        const int stretch_end = detail::first_invalid(invalid, i, std::min(to, i + 64));
        for (; i + 4 <= stretch_end; i += 4) {
            std::memset(invalid_ + i, 0, 4);
            const double a0 = ema += alpha * (x[i] - ema);
            const double a1 = ema += alpha * (x[i + 1] - ema);
            const double a2 = ema += alpha * (x[i + 2] - ema);
            const double a3 = ema += alpha * (x[i + 3] - ema);
#if defined(__SSE2__)
            const __m128 low = _mm_cvtpd_ps(_mm_set_pd(a1, a0)), high = _mm_cvtpd_ps(_mm_set_pd(a3, a2));
            _mm_storeu_ps(values_ + i, _mm_movelh_ps(low, high));
#else
            values_[i] = static_cast<float>(a0);
            values_[i + 1] = static_cast<float>(a1);
            values_[i + 2] = static_cast<float>(a2);
            values_[i + 3] = static_cast<float>(a3);
#endif
        }
        for (; i < stretch_end; ++i) {
            invalid_[i] = 0;
            ema += alpha * (x[i] - ema);
            values_[i] = static_cast<float>(ema);
        }
    }
    return 0;
}

int ExpMovingAverage::set_param(int index, float value)
{
    if (index != 2) return RealSequence::set_param(index, value);
    return set_int_param(n_, value);
}

void ExpMovingAverage::set_side_by_side(std::span<ExpMovingAverage* const> nodes, int begin, int end)
{
    std::vector<detail::lanes::ExpAverageWalk> walks;
    std::vector<ExpMovingAverage*> walking;
    walks.reserve(nodes.size());
    walking.reserve(nodes.size());
    for (ExpMovingAverage* node : nodes) {
        if (!node->inputs_computed(begin, end)) continue;
        double average = 0;
        int day = 0;
        if (node->n_ < 1 || !node->seed(average, day)) {
            node->keep_result(-1);
            continue;
        }
        // The walk leaves the flags to this copy.
        const RealSequence& x = node->x_;
        const int first = day + 1, to = node->end_;
        std::memcpy(node->invalid_ + first, x.invalid_flags() + first, static_cast<std::size_t>(to - first));
        walks.push_back({x.dptr(0), x.invalid_flags(), first, to, average, 2.0 / (node->n_ + 1), node->values_});
        walking.push_back(node);
    }
    detail::lanes::exp_average_walks(walks.data(), static_cast<int>(walks.size()));
    for (ExpMovingAverage* node : walking)
        node->keep_result(0);
}

void ExpMovingAverage::take_twin(const ExpMovingAverage& twin, int result)
{
    copy(twin);
    keep_result(result);
}

// Momentum and RateOfChange

Momentum::Momentum(RealSequence& x, int n) : x_(x), n_(n)
{
    depends_on(x, n);
}

// Fails as the delayed copy would: when it is empty or starts at or after the requested end.
int Momentum::set_node(int, int end)
{
    if (n_ < 1) return -1;
    const int from = delayed_begin(x_, n_);
    if (from >= x_.end() || from >= end) return -1;
    begin_ = from;
    end_ = x_.end();
    exp_ = x_.exp();
    const float* x = x_.dptr(0);
    float* out = values_;
    const int n = n_, to = x_.end();
    if (detail::wide_kernels() && n <= detail::wide::longest_delay) {
        // One walk in the wide registers, with or without missing days.
        copy_flags(invalid_, x_);
        detail::wide::momentum(x, x_.invalid_flags(), x_.begin(), from, to, n, out);
        return 0;
    }
    const bool gaps = has_gaps(x_, n, from);
    if (gaps && detail::lane_kernels()) {
        // The valid values packed and compared side by side: no walk over the gaps.
        detail::lanes::momentum(x, x_.invalid_flags(), x_.begin(), from, to, detail::dense_windows().values, out,
                                invalid_);
        return 0;
    }
    copy_flags(invalid_, x_);
    const auto [values, back] = gaps ? delayed_values(x_, n, from, out) : Delayed{x, n};
    const float* earlier = values + (from - back); // of position from + k at k
    int i = from;
#if defined(__SSE2__)
    for (; i + 8 <= to; i += 8) {
        _mm_storeu_ps(out + i, _mm_sub_ps(_mm_loadu_ps(x + i), _mm_loadu_ps(earlier + (i - from))));
        _mm_storeu_ps(out + i + 4, _mm_sub_ps(_mm_loadu_ps(x + i + 4), _mm_loadu_ps(earlier + (i - from) + 4)));
    }
#endif
    for (; i < to; ++i)
        out[i] = x[i] - earlier[i - from];
    return 0;
}

int Momentum::set_param(int index, float value)
{
    if (index != 2) return RealSequence::set_param(index, value);
    return set_int_param(n_, value);
}

RateOfChange::RateOfChange(RealSequence& x, int n) : x_(x), n_(n)
{
    depends_on(x, n);
}

// As Momentum; an earlier value of 0 leaves the position invalid.
int RateOfChange::set_node(int, int end)
{
    if (n_ < 1) return -1;
    const int from = delayed_begin(x_, n_);
    if (from >= x_.end() || from >= end) return -1;
    begin_ = from;
    end_ = x_.end();
    exp_ = x_.exp();
    const float* x = x_.dptr(0);
    float* out = values_;
    std::uint8_t* flags = invalid_;
    const int n = n_, to = x_.end();
    if (detail::wide_kernels() && n <= detail::wide::longest_delay) {
        // One walk in the wide registers, with or without missing days.
        copy_flags(invalid_, x_);
        detail::wide::rate_of_change(x, x_.invalid_flags(), x_.begin(), from, to, n, out, flags);
        return 0;
    }
    const bool gaps = has_gaps(x_, n, from);
    if (gaps && detail::lane_kernels()) {
        // The valid values packed and compared side by side: no walk over the gaps.
        detail::lanes::rate_of_change(x, x_.invalid_flags(), x_.begin(), from, to, detail::dense_windows().values,
                                      out, flags);
        return 0;
    }
    copy_flags(invalid_, x_);
    const auto [values, back] = gaps ? delayed_values(x_, n, from, out) : Delayed{x, n};
    const float* earlier = values + (from - back); // of position from + k at k
    // Each position against its earlier value; invalid where that value is 0.
    int i = from;
#if defined(__SSE2__)
    const __m128 zero = _mm_setzero_ps();
    for (; i + 16 <= to; i += 16) {
        __m128i zeros[2];
        for (int h = 0; h < 2; ++h) {
            const __m128 a = _mm_loadu_ps(earlier + (i - from) + 8 * h), b = _mm_loadu_ps(earlier + (i - from) + 8 * h + 4);
            _mm_storeu_ps(out + i + 8 * h, _mm_div_ps(_mm_loadu_ps(x + i + 8 * h), a));
            _mm_storeu_ps(out + i + 8 * h + 4, _mm_div_ps(_mm_loadu_ps(x + i + 8 * h + 4), b));
            zeros[h] = _mm_packs_epi32(_mm_castps_si128(_mm_cmpeq_ps(a, zero)), _mm_castps_si128(_mm_cmpeq_ps(b, zero)));
        }
        const __m128i zero_bytes = _mm_and_si128(_mm_packs_epi16(zeros[0], zeros[1]), _mm_set1_epi8(1));
        __m128i* f = reinterpret_cast<__m128i*>(flags + i);
        _mm_storeu_si128(f, _mm_or_si128(_mm_loadu_si128(f), zero_bytes));
    }
#endif
    for (; i < to; ++i) {
        if (earlier[i - from] == 0.0f) flags[i] = 1;
        out[i] = x[i] / earlier[i - from];
    }
    return 0;
}

int RateOfChange::set_param(int index, float value)
{
    if (index != 2) return PercentageSequence::set_param(index, value);
    return set_int_param(n_, value);
}

// Envelope

Envelope::Envelope(RealSequence& x, int n, float k) : x_(x), n_(n), k_(k)
{
    depends_on(x, n - 1);
}

int Envelope::set_node(int begin, int end)
{
    if (n_ < 1) return -1;
    auto ma = computed<MovingAverage>(begin, end, x_, n_);
    if (!ma) return -1;
    copy(*ma);
    *this *= k_;
    return 0;
}

// Divergence

Divergence::Divergence(RealSequence& x, RealSequence& ref) : x_(x), ref_(ref)
{
    depends_on(x, 0);
    depends_on(ref, 0);
}

int Divergence::set_node(int, int)
{
    copy(x_);
    *this -= ref_;
    // A reference of 0 has no ratio: the division marks the position invalid.
    *this /= ref_;
    exp_ = ref_.exp();
    return begin_ < end_ ? 0 : -1;
}

// HeikinAshiOpen

HeikinAshiOpen::HeikinAshiOpen(RealSequence& a, RealSequence& b) : a_(a), b_(b)
{
    depends_on(a, 5);
    depends_on(b, 0);
}

int HeikinAshiOpen::set_node(int, int)
{
    begin_ = a_.begin();
    end_ = a_.end();
    exp_ = a_.exp();
    copy_invalid_flags(a_);
    float h = 0;
    float p = 0;
    for (int i = begin_; i < end_; ++i) {
        if (!a_.is_valid(i)) continue;
        if (h == 0) {
            invalid_[i] = 1;
            h = b_.get(i);
        } else {
            h = (h + p) * 0.5f;
            values_[i] = h;
        }
        p = a_.get(i);
    }
    return 0;
}

} // namespace ledra
