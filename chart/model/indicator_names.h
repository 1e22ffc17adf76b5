#pragma once
// The names under which the indicators are listed: in the chart's series dialog ids 0 to 47, in
// the search-condition dialog ids 0 to 43, four of them with other texts (row 6 is the quoted
// close in a condition program, row 7 the volume).
#include "model/indicator_catalog.h"

#include <array>

namespace chart {

inline constexpr const char* IndicatorChartNames[IndicatorCount] = {
    "四本値",
    "定数",
    "始値",
    "高値",
    "安値",
    "終値",
    "出来高(棒)",
    "出来高(折れ線)",
    "建玉数(225先物前日)",
    "期間高値",
    "期間安値",
    "移動平均",
    "指数平均",
    "標準偏差バンド",
    "かい離率",
    "モメンタム",
    "変化率(ROC)",
    "ボラティリティ",
    "サイコロジカルライン",
    "ストキャスティクス%K",
    "ストキャスティクス%D",
    "ストキャスティクスSD",
    "%R(ラリー)",
    "MACD",
    "MACDシグナル",
    "MACDヒストグラム",
    "RSI(相対力指数)",
    "RCI(順位相関係数)",
    "TW変化率",
    "+DI(方向性指標)",
    "-DI(方向性指標)",
    "DX(DMI)",
    "ADX",
    "ADXR",
    "SAR(パラボリック)",
    "一目均衡表 転換線",
    "一目均衡表 基準線",
    "一目均衡表 先行スパン1",
    "一目均衡表 先行スパン2",
    "一目均衡表 遅行スパン",
    "出来高移動平均",
    "オンバランスボリューム",
    "ボリュームレシオ",
    "和光ボリュームレシオ",
    "オプション理論価格",
    "オプションIV",
    "2銘柄サヤ(棒)",
    "2銘柄サヤ(折れ線)",
};

// The search list holds ids 0 to 43; user indicators follow it from this position.
inline constexpr int SearchIndicatorCount = indicator::OptionFairValue;

namespace detail {
constexpr std::array<const char*, SearchIndicatorCount> search_names() {
    std::array<const char*, SearchIndicatorCount> names{};
    for (int id = 0; id < SearchIndicatorCount; ++id)
        names[id] = IndicatorChartNames[id];
    names[indicator::FourPrices] = "(条件なし)";
    names[indicator::VolumeBars] = "終値(呼値)";
    names[indicator::VolumeLine] = "出来高";
    names[indicator::OpenInterest] = "建玉数(225先物)";
    return names;
}
} // namespace detail

inline constexpr std::array<const char*, SearchIndicatorCount> IndicatorSearchNames = detail::search_names();

} // namespace chart
