#include <ledra/extremes.h>
#include <ledra/moving_averages.h>
#include <ledra/oscillators.h>
#include <ledra/sequence_operator.h>

#include "dense_windows.h"
#include "indicator_nodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ledra {

using detail::computed;

// The window classes walk with their running counts in locals, so the loop keeps them in
// registers; their hooks serve callers of the engine's own walk.
namespace {

inline void count_rise(int& rises, float d)
{
    if (d > 0) ++rises;
}
inline void uncount_rise(int& rises, float d)
{
    if (d > 0) --rises;
}
inline bool strength(const RiseFallSums& s, float& out)
{
    if (s.falls == 0) return false;
    out = s.rises / s.falls;
    return true;
}
inline bool strength_index(const RiseFallSums& s, float& out)
{
    const float total = s.rises + s.falls;
    if (total == 0) return false;
    out = s.rises / total;
    return true;
}

} // namespace

// A change goes whole to one sum and +0 to the other, chosen without a branch: prices rise and fall
// at random, and a branch per change would be mispredicted every other day. Neither sum is ever -0
// (both start at +0, and an exact cancellation gives +0), so the +0 leaves the other sum bit for
// bit as it is. A NaN goes to the falls, as it always has.
namespace {

// The processor's max(d, 0) is d above 0, else +0, and its min(0, d) +0 above 0, else d (a NaN
// too); elsewhere the choice is made on the bits.
inline float rise_in(float d)
{
#if defined(__SSE2__)
    return _mm_cvtss_f32(_mm_max_ss(_mm_set_ss(d), _mm_setzero_ps()));
#else
    return detail::kept_if(d > 0, d);
#endif
}
inline float fall_in(float d)
{
#if defined(__SSE2__)
    return _mm_cvtss_f32(_mm_min_ss(_mm_setzero_ps(), _mm_set_ss(d)));
#else
    return detail::kept_if(!(d > 0), d);
#endif
}

// The windows of strength_windows from the day `first` on over a series with missing days, its
// first k = n - 1 valid changes (in dense_windows().values) already in the sums r and f: the valid
// changes gathered side by side, walked as a gap-free series (a missing day would add and take away
// +0, which leaves the sums as they are), and the ratios put back to their days. False, with the
// sums as they were, when some window's divisor is 0 (flat prices): the walk over the days then
// marks those days itself.
template <bool Index>
bool dense_strength_windows(const RealSequence& x, int first, int k, int n, float& r, float& f, float* values,
                            std::uint8_t* flags)
{
    const int to = x.end();
    const std::uint8_t* const invalid = x.invalid_flags();
    detail::DenseWindows& w = detail::dense_windows();
    float* const taken = w.values;
    const int count = k + detail::gather_all_valid(x.dptr(0), invalid, first, to, taken + k);
    float* const ratios = w.variances;
    float rises = r, falls = f;
    bool zero = false;
    for (int j = k; j < count; ++j) {
        const float d = taken[j];
        rises += rise_in(d);
        falls -= fall_in(d);
        const float divisor = Index ? rises + falls : falls;
        ratios[j - k] = rises / divisor;
        zero |= divisor == 0;
        const float leaving = taken[j - n + 1];
        rises -= rise_in(leaving);
        falls += fall_in(leaving);
    }
    if (zero) return false;
    detail::scatter_to_valid(ratios, invalid, first, to, values);
    std::memcpy(flags + first, invalid + first, static_cast<std::size_t>(to - first));
    r = rises;
    f = falls;
    return true;
}

// The relative strength (Index false) or its index over the changes x, as the engine's walk gives
// it, in one pass over the days: each change split into its rise and fall, the window sums formed
// in the walk's very order (each change added, the window's value taken, the leaving change taken
// away) and each window's ratio written to its day: rises / (rises + falls) for the index, rises /
// falls for the plain strength, the day's flag set where that divisor is 0 (its value then left
// for no one to read). The valid changes are laid side by side as they are taken, the leaving one
// read back from there. A missing day adds and takes away +0, which leaves the sums as they are
// (neither is ever -0), and keeps its flag: no branch on the days, whose gaps come at random. The
// sums are the loop's one chain of dependent steps; the splits, ratios and stores run beside it.
// False, with nothing written, when fewer than n changes are valid.
template <bool Index>
bool strength_windows(const RealSequence& x, int n, float* values, std::uint8_t* flags, int& begin,
                      RiseFallSums& sums)
{
    const int from = x.begin(), to = x.end();
    const std::uint8_t* const invalid = x.invalid_flags();
    const float* const changes = x.dptr(0);
    float* const taken = detail::dense_windows().values;
    float r = 0, f = 0;
    int k = 0;
    int i = from;
    // The first n - 1 valid changes only fill the window.
    for (; i < to && k < n - 1; ++i) {
        if (invalid[i] != 0) continue;
        taken[k++] = changes[i];
        r += rise_in(changes[i]);
        f -= fall_in(changes[i]);
    }
    const int first = detail::first_valid(invalid, i, to);
    if (first >= to) return false;
    begin = n > 1 ? detail::nth_valid_position(invalid, from, n - 1) + 1 : from;
    // Without a missing day the same loop, less the choices the missing days need.
    const auto walk = [&](auto gaps) {
        for (i = first; i < to; ++i) {
            const bool valid = !gaps || invalid[i] == 0;
            const float d = gaps ? detail::kept_if(valid, changes[i]) : changes[i];
            taken[k] = d;
            r += rise_in(d);
            f -= fall_in(d);
            const float divisor = Index ? r + f : f;
            values[i] = r / divisor;
            flags[i] = static_cast<std::uint8_t>(!valid | (divisor == 0));
            const float leaving = gaps ? detail::kept_if(valid, taken[k - n + 1]) : taken[k - n + 1];
            r -= rise_in(leaving);
            f += fall_in(leaving);
            k += valid;
        }
    };
    if (detail::first_invalid(invalid, first, to) == to) {
        walk(std::false_type{});
    } else if (!dense_strength_windows<Index>(x, first, k, n, r, f, values, flags)) {
        walk(std::true_type{});
    }
    sums.rises = r;
    sums.falls = f;
    return true;
}

} // namespace

