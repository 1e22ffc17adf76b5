#pragma once
// The spread program's dialogs over their rules: contract (102), futures code and day (134), two
// contracts (125), two futures codes and a day (108), one day (104), a period (128), the trade
// ratios (119) and the start-up action list (124).
#include "rules/action_list.h"
#include "rules/selection_rules.h"

#include "common/selection/date_selection_dlg.h"
#include "common/selection/selection_dialog.h"

#include <functional>

namespace corspr {

// A selection dialog whose controls follow its rules. Showing it again (the opening commands'
// retry) keeps what the user typed.
class SpreadSelectionDialog : public common::selection::SelectionDialog {
public:
    int ShowModal() override;

protected:
    SpreadSelectionDialog(wxWindow* parent, const char* title, int resource, SelectionRules& rules);
    // Lays out the body with the dialog's buttons and binds the rules.
    void Complete(wxSizer* body, bool withHelp);

private:
    SelectionRules& rules_;
    bool opened_ = false;
};

class ContractSelectionDlg : public SpreadSelectionDialog {
public:
    ContractSelectionDlg(wxWindow* parent, const platform::Profile& profile);
    ContractSelection rules;
};

class CodeDateSelectionDlg : public SpreadSelectionDialog {
public:
    CodeDateSelectionDlg(wxWindow* parent, const platform::Profile& profile);
    CodeDateSelection rules;
};

class ContractPairSelectionDlg : public SpreadSelectionDialog {
public:
    ContractPairSelectionDlg(wxWindow* parent, const platform::Profile& profile);
    ContractPairSelection rules;
};

class TwoCommoditySelectionDlg : public SpreadSelectionDialog {
public:
    TwoCommoditySelectionDlg(wxWindow* parent, const platform::Profile& profile);
    TwoCommoditySelection rules;
};

class PeriodSelectionDlg : public SpreadSelectionDialog {
public:
    PeriodSelectionDlg(wxWindow* parent, const platform::Profile& profile);
    PeriodSelection rules;
};

class TradeRatioSelectionDlg : public SpreadSelectionDialog {
public:
    TradeRatioSelectionDlg(wxWindow* parent, const platform::Profile& profile);
    TradeRatioSelection rules;
};

// Dialog 104: one day, with the caller's prompt and date text.
class DayDialog : public common::selection::DateSelectionDlg {
public:
    explicit DayDialog(wxWindow* parent);
};

// Dialog 124: runs the chosen entry's command through `run` after the dialog has closed.
void RunActionList(wxWindow* parent, const platform::Profile& profile, std::function<void(int)> run);

} // namespace corspr
