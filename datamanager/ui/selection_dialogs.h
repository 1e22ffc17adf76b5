#pragma once
// The windows of the data manager's instrument, date, trading-term, rename and settings dialogs:
// each binds its rules (rules/) to wx controls.
#include "rules/date_selection.h"
#include "rules/download_preference.h"
#include "rules/name_date_selection.h"
#include "rules/name_selection.h"
#include "rules/stock_info_edit.h"
#include "rules/trading_term.h"

#include "selection/selection_dialog.h"

namespace cordtmgr {

class NameSelectionDlg : public chart::selection::SelectionDialog {
public:
    NameSelectionDlg(wxWindow* parent, NameSelection& rules);
};

class NameDateSelectionDlg : public chart::selection::SelectionDialog {
public:
    NameDateSelectionDlg(wxWindow* parent, NameDateSelection& rules);
};

class DateSelectionDlg : public chart::selection::SelectionDialog {
public:
    DateSelectionDlg(wxWindow* parent, DateSelection& rules);
};

class TradingTermDlg : public chart::selection::SelectionDialog {
public:
    TradingTermDlg(wxWindow* parent, TradingTerm& rules);
};

class StockInfoEditDialog : public chart::selection::SelectionDialog {
public:
    StockInfoEditDialog(wxWindow* parent, StockInfoEdit& rules);
};

class CorDataPreferenceDialog : public chart::selection::SelectionDialog {
public:
    CorDataPreferenceDialog(wxWindow* parent, DownloadPreference& rules);
};

} // namespace cordtmgr