inline void RiseFallSums::push(float d)
{
    rises += rise_in(d);
    falls -= fall_in(d);
}

inline void RiseFallSums::pop(float d)
{
    rises -= rise_in(d);
    falls += fall_in(d);
}

// PsychologicalLine

PsychologicalLine::PsychologicalLine(RealChanges& d, int n) : MovingFIFO(d, n) {}

int PsychologicalLine::set_node(int, int)
{
    if (length() < 1) return -1;
    int rises = 0;
    const float n = static_cast<float>(length());
    const int r = slide([&rises](float d) { count_rise(rises, d); },
                        [&rises, n](float& out) {
                            out = static_cast<float>(rises) / n;
                            return true;
                        },
                        [&rises](float d) { uncount_rise(rises, d); });
    rises_ = rises;
    return r;
}

void PsychologicalLine::push(float d)
{
    count_rise(rises_, d);
}

bool PsychologicalLine::get_elem(float& out)
{
    out = static_cast<float>(rises_) / static_cast<float>(length());
    return true;
}

void PsychologicalLine::pop(float d)
{
    uncount_rise(rises_, d);
}

// RelativeStrength and RelativeStrengthIndex

RelativeStrength::RelativeStrength(RealChanges& d, int n) : MovingFIFO(d, n) {}

int RelativeStrength::set_node(int, int)
{
    if (length() < 1) return -1;
    begin_ = input_.begin();
    end_ = input_.end();
    exp_ = input_.exp();
    copy_invalid_flags(input_);
    if (strength_windows<false>(input_, length(), values_, invalid_, begin_, sums_)) return end_ - begin_;
    // Too few changes for a window: the walk leaves the range as it always has.
    RiseFallSums sums;
    const int r = slide([&sums](float d) { sums.push(d); }, [&sums](float& out) { return strength(sums, out); },
                        [&sums](float d) { sums.pop(d); });
    sums_ = sums;
    return r;
}

void RelativeStrength::push(float d)
{
    sums_.push(d);
}
void RelativeStrength::pop(float d)
{
    sums_.pop(d);
}
bool RelativeStrength::get_elem(float& out)
{
    return strength(sums_, out);
}

RelativeStrengthIndex::RelativeStrengthIndex(RealChanges& d, int n) : MovingFIFO(d, n) {}

