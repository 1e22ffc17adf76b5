#pragma once
// The user's indicator plug-ins: the ProgIDs listed in the profile section "UsersIndicator" under
// the keys "1", "2", ..., each bound once to read its parameters and description. Entry i has
// indicator id IndicatorCount + i in the chart's lists.
#include "model/indicator_catalog.h"

#include <platform/com/types.h>

#include <string>
#include <utility>
#include <vector>

namespace chart {

struct UserIndicatorEntry : IndicatorCatalogEntry {
    std::string progId;
    std::string description; // the plug-in's Description, or the ProgID when it cannot be read
};

// The one list of the program, with whether it has been loaded in this run.
class UserIndicatorList {
public:
    const std::vector<UserIndicatorEntry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    const UserIndicatorEntry& operator[](std::size_t i) const { return entries_[i]; }
    bool loaded() const { return loaded_; }

    // Empties the list and forgets that it was loaded, so that the next use loads it again
    // (after the plug-in settings changed the profile).
    void clear() {
        entries_.clear();
        loaded_ = false;
    }

    // The loaded list.
    void assign(std::vector<UserIndicatorEntry> entries) {
        entries_ = std::move(entries);
        loaded_ = true;
    }

private:
    std::vector<UserIndicatorEntry> entries_;
    bool loaded_ = false;
};

// The program's list: the lists and dialogs that are given none share it, loaded on first use
// and cleared when the plug-in settings change.
UserIndicatorList& UserIndicators();

// Where the ProgIDs are listed: the profile section "UsersIndicator" in the program.
class UserIndicatorProfile {
public:
    virtual ~UserIndicatorProfile() = default;
    // The value of key (written in decimal); empty when there is none.
    virtual std::string prog_id(int key) = 0;
};

// Binds one plug-in at a time: the library's ActiveXIndicator in the program.
class IndicatorPluginBinder {
public:
    virtual ~IndicatorPluginBinder() = default;
    virtual HRESULT bind(const std::string& progId) = 0;
    virtual HRESULT get_num_params(long& value) = 0;
    // Param1, Param2 or Param3 for k = 1, 2, 3.
    virtual HRESULT get_param(int k, double& value) = 0;
    virtual HRESULT get_description(std::string& text) = 0;
    // Releases the bound plug-in.
    virtual void release() = 0;
};

// Fills list from the profile (the keys "1", "2", ... up to the first empty one) and marks it
// loaded. A plug-in that cannot be bound is reported in a box and left out, so the ids of
// those after it shift; one whose parameter count cannot be read is left out silently.
void LoadUserIndicators(UserIndicatorProfile& profile, IndicatorPluginBinder& binder,
                        UserIndicatorList& list = UserIndicators());

} // namespace chart
