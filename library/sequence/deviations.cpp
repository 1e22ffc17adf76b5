#include <ledra/deviations.h>

#include "dense_windows.h"
#include "indicator_nodes.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

using detail::computed;

// MovingStandardDeviation

namespace {

#if defined(__SSE2__)
// p[0] and p[1] as doubles; p need only be a float's alignment.
inline __m128d two_as_doubles(const float* p)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
#endif

// The deviation of each window of the valid values v (side by side), from the (n - 1)-th on, as
// a variance: the sums of the values' distances from a value of the window, and of their squares,
// move with the window, four windows at a time; every 64 windows they start afresh from a value of
// the window then, so they stay small against the values (prices at index levels have most of
// their digits in common) and no rounding piles up. A window whose values are all equal has
// variance 0 exactly. scratch holds 4 * (count + 16) doubles.
void window_variances(const float* v, int count, int n, float* variance, double* scratch)
{
    constexpr int Block = 64;
    const double per_value = 1.0 / n, per_degree = 1.0 / (n - 1);
    // Pairs side by side, so that one vector holds both: each value's distance from the anchor and
    // its square; each window's sums of the two.
    double* const dq = scratch;
    double* const s = scratch + 2 * (count + 16);
    for (int first = n - 1; first < count; first += Block) {
        const int last = first + Block < count ? first + Block : count;
        const double anchor = v[first];
        int j = first - n + 1;
#if defined(__SSE2__)
        const __m128d anchors = _mm_set1_pd(anchor);
        for (; j + 2 <= last; j += 2) {
            const __m128d distance = _mm_sub_pd(two_as_doubles(v + j), anchors);
            const __m128d square = _mm_mul_pd(distance, distance);
            _mm_storeu_pd(dq + 2 * j, _mm_unpacklo_pd(distance, square));
            _mm_storeu_pd(dq + 2 * j + 2, _mm_unpackhi_pd(distance, square));
        }
#endif
        for (; j < last; ++j) {
            dq[2 * j] = v[j] - anchor;
            dq[2 * j + 1] = dq[2 * j] * dq[2 * j];
        }
        double a = 0, b = 0;
        for (j = first - n + 1; j <= first; ++j) {
            a += dq[2 * j];
            b += dq[2 * j + 1];
        }
        s[2 * first] = a;
        s[2 * first + 1] = b;
        int k = first + 1;
#if defined(__SSE2__)
        __m128d run = _mm_set_pd(b, a); // low: sum of distances, high: sum of squares
        for (; k + 2 <= last; k += 2) {
            const __m128d e0 = _mm_sub_pd(_mm_loadu_pd(dq + 2 * k), _mm_loadu_pd(dq + 2 * (k - n)));
            const __m128d e1 = _mm_sub_pd(_mm_loadu_pd(dq + 2 * k + 2), _mm_loadu_pd(dq + 2 * (k + 1 - n)));
            _mm_storeu_pd(s + 2 * k, _mm_add_pd(run, e0));
            run = _mm_add_pd(run, _mm_add_pd(e0, e1));
            _mm_storeu_pd(s + 2 * k + 2, run);
        }
        a = _mm_cvtsd_f64(run);
        b = _mm_cvtsd_f64(_mm_unpackhi_pd(run, run));
#endif
        for (; k < last; ++k) {
            a += dq[2 * k] - dq[2 * (k - n)];
            b += dq[2 * k + 1] - dq[2 * (k - n) + 1];
            s[2 * k] = a;
            s[2 * k + 1] = b;
        }
        k = first;
#if defined(__SSE2__)
        const __m128d value_share = _mm_set1_pd(per_value), degree_share = _mm_set1_pd(per_degree);
        for (; k + 2 <= last; k += 2) {
            const __m128d p0 = _mm_loadu_pd(s + 2 * k), p1 = _mm_loadu_pd(s + 2 * k + 2);
            const __m128d a2 = _mm_unpacklo_pd(p0, p1), b2 = _mm_unpackhi_pd(p0, p1);
            const __m128d spread = _mm_mul_pd(_mm_sub_pd(b2, _mm_mul_pd(_mm_mul_pd(a2, a2), value_share)), degree_share);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(variance + k), _mm_castps_si128(_mm_cvtpd_ps(spread)));
        }
#endif
        for (; k < last; ++k) {
            const double spread = (s[2 * k + 1] - s[2 * k] * s[2 * k] * per_value) * per_degree;
            variance[k] = static_cast<float>(spread);
        }
    }
    // A window without a change from one value to the next is constant: the last change before
    // it lies at or before its first value. Prices change nearly every day, so four days that all
    // change are passed over at once.
    int last_change = 0;
    int k = 1;
#if defined(__SSE2__)
    for (; k + 4 <= count; k += 4) {
        if (_mm_movemask_ps(_mm_cmpneq_ps(_mm_loadu_ps(v + k), _mm_loadu_ps(v + k - 1))) != 0xF) break;
        last_change = k + 3;
    }
#endif
    for (; k < count; ++k) {
        if (v[k] != v[k - 1]) last_change = k;
        if (k >= n - 1 && last_change <= k - n + 1) variance[k] = 0.0f;
    }
}

// The deviation of the window, or with a band factor the Bollinger band: the moving average
// (the double sum divided as a float by the length) plus factor times the deviation.
class WindowDeviation final : public MovingFIFO<float, RealSequence, RealSequence> {
public:
    WindowDeviation(RealSequence& x, int n) : MovingFIFO(x, n) {}
    WindowDeviation(RealSequence& x, int n, float factor) : MovingFIFO(x, n), band_(true), factor_(factor) {}