int RelativeStrengthIndex::set_node(int, int)
{
    if (length() < 1) return -1;
    begin_ = input_.begin();
    end_ = input_.end();
    exp_ = input_.exp();
    copy_invalid_flags(input_);
    if (strength_windows<true>(input_, length(), values_, invalid_, begin_, sums_)) return end_ - begin_;
    // Too few changes for a window: the walk leaves the range as it always has.
    RiseFallSums sums;
    const int r = slide([&sums](float d) { sums.push(d); }, [&sums](float& out) { return strength_index(sums, out); },
                        [&sums](float d) { sums.pop(d); });
    sums_ = sums;
    return r;
}

void RelativeStrengthIndex::push(float d)
{
    sums_.push(d);
}
void RelativeStrengthIndex::pop(float d)
{
    sums_.pop(d);
}
bool RelativeStrengthIndex::get_elem(float& out)
{
    return strength_index(sums_, out);
}

// RankCorrelationIndex

RankCorrelationIndex::RankCorrelationIndex(RealSequence& x, int n) : MovingIterator(x, n)
{
    resize();
}

void RankCorrelationIndex::resize()
{
    // No window holds more than the series' positions, so no buffer needs more.
    const int n = length();
    const std::size_t size = n < 1 ? 0 : n < Size ? n : Size;
    values_window_.assign(size, 0.0f);
    ranks_.assign(size, 0.0f);
    norm_ = static_cast<float>(n) * (static_cast<float>(n) * static_cast<float>(n) - 1.0f);
}

int RankCorrelationIndex::set_param(int index, float value)
{
    int r = MovingIterator::set_param(index, value);
    if (r == 0) resize();
    return r;
}

int RankCorrelationIndex::set_node(int begin, int end)
{
    if (length() < 2 || length() > Size) return -1;
    return MovingIterator::set_node(begin, end);
}

void RankCorrelationIndex::first(float value)
{
    write_ = 0;
    values_window_[write_++] = value;
}

void RankCorrelationIndex::push(float value)
{
    values_window_[write_++] = value;
}

bool RankCorrelationIndex::get_elem(float& out)
{
    const int n = length();
    const float* v = values_window_.data();
    float ties = 0;
    float d = 0;
    for (int j = 0; j < n; ++j) {
        int above = 0;
        int equal = 0;
        for (int i = 0; i < n; ++i) {
            above += v[i] > v[j];
            equal += v[i] == v[j];
        }
        const int others = equal - 1;
        ranks_[j] = static_cast<float>(1 + above) + static_cast<float>(others) / 2.0f;
        if (others > 0) ties += static_cast<float>((others + 1) * (others + 1) - 1);
        const float diff = static_cast<float>(n - j) - ranks_[j];
        d += diff * diff;
    }
    const float b = static_cast<float>(1.0 - static_cast<double>(ties) / norm_);
    // Every value equal: no ranking exists.
    if (b == 0) return false;
    const double value =
        (1.0 - (static_cast<double>(ties) / 12.0 + d) * (6.0 / norm_)) / std::sqrt(static_cast<double>(b));
    out = static_cast<float>(value);
    return true;
}

// Stochastics and the percentage range

namespace {

// The lowest low and highest high over n, and their difference.
struct Extremes {
    detail::Inner<LocalMinimum> low;
    detail::Inner<LocalMaximum> high;

