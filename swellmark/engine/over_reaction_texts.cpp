/*
 * Builds the title, caption and headings of the over-reaction analyses from the rates, date and
 * counts in SwellState. The parameter title and the list heading both take their wording from
 * direction_words(), so they follow AnalysisType in the same way.
 */
#include "engine/over_reaction_texts.h"

#include "engine/number_text.h"
#include "engine/ole_date.h"
#include "engine/over_reaction.h"

#include <algorithm>

namespace swellmark {

DirectionWords direction_words(std::int16_t analysis_type) {
    if (reaction_direction(analysis_type) == ReactionDirection::Up) return {"上げ", "上昇", "上昇率"};
    return {"下げ", "下降", "下降率"};
}

std::string over_reaction_title(const SwellState& state) {
    return std::string("ＴＷ波動率") + S(state.WaveRatePercent) + "％、" + direction_words(state.AnalysisType).rate +
           S(state.ReactionRatePercent) + "％過剰反応の発生状況";
}

std::string occurrence_heading(const SwellState& state) {
    // Day bins count from 1. The smaller of ReferenceDayCount and LastStorageDay ends the sum
    // within the day storage, and the wide total leaves room for many stocks.
    long long total = 0;
    for (int k = 1; k <= std::min<int>(state.ReferenceDayCount, LastStorageDay); ++k)
        total += state.ScanBins[k];
    return state.AnalysisTitle + "（延べ回数" + S(total) + "回）";
}

std::string list_caption(const SwellState& state) {
    return short_date_text(state.ChosenDate) + "：" + state.AnalysisTitle;
}

std::string list_heading(const SwellState& state) {
    DirectionWords words = direction_words(state.AnalysisType);
    return short_date_text(state.ChosenDate) + "に発生したＴＷ波動率" + S(state.WaveRatePercent) + "％・" + words.rate +
           S(state.ReactionRatePercent) + "％の" + words.move + "過剰反応銘柄 ";
}

} // namespace swellmark
