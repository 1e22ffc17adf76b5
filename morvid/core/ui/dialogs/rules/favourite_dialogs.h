#pragma once
// The favourites dialog (138, "お気に入り銘柄設定") and the favourite choice (158,
// "お気に入り銘柄から開く") without their windows. The favourites' list marks every item holding the first
// favourite's code with " *": that code's chart opens at start-up.
#include "dialog_services.h"

#include "common/instrument/dialog_controls.h"

#include <cstdint>
#include <functional>
#include <string>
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

// What the favourites dialog's window asks of its rules, whatever the edition's codes are.
class FavouriteEditor {
public:
    virtual ~FavouriteEditor() = default;
    virtual void OnInitDialog() = 0;
    virtual void OnClicked(int id) = 0;
    virtual void OnDoubleClick(int id) = 0;
    virtual void OnSelectionChange(int id) = 0;
    virtual void OnOK() = 0;
};

// The two lists of the favourites dialog over an edition's codes: the favourites in their order
// (the first marked " *") and every other code in the codes' order, with the buttons that move
// codes between and within them. Items carry their position as data.
template <typename Code> class FavouriteLists {
public:
    struct Hooks {
        std::function<std::string(const Code& code)> label; // "code  name"
        std::function<bool(const Code& a, const Code& b)> less;
    };
    FavouriteLists(common::instrument::DialogControls& controls, Hooks hooks)
        : controls_(controls), hooks_(std::move(hooks)) {}

    void Start(std::vector<Code> chosen, std::vector<Code> others);
    void OnClicked(int id);
    void OnDoubleClick(int id);
    void OnSelectionChange(int id);
    const std::vector<Code>& chosen() const { return chosen_; }

private:
    void AddSelected();
    void RemoveSelected();
    void Move(int to);
    // Shows both lists with their selections, the count and the buttons' states.
    void Show(int favourite, int other);
    void UpdateButtons();

    common::instrument::DialogControls& controls_;
    Hooks hooks_;
    std::vector<Code> chosen_; // the favourites' list
    std::vector<Code> others_;
};

class CFavoriteDialog : public FavouriteEditor {
public:
    // OK writes the new list into favourites.
    CFavoriteDialog(DialogServices services, common::instrument::DialogControls& controls,
                    std::vector<std::uint16_t>& favourites);

    void OnInitDialog() override;
    void OnClicked(int id) override { lists_.OnClicked(id); }
    void OnDoubleClick(int id) override { lists_.OnDoubleClick(id); }
    void OnSelectionChange(int id) override { lists_.OnSelectionChange(id); }
    void OnOK() override;

private:
    DialogServices services_;
    std::vector<std::uint16_t>& favourites_;
    FavouriteLists<std::int32_t> lists_;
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