    bool compute(RealSequence& h, RealSequence& l, int n, int begin, int end)
    {
        low = computed<LocalMinimum>(begin, end, l, n);
        if (!low) return false;
        high = computed<LocalMaximum>(begin, end, h, n);
        return high != nullptr;
    }
    // For a series holding a copy of x (its values, flags and range given): (x - y) / (high - low)
    // in one pass, as -= y and /= (high - low) leave it. The range narrows to y, high and low; a
    // position is valid where all four are and the spread is not 0. False when the range is empty.
    bool divide_by_spread(float* values, std::uint8_t* invalid, int& begin, int& end, const RealSequence& y) const
    {
        begin = std::max({begin, y.begin(), high->begin(), low->begin()});
        end = std::min({end, y.end(), high->end(), low->end()});
        for (int i = begin; i < end; ++i) {
            if (invalid[i] != 0 || !y.is_valid(i) || !high->is_valid(i) || !low->is_valid(i)) {
                invalid[i] = 1;
                continue;
            }
            const float spread = high->get(i) - low->get(i);
            if (spread == 0) {
                invalid[i] = 1;
                continue;
            }
            values[i] = (values[i] - y.get(i)) / spread;
        }
        return begin < end;
    }
};

// Fast %D from the extremes in one go: the close's distance above the low and the spread, their
// window sums over m valid days (formed as the moving sums form them) and the first sum over the
// second, none where that is 0. The values, flags and range are those of the differences and the
// moving sums put together. The flags (from the first day of c and the extremes on) go to flags
// and the sums of the k-th window (from 0) to above[k] and spread[k]; the number of windows, or
// 0 (nothing written that counts) when the two differences would not share their range and days
// or have fewer than m of them.
struct FastDWindows {
    int from = 0, to = 0;
    const double* above = nullptr;
    const double* spread = nullptr;
};
int fast_d_windows(const RealSequence& c, const Extremes& e, int m, std::uint8_t* flags, FastDWindows& d)
{
    const RealSequence& low = *e.low;
    const RealSequence& high = *e.high;
    const int from = std::max(c.begin(), low.begin()), to = std::min(c.end(), low.end());
    if (from >= to || std::max(high.begin(), low.begin()) != from || std::min(high.end(), low.end()) != to)
        return 0;
    const std::uint8_t* fc = c.invalid_flags();
    const std::uint8_t* fl = low.invalid_flags();
    const std::uint8_t* fh = high.invalid_flags();
    int i = from;
#if defined(__SSE2__)
    for (; i + 16 <= to; i += 16) {
        const __m128i l16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fl + i));
        const __m128i above = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(fc + i)), l16);
        const __m128i spread = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(fh + i)), l16);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(above, spread)) != 0xFFFF) return 0;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(flags + i), above);
    }
#endif
    for (; i < to; ++i) {
        if ((fc[i] | fl[i]) != (fh[i] | fl[i])) return 0;
        flags[i] = static_cast<std::uint8_t>(fc[i] | fl[i]);
    }
    detail::DenseWindows& w = detail::dense_windows();
    float* const above = w.values;
    float* const spread = w.variances;
    const float* cv = c.dptr(0);
    const float* lv = low.dptr(0);
    const float* hv = high.dptr(0);
    // A stretch of valid days at a time, four days at a time: up to three more past the stretch
    // while the series have them, as the dense arrays have room for them.
    int count = 0;
    for (int k = detail::first_valid(flags, from, to); k < to;) {
        const int stretch_end = detail::first_invalid(flags, k, to);
        const int length = stretch_end - k;
        int j = 0;
#if defined(__SSE2__)
        const int whole = stretch_end + 3 <= RealSequence::Size ? length : length & ~3;
        for (; j < whole; j += 4) {
            const __m128 l4 = _mm_loadu_ps(lv + k + j);
            _mm_storeu_ps(above + count + j, _mm_sub_ps(_mm_loadu_ps(cv + k + j), l4));
            _mm_storeu_ps(spread + count + j, _mm_sub_ps(_mm_loadu_ps(hv + k + j), l4));
        }
#endif
        for (; j < length; ++j) {
            above[count + j] = cv[k + j] - lv[k + j];
            spread[count + j] = hv[k + j] - lv[k + j];
        }
        count += length;
        k = detail::first_valid(flags, stretch_end, to);
    }
    if (count < m) return 0;
    double* const above_sums = w.sums;
    double* const spread_sums = w.doubles(0);
    detail::window_sums(above, count, m, above_sums);
    detail::window_sums(spread, count, m, spread_sums);
    d = {from, to, above_sums + m - 1, spread_sums + m - 1};
    return count - m + 1;
}

