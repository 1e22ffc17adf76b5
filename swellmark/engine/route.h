#pragma once
// The fixed route of each analysis: from the menu through its parameter dialog (and, for most,
// the stock picker) to its result window, and the ways back that the dialogs, the picker and
// the result windows take. Windows are named as the program knows them.
#include <optional>
#include <string_view>

namespace swellmark {

namespace window {
inline constexpr const char* Menu = "dkbMENU1";
inline constexpr const char* MovingAverages = "CNDRO1";
inline constexpr const char* MovingAverage = "CNDROS";
inline constexpr const char* Picker = "APPTO1";
inline constexpr const char* Candles = "ROSOKA";
inline constexpr const char* Deviations = "ROSOKB";
inline constexpr const char* DeviationHistogram = "ROSOKC";
inline constexpr const char* LogCandles = "ROSOKD";
inline constexpr const char* WaveParameters = "CNDTWR";
inline constexpr const char* WaveChart = "TWOREA";
inline constexpr const char* WaveRates = "TWOREB";
inline constexpr const char* WaveHistogram = "TWOREC";
inline constexpr const char* WaveScan = "WAITSC";
inline constexpr const char* ScanHistogram = "TWORED";
inline constexpr const char* ReactionParameters = "CNDAPP";
inline constexpr const char* ReactionCalendar = "CALEND";
inline constexpr const char* ReactionScan = "WAITAP";
inline constexpr const char* ReactionChart = "APPEAR";
inline constexpr const char* ReactionList = "MAKLST";
} // namespace window

inline constexpr int AnalysisCount = 12;

struct AnalysisRoute {
    int type;
    const char* menu_caption; // the menu button's caption
    const char* title;        // AnalysisTitle as the menu sets it
    const char* first_window; // shown by the menu
    const char* result_window;
};

// The route of analysis 1..12; nothing for any other number.
const AnalysisRoute* route_of(int type);

// Analyses 9 to 12 run over every stock and need no choice of one: the menu only sets the
// picker's caption, which loads it hidden.
inline bool menu_sets_picker_caption(int type) {
    return type >= 9 && type <= 12;
}

// Where a "パラメタ変更" button leads: the dialog and the title it opens with.
struct ParameterReturn {
    const char* title; // nothing: AnalysisTitle stays as it is
    const char* dialog;
};

// The picker's "パラメタ変更" for analyses 1..8; nothing for any other number.
std::optional<ParameterReturn> picker_parameter_return(int type);
// A result window's "パラメタ変更" (the candlestick and wave windows); nothing for other windows.
std::optional<ParameterReturn> result_parameter_return(std::string_view result_window);

} // namespace swellmark
