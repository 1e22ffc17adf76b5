/*
 * Fills and edits the favourites lists of two dialogs and writes the result back to the profile.
 * The editor works on its own vectors: OnInitDialog splits the offered codes into chosen and
 * others, clicks move codes between them, and OnOK alone copies the chosen ones out. After a
 * change Show rebuilds both controls, so row numbers and vector indexes stay equal. OnInitDialog
 * must come before OnOK, which would otherwise write an empty list.
 */
#include "favourite_dialogs.h"

#include <algorithm>

namespace morvid {

using namespace favourite_ids;

namespace {

// The favourites the code table offers, in their order.
std::vector<std::int32_t> OfferedFavourites(const DialogServices& services, const std::vector<std::uint16_t>& codes) {
    // With no codes hook nothing is offered, so the result is empty. A stored favourite that is no
    // longer offered is dropped; a duplicate is kept twice.
    const std::vector<std::int32_t> offered = services.codes ? services.codes() : std::vector<std::int32_t>();
    std::vector<std::int32_t> kept;
    for (std::uint16_t code : codes)
        if (std::find(offered.begin(), offered.end(), code) != offered.end()) kept.push_back(code);
    return kept;
}

void FillFavourites(const DialogServices& services, common::instrument::DialogControls& controls, int id,
                    const std::vector<std::int32_t>& codes) {
    controls.clear_items(id);
    // codes.front() is read only inside the loop, so an empty list is fine. The code itself is the
    // item data, which CFavoriteExecDialog::OnOK reads back.
    for (std::int32_t code : codes)
        controls.append_item(id, FavouriteItemText(services, code, codes.front()), code);
}

// Keeps the selection on the last row when its own has gone: index 3 of 3 items gives 2. An empty
// list gives -1, no selection.
int Clamp(int index, std::size_t size) {
    return size == 0 ? -1 : std::min(index, static_cast<int>(size) - 1);
}

} // namespace

std::string FavouriteItemText(const DialogServices& services, std::int32_t code, std::int32_t first) {
    std::string text = services.code_label ? services.code_label(code) : std::to_string(code);
    if (code == first) text += " *";
    return text;
}

// The label hook captures this, so a copied or moved dialog would still call into the old object.
// favourites is held by reference and must outlive the dialog.
CFavoriteDialog::CFavoriteDialog(DialogServices services, common::instrument::DialogControls& controls,
                                 std::vector<std::uint16_t>& favourites)
    : services_(std::move(services)), favourites_(favourites),
      lists_(controls, {[this](const std::int32_t& code) {
                            return services_.code_label ? services_.code_label(code) : std::to_string(code);
                        },
                        std::less<std::int32_t>()}) {}

void CFavoriteDialog::OnInitDialog() {
    std::vector<std::int32_t> chosen = OfferedFavourites(services_, favourites_), others;
    // The rest keep the order of codes(), which RemoveSelected relies on to find a code's place.
    for (std::int32_t code : services_.codes ? services_.codes() : std::vector<std::int32_t>())
        if (std::find(chosen.begin(), chosen.end(), code) == chosen.end()) others.push_back(code);
    lists_.Start(std::move(chosen), std::move(others));
}

void CFavoriteDialog::OnOK() {
    // The codes are narrowed to 16 bits here. Favourites that OnInitDialog dropped as not offered
    // disappear from the caller's list too.
    favourites_.assign(lists_.chosen().begin(), lists_.chosen().end());
}

template <typename Code> void FavouriteLists<Code>::Start(std::vector<Code> chosen, std::vector<Code> others) {
    chosen_ = std::move(chosen);
    others_ = std::move(others);
    Show(0, 0);
}

template <typename Code> void FavouriteLists<Code>::Show(int favourite, int other) {
    controls_.clear_items(Favourites);
    for (std::size_t i = 0; i < chosen_.size(); ++i)
        controls_.append_item(Favourites, hooks_.label(chosen_[i]) + (chosen_[i] == chosen_.front() ? " *" : ""),
                              static_cast<long>(i));
    // The selections are set before UpdateButtons, which reads them back from the controls.
    controls_.select(Favourites, Clamp(favourite, chosen_.size()));
    controls_.clear_items(Others);
    for (std::size_t i = 0; i < others_.size(); ++i)
        controls_.append_item(Others, hooks_.label(others_[i]), static_cast<long>(i));
    controls_.select(Others, Clamp(other, others_.size()));
    UpdateButtons();
}

template <typename Code> void FavouriteLists<Code>::UpdateButtons() {
    const int favourite = controls_.selection(Favourites);
    const int count = static_cast<int>(chosen_.size());
    controls_.set_text(Count, std::to_string(count));
    controls_.enable(Add, controls_.selection(Others) >= 0);
    controls_.enable(Remove, favourite >= 0);
    controls_.enable(Top, favourite > 0);
    controls_.enable(Up, favourite > 0);
    controls_.enable(Down, favourite >= 0 && favourite < count - 1);
    controls_.enable(Sort, count >= 2);
}

template <typename Code> void FavouriteLists<Code>::AddSelected() {
    const int other = controls_.selection(Others);
    if (other < 0) return;
    const int favourite = controls_.selection(Favourites);
    const Code code = others_[static_cast<std::size_t>(other)];
    others_.erase(others_.begin() + other);
    // The code goes below the selected favourite: with index 1 selected it lands at 2. With none
    // selected, -1 + 1 puts it first.
    chosen_.insert(chosen_.begin() + (favourite + 1), code);
    Show(favourite + 1, other);
    controls_.focus(Favourites);
}

template <typename Code> void FavouriteLists<Code>::RemoveSelected() {
    const int favourite = controls_.selection(Favourites);
    if (favourite < 0) return;
    const Code code = chosen_[static_cast<std::size_t>(favourite)];
    // Back before the first code that follows it in the codes' order.
    const auto place =
        std::find_if(others_.begin(), others_.end(), [&](const Code& other) { return hooks_.less(code, other); });
    // Taken before the insert, which can invalidate place. Putting 20 back into 10, 30 gives index
    // 1, and Show selects it there.
    const int other = static_cast<int>(place - others_.begin());
    others_.insert(place, code);
    chosen_.erase(chosen_.begin() + favourite);
    Show(favourite, other);
    controls_.focus(Others);
}

template <typename Code> void FavouriteLists<Code>::Move(int to) {
    const int favourite = controls_.selection(Favourites);
    // Up on the first row asks for -1 and Down on the last for size(); both are refused here.
    if (favourite < 0 || to < 0 || to >= static_cast<int>(chosen_.size())) return;
    const Code code = chosen_[static_cast<std::size_t>(favourite)];
    chosen_.erase(chosen_.begin() + favourite);
    // The target counts positions after the erase: moving A of A, B, C to 1 leaves B, C and gives
    // B, A, C.
    chosen_.insert(chosen_.begin() + to, code);
    Show(to, controls_.selection(Others));
}

template <typename Code> void FavouriteLists<Code>::OnClicked(int id) {
    const int favourite = controls_.selection(Favourites);
    switch (id) {
    case Add:
        AddSelected();
        break;
    case Remove:
        RemoveSelected();
        break;
    case Top:
        Move(0);
        break;
    case Up:
        Move(favourite - 1);
        break;
    case Down:
        Move(favourite + 1);
        break;
    case Sort:
        // Sorting can put another code first, and with it the start-up mark.
        std::stable_sort(chosen_.begin(), chosen_.end(), hooks_.less);
        Show(0, controls_.selection(Others));
        break;
    default:
        break;
    }
}

template <typename Code> void FavouriteLists<Code>::OnDoubleClick(int id) {
    if (id == Others) AddSelected();
    if (id == Favourites) RemoveSelected();
}

template <typename Code> void FavouriteLists<Code>::OnSelectionChange(int id) {
    if (id == Favourites || id == Others) UpdateButtons();
}

// The member templates are defined in this .cpp, so a further code type needs its own
// instantiation here or it will not link.
template class FavouriteLists<std::int32_t>;
template class FavouriteLists<std::string>;

void CFavoriteExecDialog::OnInitDialog() {
    const std::vector<std::int32_t> codes = OfferedFavourites(
        services_, services_.profile ? services_.profile->favourites() : std::vector<std::uint16_t>());
    FillFavourites(services_, controls_, Choice, codes);
    controls_.select(Choice, codes.empty() ? -1 : 0);
}

std::int32_t CFavoriteExecDialog::OnOK() const {
    const int selected = controls_.selection(Choice);
    return selected >= 0 ? static_cast<std::int32_t>(controls_.item_data(Choice, selected)) : 0;
}

bool EditFavourites(PAppProfile& profile, const std::function<bool(std::vector<std::uint16_t>& favourites)>& dialog) {
    // The dialog gets the profile's own vector, so what it writes is already in the settings
    // object before Favourites(true) stores it.
    if (!dialog || !dialog(profile.favourites())) return false;
    if (profile.favourites().empty()) profile.favourites().push_back(DEFAULT_FAVOURITE);
    return profile.Favourites(true);
}

} // namespace morvid