// The lowest low and highest high over n of the valid days side by side, with no moving extremes
// written to days and gathered again, when the high, low and close share their range and days and
// the highs and lows are plain_extremes: window k (from 0) at lowest[k] and highest[k], beside
// the close of its last day at close[k]. The number of windows; 0 when that does not hold or
// there are fewer than at_least of them.
struct StochasticExtremes {
    const float* close;
    const float* highest;
    const float* lowest;
};
int stochastic_extremes(const RealSequence& h, const RealSequence& l, const RealSequence& c, int n, int at_least,
                        StochasticExtremes& x)
{
    if (n < 1 || n > RealSequence::Size) return 0;
    detail::DenseWindows& w = detail::dense_windows();
    const float* v[3];
    // The three series in floats(0) to floats(2), the spans in floats(3) and floats(4).
    const int count = detail::shared_valid_values(h, l, c, w.floats(0), v);
    if (count < 0LL + n + at_least - 1 || !detail::plain_extremes(v[0], count) || !detail::plain_extremes(v[1], count))
        return 0;
    float* const highest = w.floats(5);
    float* const lowest = w.floats(6);
    detail::window_extremes(v[0], count, n, -1, w.floats(3), w.floats(4), highest);
    detail::window_extremes(v[1], count, n, 1, w.floats(3), w.floats(4), lowest);
    x = {v[2] + n - 1, highest + n - 1, lowest + n - 1};
    return count - n + 1;
}

// The range of the moving extremes over n of c's days: it begins after the (n - 1)-th valid day.
int extremes_begin(const RealSequence& c, int n)
{
    return n > 1 ? detail::nth_valid_position(c.invalid_flags(), c.begin(), n - 1) + 1 : c.begin();
}

// Fast %D's windows (as fast_d_windows gives them) from stochastic_extremes: the distances and
// spreads from the extremes and their window sums over m. Writes the flags; 0 (nothing written
// that counts) when the extremes are not to be had that way or there are fewer than n + m - 1
// valid days.
int stochastic_windows(const RealSequence& h, const RealSequence& l, const RealSequence& c, int n, int m,
                       std::uint8_t* flags, FastDWindows& d)
{
    StochasticExtremes x;
    const int days = m < 1 ? 0 : stochastic_extremes(h, l, c, n, m, x);
    if (days == 0) return 0;
    // The distance above the lowest low and the spread of each window of n.
    detail::DenseWindows& w = detail::dense_windows();
    float* const above = w.values;
    float* const spread = w.variances;
    int j = 0;
#if defined(__SSE2__)
    for (; j + 4 <= days; j += 4) {
        const __m128 low = _mm_loadu_ps(x.lowest + j);
        _mm_storeu_ps(above + j, _mm_sub_ps(_mm_loadu_ps(x.close + j), low));
        _mm_storeu_ps(spread + j, _mm_sub_ps(_mm_loadu_ps(x.highest + j), low));
    }
#endif
    for (; j < days; ++j) {
        above[j] = x.close[j] - x.lowest[j];
        spread[j] = x.highest[j] - x.lowest[j];
    }
    // The sums go where the highs and lows were, no longer needed.
    detail::window_sums(above, days, m, w.sums);
    detail::window_sums(spread, days, m, w.doubles(0));
    const int from = c.begin(), to = c.end();
    std::memcpy(flags + from, c.invalid_flags() + from, to - from);
    d = {extremes_begin(c, n), to, w.sums + m - 1, w.doubles(0) + m - 1};
    return days - m + 1;
}

// Fast %D written to the days of its windows: the values, the flags of the windows whose spread
// is 0, and the range.
void fast_d_to_days(const FastDWindows& d, int m, float* values, std::uint8_t* flags, int& begin, int& end)
{
    begin = m > 1 ? detail::nth_valid_position(flags, d.from, m - 1) + 1 : d.from;
    end = d.to;
    const double* const above_window = d.above;
    const double* const spread_window = d.spread;
    detail::to_valid_days(flags, detail::nth_valid_position(flags, d.from, m), d.to, [=](int first, int windows, int i) {
        int j = 0;
#if defined(__SSE2__)
        for (; j + 4 <= windows; j += 4) {
            const __m128 total = detail::four_as_floats(spread_window + first + j);
            _mm_storeu_ps(values + i + j, _mm_div_ps(detail::four_as_floats(above_window + first + j), total));
            detail::flag_lanes(_mm_cmpeq_ps(total, _mm_setzero_ps()), flags, i + j);
        }
#endif
        for (; j < windows; ++j) {
            const float total = static_cast<float>(spread_window[first + j]);
            values[i + j] = static_cast<float>(above_window[first + j]) / total;
            if (total == 0) flags[i + j] = 1;
        }
    });
}

