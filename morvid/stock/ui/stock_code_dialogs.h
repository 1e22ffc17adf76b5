#pragma once
// The stock edition's open dialog (145, "開く") and favourite choice (158, "お気に入り銘柄から開く")
// without their windows: codes are texts of letters and digits, answered as texts.
#include "rules/dialog_services.h"
#include "rules/favourite_dialogs.h"
#include "rules/open_dialog.h"

#include <functional>
#include <string>
#include <vector>

namespace morvid::stock {

// A code's text as the open dialog takes it: at most this many letters and digits.
inline constexpr int STOCK_CODE_EDIT_LENGTH = 5;

// The index of the first code whose text begins with prefix; -1 when none or prefix is empty.
int MatchCodeText(const std::vector<std::string>& codes, const std::string& prefix);

class StockOpenDialog {
public:
    StockOpenDialog(DialogServices services, common::instrument::DialogControls& controls)
        : services_(std::move(services)), controls_(controls) {}

    // Closes the start-up splash at the end of the opening.
    std::function<void()> close_splash;

    void OnInitDialog();
    void OnTextChange(int id);
    void OnSelectionChange(int id);
    // A double click in the list: true when it ends the dialog with OK.
    bool OnDoubleClick(int id);
    void OnFocus(int id);
    // True ends the dialog; the answer is then code().
    bool OnOK();

    const std::string& code() const { return code_; }

private:
    void ShowCode(int index);

    DialogServices services_;
    common::instrument::DialogControls& controls_;
    std::vector<std::string> codes_;
    std::string code_;
};

class StockFavouriteChoice {
public:
    StockFavouriteChoice(common::instrument::DialogControls& controls, std::vector<std::string> favourites)
        : controls_(controls), favourites_(std::move(favourites)) {}

    void OnInitDialog();
    // The chosen code text; empty while none is selected.
    std::string OnOK() const;

private:
    common::instrument::DialogControls& controls_;
    std::vector<std::string> favourites_;
};

} // namespace morvid::stock
