#include "engine/over_reaction.h"

#include "engine/db_io.h"
#include "engine/wave_turning_points.h"

#include <algorithm>

namespace swellmark {

namespace {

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

    bool down = reaction_direction(state.AnalysisType) == ReactionDirection::Down;
    float threshold = state.ReactionRatePercent;
    int last_day = std::clamp<int>(state.DayCount, 0, LastStorageDay);
    if (rates)
        for (int day = 1; day <= std::min<int>(state.WaveTurnDay[1], LastStorageDay); ++day)
            (*rates)[day] = NoValue;
    for (int k = 1; k <= n; ++k) {
        int from = state.WaveTurnDay[k] + 1;
        int to = std::min(k < n ? static_cast<int>(state.WaveTurnDay[k + 1]) : last_day, last_day);
        float base = state.DayClose[state.WaveTurnDay[k]];
        for (int day = from; day <= to; ++day) {
            float rate = WaveChangeRate(state.DayClose[day], base);
            if (rates) (*rates)[day] = rate;
            if (rate != NoValue && (down ? rate <= -threshold : rate >= threshold)) {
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
