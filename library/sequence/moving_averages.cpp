#include <ledra/moving_averages.h>

#include "indicator_nodes.h"

#include <ledra/flag_scans.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

using detail::computed;

namespace {

// Where x delayed by n valid values starts: after its n-th valid value, after its last one when
// it has no more, at its begin when it has none. Momentum and rate of change compare x with that
// delayed copy; they read the earlier value in place instead of building the copy.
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
// one vector loop); pair(i, j) then sets each position after a missing day, whose j lies further
// back.
template <class All, class Pair> void delayed_pairs(const RealSequence& x, int n, int from, All all, Pair pair)
{
    const int to = x.end();
    const std::uint8_t* invalid = x.invalid_flags();
    all(from, to);
    int i = from;
    for (int g = detail::first_invalid(invalid, std::max(x.begin(), from - n), to); g < to; g = detail::first_invalid(invalid, i, to)) {
        i = std::max(g + 1, from);
        int last_missing = g;
        while (i < to && invalid[i] != 0) last_missing = i++;
        if (i >= to) break;
        if (last_missing < i - n) continue;
        int j = i;
        for (int counted = 0; counted < n;) counted += invalid[--j] == 0;
        for (;;) {
            pair(i, j);
            ++i;
            while (i < to && invalid[i] != 0) last_missing = i++;
            if (i >= to || last_missing < i - n) break;
            ++j;
            while (invalid[j] != 0) ++j;
        }
    }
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

// Each its own type, so every walk is built with its hooks inlined. The conditional ones add 0
// rather than skip: a sum of such values is never -0, so adding +0 leaves it as it is.
constexpr auto add_all = [](double& sum, float v) { sum += v; };
constexpr auto remove_all = [](double& sum, float v) { sum -= v; };
constexpr auto add_positive = [](double& sum, float v) { sum += kept_if(v > 0, v); };
constexpr auto remove_positive = [](double& sum, float v) { sum -= kept_if(v > 0, v); };
constexpr auto add_negative = [](double& sum, float v) { sum += kept_if(v < 0, v); };
constexpr auto remove_negative = [](double& sum, float v) { sum -= kept_if(v < 0, v); };
constexpr auto take_sum = [](double sum, float& out) {
    out = static_cast<float>(sum);
    return true;
};

} // namespace

template <class Add, class Remove, class Take> int MovingSum::slide_sum(Add add, Remove remove, Take take)
{
    if (length() < 1) return -1;
    double sum = 0;
    const int r = slide([&sum, add](float v) { add(sum, v); }, [&sum, take](float& out) { return take(sum, out); },
                        [&sum, remove](float v) { remove(sum, v); });
    sum_ = sum;
    return r;
}

int MovingSum::set_node(int, int)
{
    return slide_sum(add_all, remove_all, take_sum);
}

void MovingSum::push(float value)
{
    add_all(sum_, value);
}

bool MovingSum::get_elem(float& out)
{
    return take_sum(sum_, out);
}

void MovingSum::pop(float value)
{
    remove_all(sum_, value);
}

MovingPositiveSum::MovingPositiveSum(RealSequence& x, int n) : MovingSum(x, n) {}

int MovingPositiveSum::set_node(int, int)
{
    return slide_sum(add_positive, remove_positive, take_sum);
}

void MovingPositiveSum::push(float value)
{
    add_positive(sum_, value);
}

void MovingPositiveSum::pop(float value)
{
    remove_positive(sum_, value);
}

MovingNegativeSum::MovingNegativeSum(RealSequence& x, int n) : MovingSum(x, n) {}

int MovingNegativeSum::set_node(int, int)
{
    return slide_sum(add_negative, remove_negative, take_sum);
}

void MovingNegativeSum::push(float value)
{
    add_negative(sum_, value);
}

void MovingNegativeSum::pop(float value)
{
    remove_negative(sum_, value);
}

MovingAverage::MovingAverage(RealSequence& x, int n) : MovingSum(x, n) {}

// The division by the length is made as each sum is taken, with the same float operands as a
// division of the whole sum series afterwards.
int MovingAverage::set_node(int, int)
{
    const float n = static_cast<float>(length());
    return slide_sum(add_all, remove_all, [n](double sum, float& out) {
        out = static_cast<float>(sum) / n;
        return true;
    });
}

// ExpMovingAverage

ExpMovingAverage::ExpMovingAverage(RealSequence& x, int n) : x_(x), n_(n)
{
    depends_on(x, detail::lag_days(3LL * n));
}

int ExpMovingAverage::set_node(int, int)
{
    if (n_ < 1) return -1;
    begin_ = x_.begin();
    end_ = x_.end();
    exp_ = x_.exp();
    copy_invalid_flags(x_);

    double ema = 0;
    int taken = 0;
    int i = begin_;
    for (; i < end_; ++i) {
        if (!x_.is_valid(i)) continue;
        ema += x_.get(i);
        if (++taken == n_) break;
    }
    if (taken < n_ || i == end_ - 1) return -1;
    begin_ = i;
    ema /= n_;
    values_[i] = static_cast<float>(ema);

    const double alpha = 2.0 / (n_ + 1);
    for (++i; i < end_; ++i) {
        if (!x_.is_valid(i)) continue;
        ema += alpha * (x_.get(i) - ema);
        values_[i] = static_cast<float>(ema);
    }
    return 0;
}

int ExpMovingAverage::set_param(int index, float value)
{
    if (index != 2) return RealSequence::set_param(index, value);
    return set_int_param(n_, value);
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
    copy_flags(invalid_, x_);
    const float* x = x_.dptr(0);
    float* out = values_;
    const int n = n_;
    delayed_pairs(
        x_, n, from,
        [x, out, n](int i, int to) {
#if defined(__SSE2__)
            for (; i + 4 <= to; i += 4)
                _mm_storeu_ps(out + i, _mm_sub_ps(_mm_loadu_ps(x + i), _mm_loadu_ps(x + i - n)));
#endif
            for (; i < to; ++i) out[i] = x[i] - x[i - n];
        },
        [x, out](int i, int j) { out[i] = x[i] - x[j]; });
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
    copy_flags(invalid_, x_);
    const float* x = x_.dptr(0);
    const std::uint8_t* missing = x_.invalid_flags();
    float* out = values_;
    std::uint8_t* flags = invalid_;
    const int n = n_;
    delayed_pairs(
        x_, n, from,
        [x, missing, out, flags, n](int i, int to) {
#if defined(__SSE2__)
            const __m128 zero = _mm_setzero_ps();
            for (; i + 4 <= to; i += 4) {
                const __m128 earlier = _mm_loadu_ps(x + i - n);
                _mm_storeu_ps(out + i, _mm_div_ps(_mm_loadu_ps(x + i), earlier));
                const int zeros = _mm_movemask_ps(_mm_cmpeq_ps(earlier, zero));
                for (int k = 0; zeros != 0 && k < 4; ++k)
                    if (zeros >> k & 1) flags[i + k] = 1;
            }
#endif
            for (; i < to; ++i) {
                if (x[i - n] == 0.0f)
                    flags[i] = 1;
                else
                    out[i] = x[i] / x[i - n];
            }
        },
        [x, missing, out, flags](int i, int j) {
            flags[i] = missing[i] != 0 || x[j] == 0.0f ? 1 : 0;
            if (flags[i] == 0) out[i] = x[i] / x[j];
        });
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
