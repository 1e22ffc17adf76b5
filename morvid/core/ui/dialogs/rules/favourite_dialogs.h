#pragma once
// The favourites dialog (138, "お気に入り銘柄設定") and the favourite choice (158,
// "お気に入り銘柄から開く") without their windows. The favourites' list marks every item holding the first
// favourite's code with " *": that code's chart opens at start-up.
#include "dialog_services.h"

#include "common/instrument/dialog_controls.h"

#include <cstdint>
#include <vector>

namespace morvid {

namespace favourite_ids {
inline constexpr int Dialog = 138, ChoiceDialog = 158;
inline constexpr int Favourites = 1032, Others = 1033, Count = 1034;
inline constexpr int Add = 1018, Remove = 1019, Top = 1020, Up = 1021, Down = 1022, Sort = 1023;
// The favourites' list of the choice dialog.
inline constexpr int Choice = 1008;
} // namespace favourite_ids

// The text of a favourites' list item.
std::string FavouriteItemText(const DialogServices& services, std::int32_t code, std::int32_t first);

class CFavoriteDialog {
public:
    // OK writes the new list into favourites.
    CFavoriteDialog(DialogServices services, common::instrument::DialogControls& controls,
                    std::vector<std::uint16_t>& favourites)
        : services_(std::move(services)), controls_(controls), favourites_(favourites) {}

    void OnInitDialog();
    void OnClicked(int id);
    void OnDoubleClick(int id);
    void OnSelectionChange(int id);
    void OnOK();

private:
    void AddSelected();
    void RemoveSelected();
    void Move(int to);
    void SortFavourites();
    // Shows both lists with their selections, the count and the buttons' states.
    void Show(int favourite, int other);
    void UpdateButtons();

    DialogServices services_;
    common::instrument::DialogControls& controls_;
    std::vector<std::uint16_t>& favourites_;
    std::vector<std::int32_t> chosen_; // the favourites' list
    std::vector<std::int32_t> others_;
};

class CFavoriteExecDialog {
public:
    CFavoriteExecDialog(DialogServices services, common::instrument::DialogControls& controls)
        : services_(std::move(services)), controls_(controls) {}

    void OnInitDialog();
    // The chosen code, 0 while none is selected (the dialog stays).
    std::int32_t OnOK() const;

private:
    DialogServices services_;
    common::instrument::DialogControls& controls_;
};

// The favourites command: true when the edited list was kept and written (an emptied list
// keeps the default favourite).
bool EditFavourites(PAppProfile& profile, const std::function<bool(std::vector<std::uint16_t>& favourites)>& dialog);

} // namespace morvid
