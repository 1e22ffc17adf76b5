#pragma once
// The verification settings dialog (159) without its window: direction, entry and exit prices,
// holding rule, loss cut, market, period, optimisation range, unit, commission and test mode,
// kept in InspectSettings and remembered in "LastSelection".
#include "search/search_dialogs_combo_boxes.h"
#include "search/search_dialogs_rules.h"

#include "common/instrument/dialog_controls.h"
#include "selection/indicator_list_adapter.h"

#include <functional>

namespace chart {

namespace inspect_property_ids {
inline constexpr int Dialog = 159;
inline constexpr int Buy = 1137, Sell = 1138, DayTrade = 1143, Hold = 1046, ExitPath = 1140, BrowseExit = 1148,
                     Entry = 1158, Exit = 1166, First = 1146, Last = 1147, TestMode = 1106, Market = 1149,
                     NameGroup = 1153, BrowseNameGroup = 1154, OptimMin = 1174, OptimMax = 1175, PerUnit = 1150,
                     PerYen = 1151, Commission = 1152, CutRate = 1155, CutDays = 1156;
inline constexpr selection::ParameterControls EntryParameters{{1159, 1160, 1161}, 1162, {1163, 1164, 1165}};
inline constexpr selection::ParameterControls ExitParameters{{1167, 1168, 1169}, 1170, {1171, 1172, 1173}};
} // namespace inspect_property_ids

class InspectProperty {
public:
    using Exclaim = std::function<void(const std::string& text)>;
    // An open dialog (default extension, filter) from the current text; nothing when cancelled.
    using Browse = std::function<std::optional<std::string>(const std::string& current, const char* extension,
                                                            const char* filter)>;

    InspectProperty(const platform::Profile& profile, ledra::Date latest, int step);

    void Attach(common::instrument::DialogControls& controls);
    void OnInitDialog();
    void OnSelection(int id);
    void OnClick(int id, const Browse& browse);
    bool OnOK(const Exclaim& exclaim);

    InspectSettings settings;
    IndicatorComboBoxForInspect entry{false};
    IndicatorComboBoxForInspect exit{true};

private:
    void EnableHoldControls();
    void ShowPriceDefaults(IndicatorComboBoxForInspect& combo, selection::IndicatorListAdapter& list,
                           const selection::ParameterControls& ids);

    const platform::Profile& profile_;
    int step_;
    common::instrument::DialogControls* controls_ = nullptr;
    std::optional<selection::IndicatorListAdapter> entryList_;
    std::optional<selection::IndicatorListAdapter> exitList_;
};

} // namespace chart
