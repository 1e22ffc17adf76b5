/*
 * Builds the window of the search target dialog and connects it to the SearchProperty base, which
 * holds the settings and the logic. The constructor lays out the controls, forwards list changes
 * and clicks to the base, and supplies what the base leaves open: the file picker, the trading-day
 * check and the warning box. ShowModal fills the controls from the settings before showing the
 * window.
 */
#include "search/search_dialogs_search_property_dlg.h"

#include "search/search_dialogs_controls.h"

#include <platform/ui/wx_text.h>

#include <wx/sizer.h>
#include <wx/statbox.h>

namespace chart {

using namespace search_property_ids;

// The base keeps a reference to profile and writes to it on OK, so the profile must outlive the
// dialog.
SearchPropertyDlg::SearchPropertyDlg(wxWindow* parent, const platform::Profile& profile, ledra::Date latest,
                                     search_dialogs::TradingDay tradingDay)
    : SelectionDialog(parent, "検索対象", Dialog), SearchProperty(profile, latest) {
    common::selection::ControlBuilder make(this, windows_);
    auto* body = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(3, 6, 6);
    grid->Add(make.Label(0, "対象(&M):"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(make.Choice(Market), 0, wxEXPAND);
    // Fills the third column, which only the name group row uses for its button; without it the
    // next label would move up into this row.
    grid->AddSpacer(0);
    grid->Add(make.Label(0, "銘柄群(&G):"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(make.Edit(NameGroup), 1, wxEXPAND);
    grid->Add(make.Button(Browse, "参照(&B)..."));
    grid->Add(make.Label(0, "検索日(&D):"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(make.Edit(Date), 0, wxEXPAND);
    grid->AddSpacer(0);
    grid->AddGrowableCol(1);
    body->Add(grid, 0, wxEXPAND);
    auto* sort = new wxStaticBoxSizer(wxHORIZONTAL, this, platform::ui::to_wx("最終行の値で並べ替え"));
    sort->Add(make.Radio(SortNone, "なし(&N)", true), 0, wxALL, 4);
    sort->Add(make.Radio(SortAscending, "昇順(&U)", false), 0, wxALL, 4);
    sort->Add(make.Radio(SortDescending, "降順(&W)", false), 0, wxALL, 4);
    body->Add(sort, 0, wxEXPAND | wxTOP, 8);
    body->Add(make.Check(TestMode, "テスト(&E)"), 0, wxTOP, 8);
    common::instrument::WxDialogControls::Reactions reactions;
    reactions.selection = [this](int id) { OnSelection(id); };
    reactions.click = [this](int id) {
        OnClick(id, [this](const std::string& current) {
            return BrowseExistingFile(this, current, "銘柄群 (*.lqn)|*.lqn");
        });
    };
    // tradingDay is moved into the OK handler because the handler runs long after the
    // constructor's parameter is gone.
    Finish(body, std::move(reactions),
           [this, tradingDay = std::move(tradingDay)] { return OnOK(tradingDay, ExclaimBox); });
    Attach(windows_);
}

int SearchPropertyDlg::ShowModal() {
    // Runs on every showing, so a dialog shown again starts from the current settings, not from
    // edits left by a cancelled round.
    SearchProperty::OnInitDialog();
    return SelectionDialog::ShowModal();
}

} // namespace chart
