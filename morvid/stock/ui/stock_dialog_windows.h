#pragma once
// The windows of the stock edition's own dialogs over their rules: the code settings (142,
// "Morvid  キザミ設定", which 1016 also ends, for the batch dialog), the open dialog (145) and the
// favourite choice (158).
#include "stock_code_dialogs.h"
#include "stock_config_dialog.h"

#include "config_dialog_window.h"
#include "open_dialog_window.h"

namespace morvid::stock {

class StockConfigWindow : public StepSettingWindow {
public:
    // The all-codes form.
    StockConfigWindow(wxWindow* parent, DialogServices services, StockProfile& profile);
    // The single-code form.
    StockConfigWindow(wxWindow* parent, DialogServices services, StockProfile& profile, const std::string& code,
                      const PKizami& setting);

    StockConfigDialog& rules() { return *rules_; }

private:
    void Build();

    std::unique_ptr<StockConfigDialog> rules_;
};

class StockOpenWindow : public CodeOpenWindow<StockOpenDialog> {
public:
    StockOpenWindow(wxWindow* parent, DialogServices services, std::shared_ptr<const StockCodeTables> codes,
                    std::function<void()> close_splash);
    // The chosen code text; empty when cancelled.
    std::string Ask();
};

class StockFavouriteChoiceWindow : public common::selection::SelectionDialog {
public:
    StockFavouriteChoiceWindow(wxWindow* parent, std::shared_ptr<const StockCodeTables> codes,
                               std::vector<std::string> favourites);
    // The chosen code text; empty when cancelled.
    std::string Choose();

private:
    StockFavouriteChoice rules_;
    std::string chosen_;
};

} // namespace morvid::stock
