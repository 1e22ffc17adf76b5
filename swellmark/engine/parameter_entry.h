#pragma once
// What the parameter dialogs make of their fields when the user presses OK: the moving-average
// periods (CNDRO1, CNDROS) or the wave rate (CNDTWR), the trading days per screen and the title
// rebuilt from them. Empty fields take the defaults. An entry the charts cannot compute with is
// refused: the refusal names the field to go back to and the message, and the state is left
// exactly as it was.
#include "engine/swell_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace swellmark {

inline constexpr const char* PeriodRefused = "移動日数は 1 から 8193 までの数を入れてください";
inline constexpr const char* ScreenDaysRefused = "立会日数は 0 から 32767 までの数を入れてください";
inline constexpr const char* WaveRateRefused = "ＴＷ波動率は 200 より小さい値を入れてください";

struct EntryRefusal {
    int field = 0; // the dialog's text field, 1 for Text1
    std::string message;
    bool operator==(const EntryRefusal&) const = default;
};

// CNDRO1 (analyses 1 and 2): short period, long period, days per screen (empty: 25, 200, 200).
std::optional<EntryRefusal> ConfirmMovingAverages(SwellState& state, std::string_view short_text,
                                                  std::string_view long_text, std::string_view days_text);
// CNDROS (analyses 3 and 4): one period and the days per screen (empty: 25, 200).
std::optional<EntryRefusal> ConfirmMovingAverage(SwellState& state, std::string_view period_text,
                                                 std::string_view days_text);
// CNDTWR (analyses 5 to 8): wave rate in percent (empty or 0: 25) and days per screen (empty: 0).
std::optional<EntryRefusal> ConfirmWaveParameters(SwellState& state, std::string_view rate_text,
                                                  std::string_view days_text);
// The over-reaction dialogs (CNDAPP, CALEND): wave rate and over-reaction rate in percent, 0
// (also empty or not a number) replaced by 25 and 60, negative values kept. A wave rate of 200
// or more is refused (field 1). The title is the caller's: CALEND keeps its own.
std::optional<EntryRefusal> ConfirmReactionRates(SwellState& state, std::string_view wave_text,
                                                 std::string_view reaction_text);

// "（ 200立会日数表示）", or "（全立会日数表示）" for 0: all days on one screen.
std::string screen_days_suffix(int screen_days);

} // namespace swellmark
