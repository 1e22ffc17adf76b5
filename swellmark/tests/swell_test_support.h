#pragma once
// Small fixtures of the core's tests: a stock's days written straight into the public state.
#include "engine/ole_date.h"
#include "engine/swell_state.h"

#include <memory>
#include <vector>

namespace swellmark::test {

// Days 1..n with these closes (open, high and low the same, volume 1000), on weekdays from
// 2000-01-03, at the wave rate of 25 % and the over-reaction rate of 60 %.
inline void set_closes(SwellState& state, const std::vector<float>& closes) {
    state.DayCount = static_cast<std::int16_t>(closes.size());
    double date = DateSerial(2000, 1, 3);
    for (std::size_t i = 0; i < closes.size(); ++i) {
        int day = static_cast<int>(i) + 1;
        state.DayOpen[day] = state.DayHigh[day] = state.DayLow[day] = state.DayClose[day] = closes[i];
        state.DayVolume[day] = 1000;
        state.DayExRights[day] = 0;
        while (weekday(date) == 0 || weekday(date) == 6)
            ++date;
        state.DayDate[day] = date++;
    }
    state.WaveRatePercent = 25;
    state.WaveRate = 0.25f;
    state.ReactionRatePercent = 60;
}

inline std::unique_ptr<SwellState> state_with_closes(const std::vector<float>& closes) {
    auto state = std::make_unique<SwellState>();
    set_closes(*state, closes);
    return state;
}

// The closes of the worked example of the wave method (rate 25 %).
inline const std::vector<float> ExampleCloses = {100, 120, 130, 110, 100, 95, 130, 140};

} // namespace swellmark::test
