/*
 * Runs the verification dialog on an abstract set of controls. Settings come from the profile in
 * the constructor, Attach ties the entry and exit indicator combos to their lists, and
 * OnInitDialog shows everything; Attach has to come first because the other methods use the
 * controls and list adapters it sets up. Events then adjust parameters and enabled states. OnOK
 * gathers the controls into a copy of the settings, which replaces the real ones and reaches the
 * profile only if all checks pass.
 */
#include "search/search_dialogs_verification.h"

#include "search/search_dialogs_search_property.h"

#include <platform/ui/framework_texts.h>

namespace chart {

using namespace inspect_property_ids;

InspectProperty::InspectProperty(const platform::Profile& profile, ledra::Date latest, int step)
    : profile_(profile), step_(step) {
    search_dialogs::LoadInspectSettings(profile, settings, latest);
}

void InspectProperty::Attach(common::instrument::DialogControls& controls) {
    controls_ = &controls;
    // The adapters are tied to these particular controls, so attaching again rebuilds both.
    entryList_.emplace(entry, controls, Entry);
    exitList_.emplace(exit, controls, Exit);
}

void InspectProperty::OnInitDialog() {
    auto& c = *controls_;
    const auto& s = settings;
    c.set_checked(Buy, s.direction == EntryBuy);
    // Buy and Sell are tested as opposites, so exactly one is checked even if the stored direction
    // is neither known value. The other radio pairs below follow the same pattern.
    c.set_checked(Sell, s.direction != EntryBuy);
    c.set_checked(DayTrade, s.hold == HoldSameDay);
    c.set_checked(Hold, s.hold != HoldSameDay);
    c.set_text(ExitPath, s.exit_path);
    entryList_->SyncItems();
    exitList_->SyncItems();
    // The lists get their items first, then the index goes through the combo to the list:
    // SetIndex, Exchange(false), ShowSelection. OnOK takes the reverse path.
    entry.SetIndex(s.entry_indicator);
    exit.SetIndex(s.exit_indicator);
    entry.Exchange(false);
    exit.Exchange(false);
    entryList_->ShowSelection();
    exitList_->ShowSelection();
    entryList_->ShowParameters(false, step_, EntryParameters);
    exitList_->ShowParameters(false, step_, ExitParameters);
    // Written after ShowParameters, so the edits end up with the remembered values.
    const auto texts = search_dialogs::InspectTextsOf(s);
    for (int i = 0; i < 3; ++i) {
        c.set_text(EntryParameters.edits[i], texts.entryArgs[i]);
        c.set_text(ExitParameters.edits[i], texts.exitArgs[i]);
    }
    c.set_text(First, s.first_text);
    c.set_text(Last, s.last_text);
    c.set_checked(TestMode, s.test);
    ShowMarketList(c, Market, s.market_index);
    c.set_text(NameGroup, s.name_group_path);
    c.set_text(OptimMin, texts.optimMin);
    c.set_text(OptimMax, texts.optimMax);
    c.set_checked(PerUnit, s.unit == ResultPerUnit);
    c.set_checked(PerYen, s.unit != ResultPerUnit);
    c.set_text(Commission, texts.commission);
    c.set_text(CutRate, texts.cutRate);
    c.set_text(CutDays, texts.cutDays);
    // The enabled states are derived from the controls themselves, so this must follow the
    // checking of DayTrade and the filling of the market list.
    EnableHoldControls();
    common::instrument::enable_all(c, {NameGroup, BrowseNameGroup}, c.selection(Market) == 4);
}

// The exit condition file and the cut limits apply only to positions held beyond the day, so a day
// trade disables them.
void InspectProperty::EnableHoldControls() {
    common::instrument::enable_all(*controls_, {ExitPath, BrowseExit, CutRate, CutDays}, !controls_->checked(DayTrade));
}

// Called when the user picks another indicator, not on opening, where it would replace the
// remembered parameter. Only the first edit gets a default text here, and only if the combo offers
// one for this step.
void InspectProperty::ShowPriceDefaults(IndicatorComboBoxForInspect& combo, selection::IndicatorListAdapter& list,
                                        const selection::ParameterControls& ids) {
    list.ShowParameters(true, step_, ids);
    if (const auto display = combo.ParametersAfterChange(step_); display && display->edits[0].text)
        controls_->set_text(ids.edits[0], *display->edits[0].text);
}

void InspectProperty::OnSelection(int id) {
    if (id == Entry) ShowPriceDefaults(entry, *entryList_, EntryParameters);
    if (id == Exit) ShowPriceDefaults(exit, *exitList_, ExitParameters);
    if (id == Market)
        common::instrument::enable_all(*controls_, {NameGroup, BrowseNameGroup}, controls_->selection(Market) == 4);
}

void InspectProperty::OnClick(int id, const Browse& browse) {
    // Handled before the test for browse, so the radio buttons work even when no file picker was
    // passed.
    if (id == DayTrade || id == Hold) EnableHoldControls();
    if (!browse) return;
    if (id == BrowseExit) {
        // A cancelled picker returns nothing and leaves the path as it was.
        if (auto path = browse(controls_->text(ExitPath), "lqs", "検索条件 (*.lqs)|*.lqs"))
            controls_->set_text(ExitPath, *path);
    } else if (id == BrowseNameGroup) {
        if (auto path = browse(controls_->text(NameGroup), "lqn", "銘柄群 (*.lqn)|*.lqn"))
            controls_->set_text(NameGroup, *path);
    }
}

bool InspectProperty::OnOK(const Exclaim& exclaim) {
    auto& c = *controls_;
    // Returns false so that each failed check can report, move the focus and leave OnOK in one
    // statement.
    auto refuse = [&](const search_dialogs::Refusal& refusal) {
        exclaim(refusal.text);
        c.focus(refusal.control);
        return false;
    };
    // Both the exchange and the check write into what they are given before they may refuse.
    // Working on a copy keeps settings unchanged until everything has passed.
    InspectSettings s = settings;
    s.direction = c.checked(Sell) ? EntrySell : EntryBuy;
    s.hold = c.checked(Hold) ? HoldUntilExit : HoldSameDay;
    s.exit_path = c.text(ExitPath);
    search_dialogs::InspectTexts texts;
    for (int i = 0; i < 3; ++i) {
        texts.entryArgs[i] = c.text(EntryParameters.edits[i]);
        texts.exitArgs[i] = c.text(ExitParameters.edits[i]);
    }
    texts.optimMin = c.text(OptimMin);
    texts.optimMax = c.text(OptimMax);
    texts.commission = c.text(Commission);
    texts.cutRate = c.text(CutRate);
    texts.cutDays = c.text(CutDays);
    // Numbers are read before the indicators, so a mistyped parameter is reported ahead of a
    // missing indicator.
    if (auto refusal = search_dialogs::ExchangeInspect(texts, s)) return refuse(*refusal);
    // The list selection must reach the combo before Exchange(true), and GetIndex is asked only
    // after that; otherwise it could return the earlier choice.
    entryList_->TakeSelection();
    exitList_->TakeSelection();
    entry.Exchange(true);
    exit.Exchange(true);
    s.entry_indicator = entry.GetIndex();
    s.exit_indicator = exit.GetIndex();
    s.first_text = c.text(First);
    s.last_text = c.text(Last);
    s.test = c.checked(TestMode);
    s.market_index = c.selection(Market);
    s.name_group_path = c.text(NameGroup);
    s.unit = c.checked(PerYen) ? ResultPerYen : ResultPerUnit;
    if (auto refusal = search_dialogs::CheckInspect(s)) return refuse(*refusal);
    // The copy now also holds the market argument and period dates set by CheckInspect, and its
    // date texts are known to be readable, which the stored month count needs.
    settings = s;
    search_dialogs::StoreInspectSettings(profile_, settings);
    return true;
}

} // namespace chart
