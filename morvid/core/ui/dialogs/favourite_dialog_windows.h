#pragma once
// The windows of the favourites dialog (138) and the favourite choice (158) over their rules.
#include "rules/favourite_dialogs.h"

#include "common/selection/selection_dialog.h"

namespace morvid {

class FavoriteDialogWindow : public common::selection::SelectionDialog {
public:
    FavoriteDialogWindow(wxWindow* parent, DialogServices services, std::vector<std::uint16_t>& favourites);
    int ShowModal() override;

private:
    CFavoriteDialog rules_;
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
