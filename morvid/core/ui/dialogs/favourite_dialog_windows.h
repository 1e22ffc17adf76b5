#pragma once
// The windows of the favourites dialog (138) and the favourite choice (158) over their rules.
#include "rules/favourite_dialogs.h"

#include "common/selection/selection_dialog.h"

namespace morvid {

class FavoriteDialogWindow : public common::selection::SelectionDialog {
public:
    // The futures edition's: numbered codes.
    FavoriteDialogWindow(wxWindow* parent, DialogServices services, std::vector<std::uint16_t>& favourites);
    // An edition's own rules over the window's controls, and the note under the lists.
    using MakeRules = std::function<std::unique_ptr<FavouriteEditor>(common::instrument::DialogControls& controls)>;
    FavoriteDialogWindow(wxWindow* parent, const MakeRules& make_rules, const std::string& note);
    int ShowModal() override;

private:
    void Build(const std::string& note);
    std::unique_ptr<FavouriteEditor> rules_;
};

class FavoriteExecDialogWindow : public common::selection::SelectionDialog {
public:
    FavoriteExecDialogWindow(wxWindow* parent, DialogServices services);
    // The chosen code, 0 when cancelled.
    std::int32_t Choose();

private:
    CFavoriteExecDialog rules_;
    std::int32_t chosen_ = 0;
};

} // namespace morvid
