/*
 * Keeps the choice in a list of indicators where positions below IndicatorCount are built-in ids
 * and those after it are user indicators in the order of users_. Exchange moves the choice between
 * index_, the stored form, and selection_, the current list position. SelectUserClass turns a
 * stored progId back into a position in index_, which reaches selection_ with the next
 * Exchange(false). GetEntry and ShowParameters read selection_ alone.
 */
#include "model/indicator_combo_box.h"

#include "model/indicator_names.h"
#include "model/number_text.h"

#include <platform/message_box.h>

namespace chart {

IndicatorComboBox::IndicatorComboBox(Loader loader, UserIndicatorList& users)
    : IndicatorComboBox(ChartListNames(), std::move(loader), users) {}

IndicatorComboBox::IndicatorComboBox(std::vector<std::string> names, Loader loader, UserIndicatorList& users)
    : loader_(std::move(loader)), users_(users), items_(std::move(names)) {}

const UserIndicatorList& IndicatorComboBox::LoadedUsers() {
    // Deferred to the first use that needs user indicators; an empty loader leaves the list as it
    // is.
    if (!users_.loaded() && loader_) loader_(users_);
    return users_;
}

const IndicatorCatalogEntry* IndicatorComboBox::GetEntry() const {
    if (selection_ < 0) return nullptr;
    if (selection_ < IndicatorCount) return &IndicatorCatalog[selection_];
    std::size_t user = static_cast<std::size_t>(selection_ - IndicatorCount);
    return user < users_.size() ? &users_[user] : nullptr;
}

void IndicatorComboBox::Exchange(bool saving) {
    if (!saving) {
        SetCurSel(index_);
        return;
    }
    index_ = selection_;
    // With IndicatorCount at 48, position 50 is user 2: its progId is kept and index_ becomes -1.
    // A built-in choice leaves progId_ unchanged, so index_ has to be tested first.
    if (index_ >= IndicatorCount) {
        std::size_t user = static_cast<std::size_t>(index_ - IndicatorCount);
        if (user < users_.size()) progId_ = users_[user].progId;
        index_ = -1;
    }
}

void IndicatorComboBox::SelectUserClass(const char* progId) {
    const UserIndicatorList& users = LoadedUsers();
    index_ = -1;
    // Null is searched as an empty string; of equal progIds the first wins, and without a match
    // index_ stays -1.
    std::string wanted = progId ? progId : "";
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (users[i].progId == wanted) {
            index_ = IndicatorCount + static_cast<int>(i);
            return;
        }
    }
    platform::message_box("IndicatorPlug クラスが見つかりません。", wanted, platform::MbButtons::Ok,
                          platform::MbIcon::Warning);
}

void IndicatorComboBox::SetIndex(int id) {
    index_ = id;
}

void IndicatorComboBox::AddUserIndicators() {
    for (const UserIndicatorEntry& entry : LoadedUsers().entries())
        items_.push_back(entry.description);
}

void IndicatorComboBox::SetCurSel(int position) {
    // Out-of-range positions become -1, for which GetEntry returns null.
    selection_ = position >= 0 && position < GetCount() ? position : -1;
}

std::optional<ParameterDisplay> IndicatorComboBox::ShowParameters(bool setDefaults, int step) const {
    const IndicatorCatalogEntry* entry = GetEntry();
    if (!entry) return std::nullopt;
    ParameterDisplay display;
    for (int k = 0; k < 3; ++k) {
        ParameterDisplay::Edit& edit = display.edits[k];
        // An absent parameter gets "0" even when setDefaults is false.
        if (entry->defaults[k] == AbsentParameter) {
            // A new string rather than an assignment, which GCC 12 misreads as an overlapping
            // copy (-Wrestrict) in optimised builds.
            edit.text.emplace("0");
        } else {
            edit.shown = true;
            if (setDefaults) edit.text = real_text(entry->defaults[k]);
        }
    }
    auto label = [step](const char* caption) {
        ParameterDisplay::Label l;
        if (caption) {
            l.shown = true;
            l.text = ResolveCaption(caption, step);
        }
        return l;
    };
    display.caption = label(entry->captions[0]);
    for (int k = 0; k < 3; ++k)
        display.units[k] = label(entry->captions[k + 1]);
    return display;
}

} // namespace chart
