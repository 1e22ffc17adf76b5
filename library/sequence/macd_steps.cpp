#include "macd_steps.h"

#include "four_series.h"
#include "wide_kernels.h"

#include <ledra/flag_scans.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace ledra::detail {

namespace {

template <MacdLine Line>
void narrow_steps(const float* v, const std::uint8_t* invalid, int from, int to, const MacdAverages& a, float* out,
                  std::uint8_t* flags)
{
    if (from < to) std::memcpy(flags + from, invalid + from, to - from);
    // A stretch of valid days at a time: the loop over it tests no flag.
    int i = first_valid(invalid, from, to);
#if defined(__SSE2__)
    // The fast and slow averages side by side (low: fast, high: slow), each lane with the very
    // operations of its own walk; the signal average in the low lane of its own register. Fewer
    // operations stand between the three chains of dependent steps.
    __m128d averages = _mm_set_pd(a.slow, a.fast);
    const __m128d alphas = _mm_set_pd(a.slow_alpha, a.fast_alpha);
    __m128d sg = _mm_set_sd(a.signal);
    const __m128d ag = _mm_set_sd(a.signal_alpha);
    while (i < to) {
        const int stretch_end = first_invalid(invalid, i, to);
        for (; i < stretch_end; ++i) {
            const __m128d x = _mm_cvtps_pd(_mm_load1_ps(v + i));
            averages = _mm_add_pd(averages, _mm_mul_pd(alphas, _mm_sub_pd(x, averages)));
            const __m128 as_floats = _mm_cvtpd_ps(averages);
            const __m128 macd = _mm_sub_ss(as_floats, _mm_shuffle_ps(as_floats, as_floats, 1));
            if constexpr (Line == MacdLine::macd) {
                _mm_store_ss(out + i, macd);
                continue;
            }
            // The MACD value's conversion takes its upper lane from x, not from the signal
            // average: it need not wait for the step before.
            sg = _mm_add_sd(sg, _mm_mul_sd(ag, _mm_sub_sd(_mm_cvtss_sd(x, macd), sg)));
            const __m128 signal_float = _mm_cvtsd_ss(macd, sg);
            _mm_store_ss(out + i, Line == MacdLine::signal ? signal_float : _mm_sub_ss(macd, signal_float));
        }
        i = first_valid(invalid, stretch_end, to);
    }
#else
    double f = a.fast, sl = a.slow, sg = a.signal;
    while (i < to) {
        const int stretch_end = first_invalid(invalid, i, to);
        for (; i < stretch_end; ++i) {
            f += a.fast_alpha * (v[i] - f);
            sl += a.slow_alpha * (v[i] - sl);
            const float macd = static_cast<float>(f) - static_cast<float>(sl);
            if constexpr (Line == MacdLine::macd) {
                out[i] = macd;
                continue;
            }
            sg += a.signal_alpha * (macd - sg);
            out[i] = Line == MacdLine::signal ? static_cast<float>(sg) : macd - static_cast<float>(sg);
        }
        i = first_valid(invalid, stretch_end, to);
    }
#endif
}

#if defined(__x86_64__) || defined(__i386__)
// Keeps what computes `first` before what reads `then`: an empty statement the compiler must take
// as reading and changing both. Emits nothing.
[[gnu::target("avx"), gnu::always_inline]] inline void in_this_order(__m256d& first, __m256d& then)
{
    asm("" : "+x"(first), "+x"(then));
}

// How many valid days the signal average trails the fast and slow ones in the wide steps: a MACD
// value is ready (a conversion, a shuffle and a subtraction after its step, then a conversion to
// double) before the step that takes it; with three the steps would wait for it.
constexpr unsigned Trail = 4;

// The signal average's step on the MACD value m, and the line's value there.
template <bool Histogram> float signal_step(double& signal, double alpha, float m)
{
    signal += alpha * (m - signal);
    return Histogram ? m - static_cast<float>(signal) : static_cast<float>(signal);
}

// The three averages in one register (fast, slow, signal, and a lane that stays 0): one chain of
// dependent steps instead of two. The signal average trails by Trail valid days, so that the MACD
// value it takes was formed steps before; each lane does the very operations of its own walk.
// The MACD values it still has to take and their days stay in registers, passed on each step.
template <bool Histogram>
[[gnu::target("avx")]] void wide_signal_steps(const float* v, const std::uint8_t* invalid, int from, int to,
                                              const MacdAverages& a, float* out, std::uint8_t* flags)
{
    int day[Trail];
    float first[Trail];
    double fast = a.fast, slow = a.slow;
    unsigned taken = 0;
    int i = from;
    // The flags are copied a day at a time as the walk reads them: stores to spare beside the
    // steps, where a copy of its own would come on top of them.
    for (; i < to && taken < Trail; ++i) {
        flags[i] = invalid[i];
        if (invalid[i] != 0) continue;
        fast += a.fast_alpha * (v[i] - fast);
        slow += a.slow_alpha * (v[i] - slow);
        first[taken] = static_cast<float>(fast) - static_cast<float>(slow);
        day[taken++] = i;
    }
    double signal = a.signal;
    if (taken < Trail) {
        for (unsigned t = 0; t < taken; ++t)
            out[day[t]] = signal_step<Histogram>(signal, a.signal_alpha, first[t]);
        return;
    }
    __m256d averages = _mm256_set_pd(0, signal, slow, fast);
    const __m256d alphas = _mm256_set_pd(0, a.signal_alpha, a.slow_alpha, a.fast_alpha);
    static_assert(Trail == 4);
    // The MACD value waiting for the signal average: lane 2 for the histogram, lane 0 otherwise.
    const auto waiting = [](float m) __attribute__((target("avx"), always_inline)) {
        return Histogram ? _mm_setr_ps(0, 0, m, 0) : _mm_set_ss(m);
    };
    __m128 m0 = waiting(first[0]), m1 = waiting(first[1]), m2 = waiting(first[2]), m3 = waiting(first[3]);
    int d0 = day[0], d1 = day[1], d2 = day[2], d3 = day[3];
    // The last valid day: the steps end there, after which only missing days remain.
    int last_valid = to - 1;
    while (last_valid >= i && invalid[last_valid] != 0)
        --last_valid;
    // A step's outputs, from the averages it leaves and m, the MACD value the signal average
    // took in it, of day d: the line's value on day d, then the step's own MACD value and day
    // (stepped) into m and d.
    int stepped = i;
    const auto finish = [&](__m128& m, int& d, __m256d left) __attribute__((target("avx"), always_inline)) {
        const __m128 as_floats = _mm256_cvtpd_ps(left);
        if constexpr (Histogram) {
            // (m, m, fast, fast) less (signal, signal, slow, slow): the histogram of day d and
            // the new MACD value in one subtraction, the histogram in the lane a store takes as
            // it is (a store of another lane costs a shuffle more).
            const __m128 both = _mm_sub_ps(_mm_shuffle_ps(m, as_floats, _MM_SHUFFLE(0, 0, 2, 2)),
                                           _mm_shuffle_ps(as_floats, as_floats, _MM_SHUFFLE(1, 1, 2, 2)));
            _mm_store_ss(out + d, both);
            m = both;
        } else {
            _mm_store_ss(out + d, _mm_castsi128_ps(_mm_srli_si128(_mm_castps_si128(as_floats), 8)));
            m = _mm_sub_ss(as_floats, _mm_castsi128_ps(_mm_srli_epi64(_mm_castps_si128(as_floats), 32)));
        }
        d = stepped;
    };
    // One step on the next valid day with the registers of its place, m holding the MACD value
    // the signal average takes now (Trail valid days back); the step before's outputs are
    // finished (finishing) between this step's subtraction and the rest of it. Both become ready
    // when the averages do, and the processor issues the older first: in that order the chain of
    // dependent steps never waits behind the conversions. False after the last valid day.
    const auto step = [&](__m128& m, __m128& m_before, int& d_before, bool finishing)
                          __attribute__((target("avx"), always_inline)) {
        // Past the missing days first: the step below then has every register it needs.
        // (No bound: a valid day lies ahead up to the last.)
        while (invalid[i] != 0) {
            flags[i] = invalid[i];
            ++i;
        }
        flags[i] = 0;
        // The day's value in the fast and slow lanes, m's waiting value in the signal's; the
        // fourth lane, whose weight is 0, takes whatever the shuffle gives it.
        const __m128 day = _mm_broadcast_ss(v + i);
        const __m256d values = _mm256_cvtps_pd(Histogram ? _mm_shuffle_ps(day, m, _MM_SHUFFLE(2, 2, 0, 0))
                                                         : _mm_movelh_ps(day, m));
        __m256d distance = _mm256_sub_pd(values, averages);
        if (finishing) {
            // The compiler would otherwise move the conversions back before the subtraction.
            __m256d left = averages;
            in_this_order(distance, left);
            finish(m_before, d_before, left);
        }
        averages = _mm256_add_pd(averages, _mm256_mul_pd(alphas, distance));
        stepped = i++;
        return i <= last_valid;
    };
    // Four steps a round, each with the registers of its own place among four: the values wait in
    // place rather than move along the registers each step. oldest: the place of the oldest value,
    // the one after the last step's, whose outputs are finished after the walk.
    int oldest = 0;
    if (i <= last_valid) {
        oldest = 1;
        // The first step has no step before it to finish.
        if (step(m0, m3, d3, false)) {
            for (;;) {
                if (!step(m1, m0, d0, true)) {
                    oldest = 2;
                    break;
                }
                if (!step(m2, m1, d1, true)) {
                    oldest = 3;
                    break;
                }
                if (!step(m3, m2, d2, true)) {
                    oldest = 0;
                    break;
                }
                if (!step(m0, m3, d3, true)) {
                    oldest = 1;
                    break;
                }
            }
        }
        switch (oldest) {
        case 1:
            finish(m0, d0, averages);
            break;
        case 2:
            finish(m1, d1, averages);
            break;
        case 3:
            finish(m2, d2, averages);
            break;
        default:
            finish(m3, d3, averages);
            break;
        }
    }
    for (int k = std::max(i, last_valid + 1); k < to; ++k)
        flags[k] = invalid[k];
    // The signal average's last Trail steps, from the oldest MACD value on.
    signal = _mm_cvtsd_f64(_mm256_extractf128_pd(averages, 1));
    const auto waited = [](__m128 m) __attribute__((target("avx"), always_inline)) {
        return _mm_cvtss_f32(Histogram ? _mm_movehl_ps(m, m) : m);
    };
    const float last[Trail] = {waited(m0), waited(m1), waited(m2), waited(m3)};
    const int last_days[Trail] = {d0, d1, d2, d3};
    for (unsigned t = 0; t < Trail; ++t) {
        const unsigned k = (oldest + t) % Trail;
        out[last_days[k]] = signal_step<Histogram>(signal, a.signal_alpha, last[k]);
    }
}
#endif

#if defined(__x86_64__)
// Four walks: each alone up to the first day all four walk and from the last four of the days
// they share on (macd_steps), side by side in between, four days at a time. A missing day keeps a
// lane's averages through a choice on the bits; a lane writes the line its walk asks for.
[[gnu::target("avx,popcnt")]] void four_macd_walks(const MacdWalk* w)
{
    int shared_from = w[0].from, shared_to = w[0].to;
    for (int s = 1; s < 4; ++s) {
        shared_from = std::max(shared_from, w[s].from);
        shared_to = std::min(shared_to, w[s].to);
    }
    if (shared_from >= shared_to) {
        for (int s = 0; s < 4; ++s)
            macd_steps(w[s].v, w[s].invalid, w[s].from, w[s].to, w[s].averages, w[s].line, w[s].out, w[s].flags);
        return;
    }
    double fast[4], slow[4], signal[4];
    for (int s = 0; s < 4; ++s) {
        // The days before the shared ones alone, with the very operations of the one-series steps.
        MacdAverages a = w[s].averages;
        if (w[s].from < shared_from) {
            for (int i = w[s].from; i < shared_from; ++i) {
                if (w[s].invalid[i] != 0) continue;
                a.fast += a.fast_alpha * (w[s].v[i] - a.fast);
                a.slow += a.slow_alpha * (w[s].v[i] - a.slow);
                const float macd = static_cast<float>(a.fast) - static_cast<float>(a.slow);
                float value = macd;
                if (w[s].line != MacdLine::macd) {
                    a.signal += a.signal_alpha * (macd - a.signal);
                    value = w[s].line == MacdLine::signal ? static_cast<float>(a.signal)
                                                          : macd - static_cast<float>(a.signal);
                }
                w[s].out[i] = value;
            }
        }
        fast[s] = a.fast;
        slow[s] = a.slow;
        signal[s] = a.signal;
        if (w[s].from < w[s].to)
            std::memcpy(w[s].flags + w[s].from, w[s].invalid + w[s].from,
                        static_cast<std::size_t>(w[s].to - w[s].from));
    }
    const __m256d fast_alpha = _mm256_setr_pd(w[0].averages.fast_alpha, w[1].averages.fast_alpha,
                                              w[2].averages.fast_alpha, w[3].averages.fast_alpha);
    const __m256d slow_alpha = _mm256_setr_pd(w[0].averages.slow_alpha, w[1].averages.slow_alpha,
                                              w[2].averages.slow_alpha, w[3].averages.slow_alpha);
    const __m256d signal_alpha = _mm256_setr_pd(w[0].averages.signal_alpha, w[1].averages.signal_alpha,
                                                w[2].averages.signal_alpha, w[3].averages.signal_alpha);
    // Per lane, which line it writes: all bits set where it is that line.
    auto lanes_of = [w](MacdLine line) {
        return _mm_castsi128_ps(_mm_setr_epi32(-(w[0].line == line), -(w[1].line == line), -(w[2].line == line),
                                               -(w[3].line == line)));
    };
    const __m128 macd_lanes = lanes_of(MacdLine::macd), signal_lanes = lanes_of(MacdLine::signal);
    __m256d f = _mm256_loadu_pd(fast), sl = _mm256_loadu_pd(slow), sg = _mm256_loadu_pd(signal);
    const FourSeries series{{w[0].v, w[1].v, w[2].v, w[3].v},
                            {w[0].invalid, w[1].invalid, w[2].invalid, w[3].invalid},
                            {w[0].out, w[1].out, w[2].out, w[3].out}};
    int i = shared_from;
    for (; i + 4 <= shared_to; i += 4) {
        const FourDays days = four_days(series, i);
        __m128 result[4];
        for (int d = 0; d < 4; ++d) {
            const __m256d valid = wide_lanes(days.valid[d]);
            const __m256d x = _mm256_cvtps_pd(days.value[d]);
            f = take(valid, _mm256_add_pd(f, _mm256_mul_pd(fast_alpha, _mm256_sub_pd(x, f))), f);
            sl = take(valid, _mm256_add_pd(sl, _mm256_mul_pd(slow_alpha, _mm256_sub_pd(x, sl))), sl);
            const __m128 macd = _mm_sub_ps(_mm256_cvtpd_ps(f), _mm256_cvtpd_ps(sl));
            sg = take(valid, _mm256_add_pd(sg, _mm256_mul_pd(signal_alpha, _mm256_sub_pd(_mm256_cvtps_pd(macd), sg))),
                      sg);
            const __m128 signal_float = _mm256_cvtpd_ps(sg);
            result[d] = _mm_blendv_ps(_mm_blendv_ps(_mm_sub_ps(macd, signal_float), signal_float, signal_lanes), macd,
                                      macd_lanes);
        }
        put_four_days(series, i, days, result);
    }
    _mm256_storeu_pd(fast, f);
    _mm256_storeu_pd(slow, sl);
    _mm256_storeu_pd(signal, sg);
    for (int s = 0; s < 4; ++s) {
        if (i >= w[s].to) continue;
        MacdAverages a = w[s].averages;
        a.fast = fast[s];
        a.slow = slow[s];
        a.signal = signal[s];
        macd_steps(w[s].v, w[s].invalid, i, w[s].to, a, w[s].line, w[s].out, w[s].flags);
    }
}
#endif

} // namespace

