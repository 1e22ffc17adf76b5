#pragma once
// The indicator list of the chart dialogs without its window: the list's texts and selection, the
// chosen indicator (a catalogue id, IndicatorCount + i for user entry i while the dialog runs, or -1 with the
// ProgID of a user indicator), and what the dialog's parameter edits and captions must show for
// the selected row. A thin adapter applies it to the dialog's controls.
#include "model/indicator_catalog.h"
#include "model/user_indicators.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace chart {

// What the three parameter edits, the caption before them and their unit labels show.
struct ParameterDisplay {
    struct Edit {
        bool shown = false;
        std::optional<std::string> text; // set when the edit's text changes
    };
    struct Label {
        bool shown = false;
        std::string text;
    };
    Edit edits[3];
    Label caption;
    Label units[3];
};

class IndicatorComboBox {
public:
    // Loads the user list when a combo box first needs it (the program reads the profile and binds
    // the plug-ins; their failures are reported while loading).
    using Loader = std::function<void(UserIndicatorList&)>;

    // The list starts with the catalogue names, in id order.
    explicit IndicatorComboBox(Loader loader = {}, UserIndicatorList& users = UserIndicators());
    virtual ~IndicatorComboBox() = default;

    // The entry of the selected list position: a catalogue row, a user entry, or none.
    virtual const IndicatorCatalogEntry* GetEntry() const;
    // Loading selects the position of the index (nothing for -1); saving takes the position back,
    // a user entry as index -1 and its ProgID.
    virtual void Exchange(bool saving);
    // Chooses the user indicator of the ProgID (index IndicatorCount + its position), or reports it missing.
    virtual void SelectUserClass(const char* progId);
    virtual void SetIndex(int id);

    // Appends the descriptions of the user indicators to the list.
    void AddUserIndicators();
    // For the selected row: the edits of its parameters shown (with the defaults when asked), the
    // others hidden and "0"; the caption and the unit words for the chart step. Nothing without a
    // selection.
    std::optional<ParameterDisplay> ShowParameters(bool setDefaults, int step) const;

    int GetIndex() const { return index_; }
    const std::string& GetUserClassName() const { return progId_; }

    // The list.
    int GetCount() const { return static_cast<int>(items_.size()); }
    const std::string& GetItem(int position) const { return items_.at(position); }
    int GetCurSel() const { return selection_; }
    // An out-of-range position selects nothing (-1).
    void SetCurSel(int position);

protected:
    IndicatorComboBox(std::vector<std::string> names, Loader loader, UserIndicatorList& users);
    // The user list, loaded first when it is not yet.
    const UserIndicatorList& LoadedUsers();
    const UserIndicatorList& Users() const { return users_; }

    int index_ = 0;
    std::string progId_;

private:
    Loader loader_;
    UserIndicatorList& users_;
    std::vector<std::string> items_;
    int selection_ = -1;
};

} // namespace chart
