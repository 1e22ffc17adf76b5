#pragma once
// Dialog 150 "検索対象": the window of SearchProperty.
#include "search/search_dialogs_search_property.h"

#include "common/selection/selection_dialog.h"

namespace chart {

class SearchPropertyDlg : public common::selection::SelectionDialog, public SearchProperty {
public:
    // tradingDay: whether the database trades on a date.
    SearchPropertyDlg(wxWindow* parent, const platform::Profile& profile, ledra::Date latest,
                      search_dialogs::TradingDay tradingDay);
    int ShowModal() override;
    // Lays the stored choice into the controls (ShowModal does it first).
    void Prepare() { SearchProperty::OnInitDialog(); }
};

} // namespace chart