void macd_walks(const MacdWalk* walks, int count)
{
    int k = 0;
#if defined(__x86_64__)
    if (lane_kernels())
        for (; k + 4 <= count; k += 4)
            four_macd_walks(walks + k);
#endif
    for (; k < count; ++k) {
        const MacdWalk& w = walks[k];
        macd_steps(w.v, w.invalid, w.from, w.to, w.averages, w.line, w.out, w.flags);
    }
}

void macd_steps_narrow(const float* v, const std::uint8_t* invalid, int from, int to, const MacdAverages& averages,
                       MacdLine line, float* out, std::uint8_t* flags)
{
    switch (line) {
    case MacdLine::macd:
        return narrow_steps<MacdLine::macd>(v, invalid, from, to, averages, out, flags);
    case MacdLine::signal:
        return narrow_steps<MacdLine::signal>(v, invalid, from, to, averages, out, flags);
    case MacdLine::histogram:
        return narrow_steps<MacdLine::histogram>(v, invalid, from, to, averages, out, flags);
    }
}

bool macd_steps_wide(const float* v, const std::uint8_t* invalid, int from, int to, const MacdAverages& averages,
                     MacdLine line, float* out, std::uint8_t* flags)
{
#if defined(__x86_64__) || defined(__i386__)
    if (!has_wide_registers()) return false;
    // The MACD line alone is one chain already.
    switch (line) {
    case MacdLine::macd:
        macd_steps_narrow(v, invalid, from, to, averages, line, out, flags);
        break;
    case MacdLine::signal:
        wide_signal_steps<false>(v, invalid, from, to, averages, out, flags);
        break;
    case MacdLine::histogram:
        wide_signal_steps<true>(v, invalid, from, to, averages, out, flags);
        break;
    }
    return true;
#else
    (void)v, (void)invalid, (void)from, (void)to, (void)averages, (void)line, (void)out, (void)flags;
    return false;
#endif
}

void macd_steps(const float* v, const std::uint8_t* invalid, int from, int to, const MacdAverages& averages,
                MacdLine line, float* out, std::uint8_t* flags)
{
    if (!macd_steps_wide(v, invalid, from, to, averages, line, out, flags))
        macd_steps_narrow(v, invalid, from, to, averages, line, out, flags);
}

} // namespace ledra::detail
