/*
 * Runs the search target dialog on an abstract set of controls, without knowing the window. The
 * constructor loads the remembered settings, Attach must supply the controls before any other
 * method is called, and OnInitDialog shows the settings. Selection and click events keep the name
 * group controls in step, and OnOK reads everything back, checks it and stores it.
 */
#include "search/search_dialogs_search_property.h"

namespace chart {

using namespace search_property_ids;

void ShowMarketList(common::instrument::DialogControls& controls, int list, int index) {
    controls.clear_items(list);
    for (int i = 0; i < 5; ++i)
        controls.append_item(list, MarketNames[i], i);
    // An index outside the five entries, for instance from a damaged profile entry, shows no
    // selection instead of a wrong market.
    controls.select(list, index >= AllMarkets && index <= NameGroupMarket ? index : -1);
}

SearchProperty::SearchProperty(const platform::Profile& profile, ledra::Date latest) : profile_(profile) {
    search_dialogs::LoadSearchSettings(profile, settings, latest);
}

void SearchProperty::OnInitDialog() {
    auto& c = *controls_;
    ShowMarketList(c, Market, settings.market_index);
    c.set_text(NameGroup, settings.name_group_path);
    c.set_text(Date, settings.date_text);
    // An unknown stored order falls back to none, so that exactly one of the three radio buttons
    // is checked.
    const int sort = settings.sort >= SortNoOrder && settings.sort <= SortDescendingOrder ? settings.sort : SortNoOrder;
    c.set_checked(SortNone, sort == SortNoOrder);
    c.set_checked(SortAscending, sort == SortAscendingOrder);
    c.set_checked(SortDescending, sort == SortDescendingOrder);
    c.set_checked(TestMode, settings.test);
    EnableNameGroup();
}

void SearchProperty::EnableNameGroup() {
    // 4 is the position of the name group entry, the last in MarketNames.
    const bool group = controls_->selection(Market) == 4;
    common::instrument::enable_all(*controls_, {NameGroup, Browse}, group);
}

void SearchProperty::OnSelection(int id) {
    if (id == Market) EnableNameGroup();
}

void SearchProperty::OnClick(int id, const BrowseNameGroup& browse) {
    if (id != Browse || !browse) return;
    if (auto path = browse(controls_->text(NameGroup))) controls_->set_text(NameGroup, *path);
}

bool SearchProperty::OnOK(const search_dialogs::TradingDay& tradingDay, const Exclaim& exclaim) {
    auto& c = *controls_;
    // The controls are read straight into settings, so a refused attempt stays there; the profile
    // is written only after the check passes.
    settings.market_index = c.selection(Market);
    settings.name_group_path = c.text(NameGroup);
    settings.date_text = c.text(Date);
    settings.sort = c.checked(SortDescending)  ? SortDescendingOrder
                    : c.checked(SortAscending) ? SortAscendingOrder
                                               : SortNoOrder;
    settings.test = c.checked(TestMode);
    if (auto refusal = search_dialogs::CheckSearch(settings, tradingDay)) {
        exclaim(refusal->text);
        c.focus(refusal->control);
        return false;
    }
    search_dialogs::StoreSearchSettings(profile_, settings);
    return true;
}

} // namespace chart
