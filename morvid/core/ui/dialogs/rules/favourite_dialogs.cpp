#include "favourite_dialogs.h"

#include <algorithm>

namespace morvid {

using namespace favourite_ids;

namespace {

// The favourites the code table offers, in their order.
std::vector<std::int32_t> OfferedFavourites(const DialogServices& services, const std::vector<std::uint16_t>& codes) {
    const std::vector<std::int32_t> offered = services.codes ? services.codes() : std::vector<std::int32_t>();
    std::vector<std::int32_t> kept;
    for (std::uint16_t code : codes)
        if (std::find(offered.begin(), offered.end(), code) != offered.end()) kept.push_back(code);
    return kept;
}

void FillFavourites(const DialogServices& services, common::instrument::DialogControls& controls, int id,
                    const std::vector<std::int32_t>& codes) {
    controls.clear_items(id);
    for (std::int32_t code : codes)
        controls.append_item(id, FavouriteItemText(services, code, codes.front()), code);
}

int Clamp(int index, std::size_t size) {
    return size == 0 ? -1 : std::min(index, static_cast<int>(size) - 1);
}

} // namespace

std::string FavouriteItemText(const DialogServices& services, std::int32_t code, std::int32_t first) {
    std::string text = services.code_label ? services.code_label(code) : std::to_string(code);
    if (code == first) text += " *";
    return text;
}

void CFavoriteDialog::OnInitDialog() {
    chosen_ = OfferedFavourites(services_, favourites_);
    others_.clear();
    for (std::int32_t code : services_.codes ? services_.codes() : std::vector<std::int32_t>())
        if (std::find(chosen_.begin(), chosen_.end(), code) == chosen_.end()) others_.push_back(code);
    Show(0, 0);
}

void CFavoriteDialog::Show(int favourite, int other) {
    FillFavourites(services_, controls_, Favourites, chosen_);
    controls_.select(Favourites, Clamp(favourite, chosen_.size()));
    controls_.clear_items(Others);
    for (std::int32_t code : others_)
        controls_.append_item(Others, services_.code_label ? services_.code_label(code) : std::to_string(code), code);
    controls_.select(Others, Clamp(other, others_.size()));
    UpdateButtons();
}

void CFavoriteDialog::UpdateButtons() {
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

void CFavoriteDialog::AddSelected() {
    const int other = controls_.selection(Others);
    if (other < 0) return;
    const int favourite = controls_.selection(Favourites);
    const std::int32_t code = others_[static_cast<std::size_t>(other)];
    others_.erase(others_.begin() + other);
    chosen_.insert(chosen_.begin() + (favourite + 1), code);
    Show(favourite + 1, other);
    controls_.focus(Favourites);
}

void CFavoriteDialog::RemoveSelected() {
    const int favourite = controls_.selection(Favourites);
    if (favourite < 0) return;
    const std::int32_t code = chosen_[static_cast<std::size_t>(favourite)];
    // Back to its ascending place among the other codes.
    const auto place =
        std::find_if(others_.begin(), others_.end(), [code](std::int32_t other) { return other > code; });
    const int other = static_cast<int>(place - others_.begin());
    others_.insert(place, code);
    chosen_.erase(chosen_.begin() + favourite);
    Show(favourite, other);
    controls_.focus(Others);
}

void CFavoriteDialog::Move(int to) {
    const int favourite = controls_.selection(Favourites);
    if (favourite < 0 || to < 0 || to >= static_cast<int>(chosen_.size())) return;
    const std::int32_t code = chosen_[static_cast<std::size_t>(favourite)];
    chosen_.erase(chosen_.begin() + favourite);
    chosen_.insert(chosen_.begin() + to, code);
    Show(to, controls_.selection(Others));
}

void CFavoriteDialog::SortFavourites() {
    std::sort(chosen_.begin(), chosen_.end());
    Show(0, controls_.selection(Others));
}

void CFavoriteDialog::OnClicked(int id) {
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
        SortFavourites();
        break;
    default:
        break;
    }
}

void CFavoriteDialog::OnDoubleClick(int id) {
    if (id == Others) AddSelected();
    if (id == Favourites) RemoveSelected();
}

void CFavoriteDialog::OnSelectionChange(int id) {
    if (id == Favourites || id == Others) UpdateButtons();
}

void CFavoriteDialog::OnOK() {
    favourites_.assign(chosen_.begin(), chosen_.end());
}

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
    if (!dialog || !dialog(profile.favourites())) return false;
    if (profile.favourites().empty()) profile.favourites().push_back(DEFAULT_FAVOURITE);
    return profile.Favourites(true);
}

} // namespace morvid
