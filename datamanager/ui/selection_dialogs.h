/*
 * Ties each dialog window to a rules object that the caller passes in by reference. The shared
 * template turns control events into calls on that object, hands over its OnOK for the OK button,
 * then attaches the controls and initialises them. Only references are kept in the handlers, so
 * the rules object must outlive them.
 */
#pragma once
// The windows of the data manager's instrument, date, trading-term, rename and settings dialogs:
// each binds its rules (rules/) to wx controls.
#include "rules/date_selection.h"
#include "rules/download_preference.h"
#include "rules/name_date_selection.h"
#include "rules/name_selection.h"
#include "rules/stock_info_edit.h"
#include "rules/trading_term.h"

#include "common/selection/selection_dialog.h"

namespace cordtmgr {

// A dialog whose controls run the rules: the reactions the rules have, OK through them.
template <typename Rules> class RulesDialog : public common::selection::SelectionDialog {
public:
    using SelectionDialog::SelectionDialog;

protected:
    void Complete(wxSizer* body, Rules& rules, bool withHelp) {
        common::instrument::WxDialogControls::Reactions reactions;
        // The requires test is settled at compile time and never calls OnText; the 0 only probes
        // that an int is accepted. A rules class without the method still compiles, and its
        // reaction is left unset.
        if constexpr (requires { rules.OnText(0); }) reactions.text = [&rules](int id) { rules.OnText(id); };
        if constexpr (requires { rules.OnSelection(0); })
            reactions.selection = [&rules](int id) { rules.OnSelection(id); };
        if constexpr (requires { rules.OnClick(0); }) reactions.click = [&rules](int id) { rules.OnClick(id); };
        // The reactions are moved away here, so every handler must be assigned before this call.
        Finish(
            body, std::move(reactions), [&rules] { return rules.OnOK(); }, withHelp);
        // Attached before OnInitDialog, which may need the controls.
        rules.Attach(windows_);
        rules.OnInitDialog();
        // Fitted last, so that the size reflects what OnInitDialog changed.
        Fit();
    }
};

class NameSelectionDlg : public RulesDialog<NameSelection> {
public:
    NameSelectionDlg(wxWindow* parent, NameSelection& rules);
};

class NameDateSelectionDlg : public RulesDialog<NameDateSelection> {
public:
    NameDateSelectionDlg(wxWindow* parent, NameDateSelection& rules);
};

class DateSelectionDlg : public RulesDialog<DateSelection> {
public:
    DateSelectionDlg(wxWindow* parent, DateSelection& rules);
};

class TradingTermDlg : public RulesDialog<TradingTerm> {
public:
    TradingTermDlg(wxWindow* parent, TradingTerm& rules);
};

class StockInfoEditDialog : public RulesDialog<StockInfoEdit> {
public:
    StockInfoEditDialog(wxWindow* parent, StockInfoEdit& rules);
};

class CorDataPreferenceDialog : public RulesDialog<DownloadPreference> {
public:
    CorDataPreferenceDialog(wxWindow* parent, DownloadPreference& rules);
};

} // namespace cordtmgr
