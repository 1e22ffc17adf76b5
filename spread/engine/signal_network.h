#pragma once
// The series behind a pair of contracts: each contract's closes times its trade ratio, their
// spread, and for a signal pair the positioning built on the spread and the second closes.
#include "engine/close_sequence.h"
#include "engine/vaskos13b_positioning.h"

#include <ledra/stock.h>

#include <memory>

namespace corspr {

// The days of both exponential averages the signal rule compares with.
constexpr int SignalAverageDays = 16;
// The weight of each new value in them, as ExpMovingAverage computes it.
constexpr double SignalAverageAlpha = 2.0 / (SignalAverageDays + 1);

// The closes of the stock over the whole window, multiplied by the ratio; null when the stock
// holds no close.
std::unique_ptr<CloseSequence> make_scaled_closes(ledra::Stock& stock, int ratio);

// Computed at once over the whole window from the spread, the second closes and their 16-day
// averages; the averages are deleted before returning (before the sequences they read), which
// detaches them from the positioning. Null when it cannot be computed.
std::unique_ptr<Vaskos13bPositioning> make_signal_positioning(RealSequence& spread, RealSequence& closes,
                                                              ledra::Date delivery);

// Delivery months apart (first later) for which a pair of the signal code gets a positioning:
// from SignalDistanceLeast to SignalDistanceMost.
constexpr int SignalDistanceLeast = 3;
constexpr int SignalDistanceMost = 5;
inline bool is_signal_distance(int months) {
    return months >= SignalDistanceLeast && months <= SignalDistanceMost;
}

} // namespace corspr
