#pragma once
// Titles and headings of the over-reaction analyses, in the words of their direction.
#include "engine/swell_state.h"

#include <cstdint>
#include <string>

namespace swellmark {

// "下げ"/"上げ", "下降"/"上昇" and "下降率"/"上昇率" by AnalysisType (9 and 10 down, 11 and 12 up).
struct DirectionWords {
    const char* move;  // 下げ
    const char* trend; // 下降
    const char* rate;  // 下降率
};
DirectionWords direction_words(std::int16_t analysis_type);

// The parameter dialog's title: "ＴＷ波動率 25％、下降率 60％過剰反応の発生状況".
std::string over_reaction_title(const SwellState& state);
// The bar graph's heading: AnalysisTitle & "（延べ回数" & Str(total) & "回）", total the sum of
// ScanBins over the reference days.
std::string occurrence_heading(const SwellState& state);
// The one-date list's caption: the chosen date & "：" & AnalysisTitle.
std::string list_caption(const SwellState& state);
// The one-date list's heading once a scan went through.
std::string list_heading(const SwellState& state);

} // namespace swellmark
