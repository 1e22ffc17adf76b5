#pragma once
// The stock edition's open dialog (145, "開く"), favourites (138, "お気に入り銘柄設定") and
// favourite choice (158, "お気に入り銘柄から開く") without their windows: codes are texts of
// letters and digits, answered as texts.
#include "rules/dialog_services.h"
#include "rules/favourite_dialogs.h"
#include "rules/open_dialog.h"
#include "stock/data/stock_code_tables.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morvid::stock {

class StockProfile;

// The note under the favourites dialog's lists.
inline constexpr char STOCK_FAVOURITES_NOTE[] = "※先頭の銘柄(*つき)が起動時に\n   表示されます。";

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
    // The codes offered and taken.
    std::shared_ptr<const StockCodeTables> code_table;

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
    StockFavouriteChoice(common::instrument::DialogControls& controls, std::shared_ptr<const StockCodeTables> codes,
                         std::vector<std::string> favourites)
        : controls_(controls), codes_(std::move(codes)), favourites_(std::move(favourites)) {}

    void OnInitDialog();
    // The chosen code text; empty while none is selected.
    std::string OnOK() const;

private:
    common::instrument::DialogControls& controls_;
    std::shared_ptr<const StockCodeTables> codes_;
    std::vector<std::string> favourites_;
};

class StockFavouriteDialog : public FavouriteEditor {
public:
    // OK writes the new list into favourites.
    StockFavouriteDialog(common::instrument::DialogControls& controls, std::shared_ptr<const StockCodeTables> codes,
                         std::vector<std::string>& favourites);

    void OnInitDialog() override;
    void OnClicked(int id) override { lists_.OnClicked(id); }
    void OnDoubleClick(int id) override { lists_.OnDoubleClick(id); }
    void OnSelectionChange(int id) override { lists_.OnSelectionChange(id); }
    void OnOK() override { favourites_ = lists_.chosen(); }

private:
    std::shared_ptr<const StockCodeTables> codes_;
    std::vector<std::string>& favourites_;
    FavouriteLists<std::string> lists_;
};

// The favourites command: true when the edited list was kept and written (an emptied list
// stores the default favourite).
bool EditStockFavourites(StockProfile& profile, const std::function<bool(std::vector<std::string>& favourites)>& dialog);

} // namespace morvid::stock