// Slow %D in one go when no window of fast %D has a spread of 0: fast %D's windows side by side
// are then its valid values, and their moving average over k is formed as the moving average
// forms it, written to the days of its windows. False (nothing written that counts) otherwise or
// when fast %D has fewer than k values.
bool slow_d(const FastDWindows& d, int windows, int m, int k, float* values, std::uint8_t* flags, int& begin, int& end)
{
    if (windows < k) return false;
    detail::DenseWindows& w = detail::dense_windows();
    // Fast %D's values go where the distances above the low were, already summed.
    float* const fast = w.values;
    int j = 0;
#if defined(__SSE2__)
    __m128 none = _mm_setzero_ps();
    for (; j + 4 <= windows; j += 4) {
        const __m128 total = detail::four_as_floats(d.spread + j);
        _mm_storeu_ps(fast + j, _mm_div_ps(detail::four_as_floats(d.above + j), total));
        none = _mm_or_ps(none, _mm_cmpeq_ps(total, _mm_setzero_ps()));
    }
    if (_mm_movemask_ps(none) != 0) return false;
#endif
    for (; j < windows; ++j) {
        const float total = static_cast<float>(d.spread[j]);
        if (total == 0) return false;
        fast[j] = static_cast<float>(d.above[j]) / total;
    }
    double* const sums = w.doubles(1);
    detail::window_sums(fast, windows, k, sums);
    // Fast %D's range begins after the (m - 1)-th valid day, the average's after fast %D's
    // (k - 1)-th: the (m + k - 2)-th in all.
    begin = m + k > 2 ? detail::nth_valid_position(flags, d.from, m + k - 2) + 1 : d.from;
    end = d.to;
    const double* const window = sums + k - 1;
    const float divisor = static_cast<float>(k);
    detail::to_valid_days(flags, detail::nth_valid_position(flags, d.from, m + k - 1), d.to,
                          [=](int first, int count, int i) { detail::take_windows(window + first, count, divisor, values + i); });
    return true;
}

} // namespace

StochasticsFastK::StochasticsFastK(RealSequence& h, RealSequence& l, RealSequence& c, int n)
    : h_(h), l_(l), c_(c), n_(n)
{
    depends_on(h, n - 1);
    depends_on(l, n - 1);
    depends_on(c, 0);
}

int StochasticsFastK::set_node(int begin, int end)
{
    if (n_ < 1) return -1;
    StochasticExtremes x;
    if (stochastic_extremes(h_, l_, c_, n_, 1, x) > 0) {
        // (close - lowest) / (highest - lowest) on the days of the windows, none where the
        // spread is 0.
        const int from = c_.begin(), to = c_.end();
        const std::uint8_t* invalid = c_.invalid_flags();
        std::memcpy(invalid_ + from, invalid + from, to - from);
        begin_ = extremes_begin(c_, n_);
        end_ = to;
        exp_ = c_.exp();
        float* const values = values_;
        std::uint8_t* const flags = invalid_;
        detail::to_valid_days(invalid, detail::nth_valid_position(invalid, from, n_), to, [=](int k, int windows, int i) {
            int j = 0;
#if defined(__SSE2__)
            for (; j + 4 <= windows; j += 4) {
                const __m128 low = _mm_loadu_ps(x.lowest + k + j);
                const __m128 spread = _mm_sub_ps(_mm_loadu_ps(x.highest + k + j), low);
                _mm_storeu_ps(values + i + j, _mm_div_ps(_mm_sub_ps(_mm_loadu_ps(x.close + k + j), low), spread));
                detail::flag_lanes(_mm_cmpeq_ps(spread, _mm_setzero_ps()), flags, i + j);
            }
#endif
            for (; j < windows; ++j) {
                const float spread = x.highest[k + j] - x.lowest[k + j];
                values[i + j] = (x.close[k + j] - x.lowest[k + j]) / spread;
                if (spread == 0) flags[i + j] = 1;
            }
        });
        return begin_ < end_ ? 0 : -1;
    }
    Extremes e;
    if (!e.compute(h_, l_, n_, begin, end)) return -1;
    copy(c_);
    return e.divide_by_spread(values_, invalid_, begin_, end_, *e.low) ? 0 : -1;
}

int StochasticsFastK::set_param(int index, float value)
{
    if (index != 4) return PercentageSequence::set_param(index, value);
    return set_int_param(n_, value);
}

