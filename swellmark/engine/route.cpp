/*
 * Holds the fixed tables that link each analysis to its windows and titles, and looks them up. Two
 * tables are read by position, with the analysis number less one as the index; the third is
 * searched by window name. The results refer to constant data and string literals, so callers have
 * nothing to free.
 */
#include "engine/route.h"

#include <iterator>

namespace swellmark {

namespace {

// The order matters: entry n - 1 must carry type n, because route_of does not look at the type
// field. Analyses 9 and 11 share their dialog and result window, as do 10 and 12, so a window name
// alone does not tell which analysis is running.
constexpr AnalysisRoute Routes[] = {
    {1, "1) 日 足　ローソク足　と　移動 平均線", "日足ローソク足と長短期移動平均線", window::MovingAverages,
     window::Candles},
    {2, "2) 移動平均 からの 日足乖離率 曲線", "長短期移動平均線からの日足乖離率曲線", window::MovingAverages,
     window::Deviations},
    {3, "3) 移動平均からの日足乖離率の分布", "移動平均からの日足乖離率の分類", window::MovingAverage,
     window::DeviationHistogram},
    {4, "4) 対  数   日  足   ロ  ー  ソ  ク   足", "対数日足ローソク足", window::MovingAverage, window::LogCandles},
    {5, "5) ＴＷ 天底 付き 日足 折れ線 グラフ", "ＴＷ天底付き日足折れ線グラフ", window::WaveParameters,
     window::WaveChart},
    {6, "6) 日  足   Ｔ  Ｗ   変  化  率  曲  線", "日足ＴＷ変化率曲線", window::WaveParameters, window::WaveRates},
    {7, "7) 日  足 Ｔ Ｗ 変  化  率  の  分  布", "日足ＴＷ変化率の分布", window::WaveParameters,
     window::WaveHistogram},
    {8, "8) 全銘柄 ＴＷ 天底変化率 の 分布", "全銘柄のＴＷ天底の分布", window::WaveParameters, window::ScanHistogram},
    {9, "9)下げ過剰反応 発生状況 棒グラフ", "下げ過剰反応の発生状況", window::ReactionParameters,
     window::ReactionChart},
    {10, "10)日付指定下げ過剰反応銘柄表示", "日付指定下げ過剰反応銘柄表示", window::ReactionCalendar,
     window::ReactionList},
    {11, "11)上げ過剰反応 発生状況棒グラフ", "上げ過剰反応の発生状況", window::ReactionParameters,
     window::ReactionChart},
    {12, "12)日付指定上げ過剰反応銘柄表示", "日付指定上げ過剰反応銘柄表示", window::ReactionCalendar,
     window::ReactionList},
};

// Entry n - 1 belongs to analysis n. The titles for 2, 3 and 8 are worded differently from those
// in Routes, so comparing titles does not reliably identify an analysis.
constexpr ParameterReturn PickerReturns[] = {
    {"日足ローソク足と長短期移動平均線", window::MovingAverages},
    {"長短期移動平均からの日足乖離率曲線", window::MovingAverages},
    {"移動平均からの日足乖離率の分布", window::MovingAverage},
    {"対数日足ローソク足", window::MovingAverage},
    {"ＴＷ天底付き日足折れ線グラフ", window::WaveParameters},
    {"日足ＴＷ変化率曲線", window::WaveParameters},
    {"日足ＴＷ変化率の分布", window::WaveParameters},
    {"CD-R内全銘柄のＴＷ天底変化率の分布", window::WaveParameters},
};

// A null title inside `to` means the current title stays, which differs from finding no entry at
// all. For the reaction windows this keeps the title right for either of the two analyses that
// share them.
struct ResultReturn {
    const char* window;
    ParameterReturn to;
};

// The wave windows reopen their dialog under the title they show.
constexpr ResultReturn ResultReturns[] = {
    {window::Candles, {"日足ローソク足と長短期移動平均線", window::MovingAverages}},
    {window::Deviations, {"移動平均からの日足乖離率曲線", window::MovingAverages}},
    {window::DeviationHistogram, {"移動平均からの日足乖離率の分布", window::MovingAverage}},
    {window::LogCandles, {"対数日足ローソク足", window::MovingAverage}},
    {window::WaveChart, {nullptr, window::WaveParameters}},
    {window::WaveRates, {nullptr, window::WaveParameters}},
    {window::WaveHistogram, {nullptr, window::WaveParameters}},
    {window::ScanHistogram, {nullptr, window::WaveParameters}},
    {window::ReactionChart, {nullptr, window::ReactionParameters}},
    {window::ReactionList, {nullptr, window::ReactionCalendar}},
};

} // namespace

const AnalysisRoute* route_of(int type) {
    // Checked before the subtraction, as type 0 would otherwise read in front of the table.
    if (type < 1 || type > static_cast<int>(std::size(Routes))) return nullptr;
    return &Routes[type - 1];
}

std::optional<ParameterReturn> picker_parameter_return(int type) {
    if (type < 1 || type > static_cast<int>(std::size(PickerReturns))) return std::nullopt;
    return PickerReturns[type - 1];
}

std::optional<ParameterReturn> result_parameter_return(std::string_view result_window) {
    // The string_view comparison goes by content, so the caller's name need not be the same
    // pointer as the constant in `window`.
    for (const ResultReturn& r : ResultReturns)
        if (result_window == r.window) return r.to;
    return std::nullopt;
}

} // namespace swellmark
