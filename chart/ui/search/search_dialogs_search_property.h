#pragma once
// The search target dialog (150) without its window: market or name group, date, sort and test
// mode, kept in SearchSettings and remembered in "LastSelection".
#include "search/search_dialogs_rules.h"

#include "common/instrument/dialog_controls.h"

#include <functional>

namespace chart {

namespace search_property_ids {
inline constexpr int Dialog = 150;
inline constexpr int Market = 1149, NameGroup = 1153, Browse = 1154, Date = 1057, SortNone = 1166, SortAscending = 1167,
                     SortDescending = 1168, TestMode = 1106;
} // namespace search_property_ids

// The five entries of the market lists of both settings dialogs.
inline constexpr const char* MarketNames[5] = {"全市場", "日本株", "東証", "米国株", "銘柄群"};

// Fills a market list and selects an index (nothing outside 0 to 4).
void ShowMarketList(common::instrument::DialogControls& controls, int list, int index);

class SearchProperty {
public:
    using Exclaim = std::function<void(const std::string& text)>;
    // The open dialog for a name group, from the current text; nothing when cancelled.
    using BrowseNameGroup = std::function<std::optional<std::string>(const std::string& current)>;

    SearchProperty(const platform::Profile& profile, ledra::Date latest);

    void Attach(common::instrument::DialogControls& controls) { controls_ = &controls; }
    void OnInitDialog();
    void OnSelection(int id);
    void OnClick(int id, const BrowseNameGroup& browse);
    // Takes the controls, checks them (a refusal focuses its control) and remembers the choice.
    bool OnOK(const search_dialogs::TradingDay& tradingDay, const Exclaim& exclaim);

    SearchSettings settings;

private:
    void EnableNameGroup();

    const platform::Profile& profile_;
    common::instrument::DialogControls* controls_ = nullptr;
};

} // namespace chart
