#pragma once
// Over-reactions: after a wave turning point, the first day on which the close's change rate
// against the turning point's close reaches the over-reaction rate, downward in the analyses of
// down over-reactions (9 and 10), upward in those of up over-reactions (11 and 12).
#include "engine/swell_state.h"

#include <functional>

namespace swellmark {

enum class ReactionDirection { Down, Up };

ReactionDirection reaction_direction(std::int16_t analysis_type);

// The step for the stock just loaded: ex-rights adjustment, the turning-point pass from day 1 to
// DayCount with `start_threshold` into the scans' public table (with WaveTopFirst, and the start
// day used in WaveFirstDay), then each wave
// segment, from the day after a turning point's extreme to the next one's extreme (the last
// segment to DayCount), searched for its first day whose rate reaches ReactionRatePercent in the
// direction of AnalysisType (equality counts). Each such day goes to `found`, in order. `rates`
// receives the daily rates examined (NoValue up to the first extreme).
void FindOverReactions(SwellState& state, float start_threshold, DayFloats& rates,
                       const std::function<void(int day)>& found);
// The same step for a stock whose closes are adjusted already (a scan's lean load), the pass
// filling no opens; `rates` may be null when nobody reads the daily rates.
void FindOverReactionsOfAdjusted(SwellState& state, float start_threshold, DayFloats* rates,
                                 const std::function<void(int day)>& found);

} // namespace swellmark
