#include "engine/over_reaction.h"

#include "engine/db_io.h"
#include "engine/wave_turning_points.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace swellmark {

namespace {

// Whether a close reaches the over-reaction rate against a segment's base, asked of every day of
// a segment until one does. The rate compared is WaveChangeRate(c, b), three roundings in single
// precision off the exact 200 (c − b) / (c + b), which falls to −T exactly at c = b (200 − T) /
// (200 + T) and rises to +T exactly at c = b (200 + T) / (200 − T). Closes clearly on the near
// side of that bound (by a hundredth of a percent of T, far beyond the roundings) reach nothing and
// are passed with one comparison; every other close (a hit, one near the bound, or a price outside
// the normal range) has its rate worked out and compared as it is.
class ReactionTest {
public:
    ReactionTest(bool down, float threshold) : down_(down), threshold_(threshold) {
        // Rates of at least 200 and at most 0 are outside the bounds' reach: every close is worked out.
        if (!(threshold > 0 && threshold < 200)) return;
        const double near = static_cast<double>(threshold) * (1 - 1e-4);
        factor_ = down ? (200 - near) / (200 + near) : (200 + near) / (200 - near);
    }

    // The first day of from..to whose close reaches the rate against `base`, 0 when none does.
    int first_reaching(const float* close, int from, int to, float base) const {
        if (factor_ > 0 && base > 1e-30f && base < 1e30f) {
            // The bound rounded away from the reaching side, so that a close beyond it is beyond the
            // exact bound as well.
            const auto bound = static_cast<float>(base * factor_);
            if (down_) return first_reaching_beyond<true>(close, from, to, base, std::nextafter(bound, Infinity));
            return first_reaching_beyond<false>(close, from, to, base, std::nextafter(bound, 0.0f));
        }
        for (int day = from; day <= to; ++day)
            if (reaches(close[day], base)) return day;
        return 0;
    }

    bool reaches(float close, float base) const { return reaches_rate(WaveChangeRate(close, base)); }
    bool reaches_rate(float rate) const {
        return rate != NoValue && (down_ ? rate <= -threshold_ : rate >= threshold_);
    }

private:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The same search with the closes that reach nothing passed by one comparison, four at a time
    // where the processor can: a down search passes the closes from `limit` up, an up search those
    // from 0 to `limit`.
    template <bool Down>
    int first_reaching_beyond(const float* close, int from, int to, float base, float limit) const {
        const auto passed = [limit](float c) { return Down ? c >= limit : c >= 0 && c <= limit; };
        int day = from;
        for (;;) {
#if defined(__SSE2__)
            const __m128 wide_limit = _mm_set1_ps(limit);
            for (; day + 3 <= to; day += 4) {
                const __m128 c = _mm_loadu_ps(close + day);
                // The lanes not passed, NaN among them.
                const __m128 failed = Down ? _mm_cmpnge_ps(c, wide_limit)
                                           : _mm_or_ps(_mm_cmplt_ps(c, _mm_setzero_ps()), _mm_cmpnle_ps(c, wide_limit));
                if (const int lanes = _mm_movemask_ps(failed)) {
                    day += __builtin_ctz(static_cast<unsigned>(lanes));
                    break;
                }
            }
#endif
            while (day <= to && passed(close[day]))
                ++day;
            if (day > to) return 0;
            if (reaches(close[day], base)) return day;
            ++day;
        }
    }

    bool down_;
    float threshold_;
    double factor_ = 0; // 0: no bound, every close worked out
};

void find_over_reactions(SwellState& state, float start_threshold, DayFloats* rates,
                         const std::function<void(int day)>& found, bool fill_opens) {
    state.WaveFirstDay = 1;
    state.WaveLastDay = state.DayCount;
    TurningPointTable table = state.scan_turning_points();
    state.WaveFirstDay =
        find_wave_turning_points(state, table, state.WaveFirstDay, state.WaveLastDay, start_threshold, fill_opens);
    state.WaveTopFirst = FirstIsTop(state, table);
    int n = state.WaveTurnCount;
    if (n == 0) return;

    const ReactionTest test(reaction_direction(state.AnalysisType) == ReactionDirection::Down,
                            state.ReactionRatePercent);
    int last_day = std::clamp<int>(state.DayCount, 0, LastStorageDay);
    if (rates)
        for (int day = 1; day <= std::min<int>(state.WaveTurnDay[1], LastStorageDay); ++day)
            (*rates)[day] = NoValue;
    for (int k = 1; k <= n; ++k) {
        int from = state.WaveTurnDay[k] + 1;
        int to = std::min(k < n ? static_cast<int>(state.WaveTurnDay[k + 1]) : last_day, last_day);
        float base = state.DayClose[state.WaveTurnDay[k]];
        if (!rates) {
            if (int day = test.first_reaching(state.DayClose.data(), from, to, base)) found(day);
            continue;
        }
        for (int day = from; day <= to; ++day) {
            float rate = WaveChangeRate(state.DayClose[day], base);
            (*rates)[day] = rate;
            if (test.reaches_rate(rate)) {
                found(day);
                break;
            }
        }
    }
}

} // namespace

ReactionDirection reaction_direction(std::int16_t analysis_type) {
    return analysis_type == 11 || analysis_type == 12 ? ReactionDirection::Up : ReactionDirection::Down;
}

void FindOverReactions(SwellState& state, float start_threshold, DayFloats& rates,
                       const std::function<void(int day)>& found) {
    AdjustForExRights(state);
    find_over_reactions(state, start_threshold, &rates, found, true);
}

void FindOverReactionsOfAdjusted(SwellState& state, float start_threshold, DayFloats* rates,
                                 const std::function<void(int day)>& found) {
    find_over_reactions(state, start_threshold, rates, found, false);
}

} // namespace swellmark
