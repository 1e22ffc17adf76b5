#include <ledra/moving_averages.h>

#include "indicator_nodes.h"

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

// Calls pair(i, j) for each valid position i of x with n valid values before it, j the n-th of
// them counting back.
template <class Pair> void delayed_pairs(const RealSequence& x, int n, Pair pair)
{
    int count = 0;
    int tail = x.begin() - 1;
    for (int i = x.begin(); i < x.end(); ++i) {
        if (!x.is_valid(i)) continue;
        if (++count <= n) continue;
        do {
            ++tail;
        } while (!x.is_valid(tail));
        pair(i, tail);
    }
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
    copy(x_);
    begin_ = from;
    delayed_pairs(x_, n_, [this](int i, int j) { values_[i] = x_.get(i) - x_.get(j); });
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
    copy(x_);
    begin_ = from;
    delayed_pairs(x_, n_, [this](int i, int j) {
        const float earlier = x_.get(j);
        if (earlier == 0.0f)
            invalid_[i] = 1;
        else
            values_[i] = x_.get(i) / earlier;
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