StochasticsFastD::StochasticsFastD(RealSequence& h, RealSequence& l, RealSequence& c, int n, int m)
    : h_(h), l_(l), c_(c), n_(n), m_(m)
{
    depends_on(h, detail::lag_days(0LL + n + m - 2));
    depends_on(l, detail::lag_days(0LL + n + m - 2));
    depends_on(c, detail::lag_days(m - 1LL));
}

int StochasticsFastD::set_node(int begin, int end)
{
    if (n_ < 1 || m_ < 1) return -1;
    using Difference = SequenceBinaryOperator<RealSequence, minus_equal>;
    FastDWindows d;
    if (stochastic_windows(h_, l_, c_, n_, m_, invalid_, d) > 0) {
        fast_d_to_days(d, m_, values_, invalid_, begin_, end_);
        exp_ = c_.exp();
        return begin_ < end_ ? 0 : -1;
    }
    Extremes e;
    if (!e.compute(h_, l_, n_, begin, end)) return -1;
    if (fast_d_windows(c_, e, m_, invalid_, d) > 0) {
        fast_d_to_days(d, m_, values_, invalid_, begin_, end_);
        exp_ = c_.exp();
        return begin_ < end_ ? 0 : -1;
    }
    auto above_low = computed<Difference>(begin, end, c_, *e.low);
    if (!above_low) return -1;
    auto spread = computed<Difference>(begin, end, *e.high, *e.low);
    if (!spread) return -1;
    auto numerator = computed<MovingSum>(begin, end, *above_low, m_);
    if (!numerator) return -1;
    auto denominator = computed<MovingSum>(begin, end, *spread, m_);
    if (!denominator) return -1;
    copy(*numerator);
    *this /= *denominator;
    return begin_ < end_ ? 0 : -1;
}

int StochasticsFastD::set_param(int index, float value)
{
    if (index == 4) {
        return set_int_param(n_, value);
    }
    if (index == 5) {
        return set_int_param(m_, value);
    }
    return PercentageSequence::set_param(index, value);
}

StochasticsSlowD::StochasticsSlowD(RealSequence& h, RealSequence& l, RealSequence& c, int n, int m, int k)
    : h_(h), l_(l), c_(c), n_(n), m_(m), k_(k)
{
    depends_on(h, detail::lag_days(0LL + n + m + k - 3));
    depends_on(l, detail::lag_days(0LL + n + m + k - 3));
    depends_on(c, detail::lag_days(0LL + m + k - 2));
}

int StochasticsSlowD::set_node(int begin, int end)
{
    if (n_ < 1 || m_ < 1 || k_ < 1) return -1;
    {
        FastDWindows d;
        int windows = stochastic_windows(h_, l_, c_, n_, m_, invalid_, d);
        Extremes e;
        if (windows == 0 && e.compute(h_, l_, n_, begin, end)) windows = fast_d_windows(c_, e, m_, invalid_, d);
        if (windows > 0 && slow_d(d, windows, m_, k_, values_, invalid_, begin_, end_)) {
            exp_ = c_.exp();
            return begin_ < end_ ? 0 : -1;
        }
    }
    auto fast = computed<StochasticsFastD>(begin, end, h_, l_, c_, n_, m_);
    if (!fast) return -1;
    auto slow = computed<MovingAverage>(begin, end, *fast, k_);
    if (!slow) return -1;
    copy(*slow);
    return begin_ < end_ ? 0 : -1;
}

int StochasticsSlowD::set_param(int index, float value)
{
    switch (index) {
    case 4:
        return set_int_param(n_, value);
    case 5:
        return set_int_param(m_, value);
    case 6:
        return set_int_param(k_, value);
    default:
        return PercentageSequence::set_param(index, value);
    }
}

PercentageRange::PercentageRange(RealSequence& h, RealSequence& l, RealSequence& c, int n) : h_(h), l_(l), c_(c), n_(n)
{
    depends_on(h, n - 1);
    depends_on(l, n - 1);
    depends_on(c, 0);
}

int PercentageRange::set_node(int begin, int end)
{
    if (n_ < 1) return -1;
    Extremes e;
    if (!e.compute(h_, l_, n_, begin, end)) return -1;
    copy(*e.high);
    return e.divide_by_spread(values_, invalid_, begin_, end_, c_) ? 0 : -1;
}

int PercentageRange::set_param(int index, float value)
{
    if (index != 4) return PercentageSequence::set_param(index, value);
    return set_int_param(n_, value);
}

} // namespace ledra
