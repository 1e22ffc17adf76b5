/*
 * Turns the texts of the parameter dialogs into numbers in SwellState. Each Confirm function
 * converts its fields in order and returns a refusal for the first that fails; it writes to the
 * state only when no check is left. Those that build a title do so from the values just stored.
 */
#include "engine/parameter_entry.h"

#include "engine/basic_numbers.h"
#include "engine/number_text.h"

#include <cmath>

namespace swellmark {

namespace {

// The first moving-average day of a period must lie inside the day storage.
constexpr int LongestPeriod = LastStorageDay;

// The field's number rounded to 16 bits (halves to even); `empty` when nothing was entered.
std::optional<std::int16_t> whole_number(std::string_view text, std::int16_t empty) {
    // Only a really empty text takes the default. A text without a number becomes 0, which the
    // callers judge differently: period() refuses it, screen_days() accepts it as all days.
    if (text.empty()) return empty;
    return CInt(Val(text));
}

std::optional<std::int16_t> period(std::string_view text) {
    std::optional<std::int16_t> n = whole_number(text, 25);
    // The range is checked after rounding: 0.5 becomes 0 and is refused, 1.5 becomes 2 and is
    // taken.
    if (!n || *n < 1 || *n > LongestPeriod) return std::nullopt;
    return n;
}

// 200 % makes the up factor a division by zero and turns the method round above it; a rate
// too large for single precision is no rate at all. Negative rates are the method's own.
bool usable_wave_rate(float percent) {
    // The finite test is needed for minus infinity, which the comparison alone would let through.
    return std::isfinite(percent) && percent < 200;
}

std::optional<std::int16_t> screen_days(std::string_view text, std::int16_t empty) {
    std::optional<std::int16_t> n = whole_number(text, empty);
    if (!n || *n < 0) return std::nullopt;
    return n;
}

} // namespace

std::string screen_days_suffix(int screen_days) {
    return screen_days != 0 ? "（" + S(screen_days) + "立会日数表示）" : "（全立会日数表示）";
}

std::optional<EntryRefusal> ConfirmMovingAverages(SwellState& state, std::string_view short_text,
                                                  std::string_view long_text, std::string_view days_text) {
    std::optional<std::int16_t> short_days = period(short_text);
    if (!short_days) return EntryRefusal{1, PeriodRefused};
    // The empty long period is settled here because period() would put 25 in its place.
    std::optional<std::int16_t> long_days = long_text.empty() ? std::int16_t{200} : period(long_text);
    if (!long_days) return EntryRefusal{2, PeriodRefused};
    std::optional<std::int16_t> days = screen_days(days_text, 200);
    if (!days) return EntryRefusal{3, ScreenDaysRefused};

    state.ShortMADays = *short_days;
    state.LongMADays = *long_days;
    std::string periods = S(state.ShortMADays) + "・" + S(state.LongMADays);
    // Only type 1 gets the candlestick title; whatever else comes here is named as the deviation
    // curve.
    state.AnalysisTitle = state.AnalysisType == 1 ? "日足ローソク足と" + periods + "日移動平均線"
                                                  : periods + "日移動平均からの日足乖離率曲線";
    state.ScreenDaysInput = *days;
    state.AnalysisTitle += screen_days_suffix(state.ScreenDaysInput);
    return std::nullopt;
}

std::optional<EntryRefusal> ConfirmMovingAverage(SwellState& state, std::string_view period_text,
                                                 std::string_view days_text) {
    std::optional<std::int16_t> days_of_average = period(period_text);
    if (!days_of_average) return EntryRefusal{1, PeriodRefused};
    std::optional<std::int16_t> days = screen_days(days_text, 200);
    if (!days) return EntryRefusal{2, ScreenDaysRefused};

    state.MADays = *days_of_average;
    // Stored for analysis 3 as well, although its title leaves the days out.
    state.ScreenDaysInput = *days;
    // The histogram of analysis 3 shows no days, so its title names none.
    if (state.AnalysisType == 3)
        state.AnalysisTitle = S(state.MADays) + "日移動平均からの日足乖離率の分布";
    else
        state.AnalysisTitle = "対数日足ローソク足" + screen_days_suffix(state.ScreenDaysInput);
    return std::nullopt;
}

std::optional<EntryRefusal> ConfirmWaveParameters(SwellState& state, std::string_view rate_text,
                                                  std::string_view days_text) {
    float percent = rate_text.empty() ? 25.0f : static_cast<float>(Val(rate_text));
    if (!usable_wave_rate(percent)) return EntryRefusal{1, WaveRateRefused};
    std::optional<std::int16_t> days = screen_days(days_text, 0);
    if (!days) return EntryRefusal{2, ScreenDaysRefused};

    // An entered 0 passes the check above and is replaced only here, so it ends at 25 like an
    // empty field. WaveRate then holds the fraction: 25 gives 0.25.
    if (percent == 0) percent = 25;
    state.WaveRatePercent = percent;
    state.WaveRate = percent / 100;
    static const char* const texts[] = {"％ＴＷ天底付き折れ線グラフ", "％ＴＷ変化率曲線", "％ＴＷ変化率の分布",
                                        "％ＴＷ天底変化率の分布"};
    // The range test keeps the index inside the four texts: type 7 takes texts[2], the
    // distribution of change rates.
    if (state.AnalysisType >= 5 && state.AnalysisType <= 8)
        state.AnalysisTitle = S(state.WaveRatePercent) + texts[state.AnalysisType - 5];
    state.ScreenDaysInput = *days;
    state.AnalysisTitle += screen_days_suffix(state.ScreenDaysInput);
    return std::nullopt;
}

std::optional<EntryRefusal> ConfirmReactionRates(SwellState& state, std::string_view wave_text,
                                                 std::string_view reaction_text) {
    float wave = static_cast<float>(Val(wave_text));
    if (!usable_wave_rate(wave)) return EntryRefusal{1, WaveRateRefused};
    float reaction = static_cast<float>(Val(reaction_text));
    // The reaction rate is not refused. A value that is not finite becomes 0 here and then 60 with
    // the other zeros, while -5 stays -5.
    if (!std::isfinite(reaction)) reaction = 0;
    // The default goes in before WaveRate is derived, so an entry of 0 stores 25 percent and 0.25
    // together.
    state.WaveRatePercent = wave == 0 ? 25.0f : wave;
    state.ReactionRatePercent = reaction == 0 ? 60.0f : reaction;
    state.WaveRate = state.WaveRatePercent / 100;
    return std::nullopt;
}

} // namespace swellmark
