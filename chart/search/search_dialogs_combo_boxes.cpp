#include "search/search_dialogs_combo_boxes.h"

namespace chart {

namespace {

std::vector<std::string> PriceNames(bool exit) {
    return {"始値(翌日は-1日)", "高値",     "安値",     "終値",          exit ? "終期間高値" : "期間高値",
            "期間安値",         "移動平均", "指数平均", "標準偏差バンド"};
}

// The catalogue ids of the price list in its order: the four prices, then from the period high on.
constexpr int PriceIds[IndicatorComboBoxForInspect::PriceCount] = {
    indicator::Open,         indicator::High,      indicator::Low,           indicator::Close,
    indicator::PeriodHigh,   indicator::PeriodLow, indicator::MovingAverage, indicator::ExpMovingAverage,
    indicator::BollingerBand};
constexpr int FirstPeriodPosition = 4;

} // namespace

IndicatorComboBoxForSearch::IndicatorComboBoxForSearch(Loader loader, UserIndicatorList& users)
    : IndicatorComboBox(SearchListNames(), std::move(loader), users) {}

IndicatorComboBoxForSearch::IndicatorComboBoxForSearch(std::vector<std::string> names, Loader loader,
                                                       UserIndicatorList& users)
    : IndicatorComboBox(std::move(names), std::move(loader), users) {}

const IndicatorCatalogEntry* IndicatorComboBoxForSearch::GetEntry() const {
    const int position = GetCurSel();
    if (position < 0) return nullptr;
    if (position < SearchListSize()) return &IndicatorCatalog[SearchListId(position)];
    const auto user = static_cast<std::size_t>(position - SearchListSize());
    return user < Users().size() ? &Users()[user] : nullptr;
}

void IndicatorComboBoxForSearch::Exchange(bool saving) {
    if (!saving) {
        // A user entry's index counts from the catalogue's end, as in the chart's list.
        SetCurSel(index_ >= IndicatorCount ? SearchListSize() + (index_ - IndicatorCount) : SearchListPosition(index_));
        return;
    }
    const int position = GetCurSel();
    if (position < SearchListSize()) {
        index_ = SearchListId(position);
        return;
    }
    const auto user = static_cast<std::size_t>(position - SearchListSize());
    if (user < Users().size()) progId_ = Users()[user].progId;
    index_ = -1;
}

IndicatorComboBoxForInspect::IndicatorComboBoxForInspect(bool exit)
    : IndicatorComboBoxForSearch(PriceNames(exit), {}, UserIndicators()) {
    index_ = -1;
}

int IndicatorComboBoxForInspect::IdOfPosition(int position) {
    if (position < 0 || position >= PriceCount) return -1;
    return PriceIds[position];
}

int IndicatorComboBoxForInspect::PositionOfId(int id) {
    if (id < 0) return -1;
    // Counted from the first id of its part of the list, so the volume and open-interest ids
    // between the parts land on positions of the first part, as stored conditions always read.
    const int position =
        id <= indicator::Close ? id - PriceIds[0] : id - PriceIds[FirstPeriodPosition] + FirstPeriodPosition;
    return position >= 0 && position < PriceCount ? position : -1;
}

const IndicatorCatalogEntry* IndicatorComboBoxForInspect::GetEntry() const {
    const int id = IdOfPosition(GetCurSel());
    return id < 0 ? nullptr : &IndicatorCatalog[id];
}

void IndicatorComboBoxForInspect::Exchange(bool saving) {
    if (saving)
        index_ = IdOfPosition(GetCurSel());
    else
        SetCurSel(PositionOfId(index_));
}

std::optional<ParameterDisplay> IndicatorComboBoxForInspect::ParametersAfterChange(int step) const {
    auto display = ShowParameters(true, step);
    if (!display) return display;
    const int id = IdOfPosition(GetCurSel());
    // New strings rather than assignments, which GCC 12 misreads as overlapping copies
    // (-Wrestrict) in optimised builds.
    if (id == indicator::Open) display->edits[0].text.emplace("-1");
    if (id == indicator::High || id == indicator::Low) display->edits[0].text.emplace("1");
    return display;
}

} // namespace chart