    int set_node(int, int) override;

protected:
    // The engine's own walk is never used: set_node works over the valid values side by side.
    void push(float) override {}
    void pop(float) override {}
    bool get_elem(float& out) override
    {
        out = 0;
        return false;
    }

private:
    bool band_ = false;
    float factor_ = 0;
};

int WindowDeviation::set_node(int, int)
{
    const int n = length();
    const int from = input_.begin(), to = input_.end();
    begin_ = from;
    end_ = to;
    exp_ = input_.exp();
    copy_invalid_flags(input_);
    const std::uint8_t* invalid = input_.invalid_flags();
    detail::DenseWindows& w = detail::dense_windows();
    double* const sums = w.sums;
    float* const variance = w.variances;
    // The valid values side by side: the input itself when no day is missing.
    int count = 0;
    const float* const v = detail::valid_values(input_, w.values, count);
    if (count < n) {
        // As the walk leaves it: the range begins after the last value taken.
        if (count > 0) begin_ = detail::last_valid_position(invalid, from, to) + 1;
        return -1;
    }
    window_variances(v, count, n, variance, w.more);
    if (band_) {
        detail::window_sums(v, count, n, sums);
    }
    const float length = static_cast<float>(n), k = factor_;
    const bool band = band_;
    begin_ = detail::nth_valid_position(invalid, from, n - 1) + 1;
    float* const out = values_;
    // The square root in single precision: within a unit of the last place of the double root
    // rounded to a float. Four at a time along a stretch of valid days.
    const float* var = variance + n - 1;
    const double* sum = sums + n - 1;
    detail::to_valid_days(
        invalid, detail::nth_valid_position(invalid, from, n), to, [=](int first, int windows, int i) {
            const float* x = var + first;
            const double* total = sum + first;
            float* o = out + i;
            const float* const end = x + windows;
#if defined(__SSE2__)
            const __m128 zero = _mm_setzero_ps();
            for (; x + 4 <= end; x += 4, total += 4, o += 4) {
                const __m128 xs = _mm_loadu_ps(x);
                const __m128 deviation = _mm_and_ps(_mm_cmpgt_ps(xs, zero), _mm_sqrt_ps(_mm_max_ps(xs, zero)));
                if (!band) {
                    _mm_storeu_ps(o, deviation);
                    continue;
                }
                const __m128 lo = _mm_cvtpd_ps(_mm_loadu_pd(total));
                const __m128 hi = _mm_cvtpd_ps(_mm_loadu_pd(total + 2));
                const __m128 average = _mm_div_ps(_mm_movelh_ps(lo, hi), _mm_set1_ps(length));
                _mm_storeu_ps(o, _mm_add_ps(average, _mm_mul_ps(deviation, _mm_set1_ps(k))));
            }
#endif
            for (; x < end; ++x, ++total, ++o) {
                const float deviation = *x > 0 ? std::sqrt(*x) : 0.0f;
                *o = band ? static_cast<float>(*total) / length + deviation * k : deviation;
            }
        });
    return end_ - begin_ > 0 ? end_ - begin_ : -1;
}

} // namespace

MovingStandardDeviation::MovingStandardDeviation(RealSequence& x, int n) : x_(x), n_(n)
{
    depends_on(x, n - 1);
}

int MovingStandardDeviation::set_node(int begin, int end)
{
    if (n_ < 2) return -1;
    auto deviation = computed<WindowDeviation>(begin, end, x_, n_);
    if (!deviation) return -1;
    copy(*deviation);
    return begin_ < end_ ? 0 : -1;
}

// BollingerBand

BollingerBand::BollingerBand(RealSequence& x, int n, float k) : x_(x), n_(n), k_(k)
{
    depends_on(x, n - 1);
}

int BollingerBand::set_node(int begin, int end)
{
    if (n_ < 2) return -1;
    auto band = computed<WindowDeviation>(begin, end, x_, n_, k_);
    if (!band) return -1;
    copy(*band);
    return begin_ < end_ ? 0 : -1;
}

int BollingerBand::set_param(int index, float value)
{
    if (index == 2) {
        return set_int_param(n_, value);
    }
    if (index == 3) {
        k_ = value;
        return 0;
    }
    return RealSequence::set_param(index, value);
}

// Volatility

Volatility::Volatility(RealChangeRatios& r, int n, int f) : MovingFIFO(r, n), f_(f) {}

int Volatility::set_node(int, int)
{
    if (length() < 2) return -1;
    sum_ = 0;
    squares_ = 0;
    return slide([this](float v) { Volatility::push(v); }, [this](float& out) { return Volatility::get_elem(out); },
                 [this](float v) { Volatility::pop(v); });
}

void Volatility::push(float value)
{
    const double a = std::log(static_cast<double>(value));
    sum_ += a;
    squares_ += a * a;
}

void Volatility::pop(float value)
{
    const double a = std::log(static_cast<double>(value));
    sum_ -= a;
    squares_ -= a * a;
}

bool Volatility::get_elem(float& out)
{
    const long double n = length();
    const long double s = sum_;
    const long double v = ((static_cast<long double>(squares_) * n - s * s) * f_ / n) / (n - 1);
    const float variance = static_cast<float>(v);
    // Steady ratios leave a rounding residue that may fall below 0; their volatility is 0.
    out = variance > 0 ? std::sqrt(variance) : 0.0f;
    return true;
}

} // namespace ledra
