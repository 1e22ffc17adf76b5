#pragma once
// The ledger's filter: which deals the table shows. Its settings live in the profile
// ("LastSelection") and apply to every ledger the program opens.
#include "dealing_data.h"

#include <platform/settings_store.h>

#include <string>

namespace tallybook {

// What the filter dialog hands over on OK.
struct FilterDialogValues {
    std::string fromDate; // as typed
    std::string toDate;
    std::string remark;
    int onlyOpen = 0;
};

class CFilterData {
public:
    explicit CFilterData(platform::Profile profile) : profile_(std::move(profile)) {}

    int filterOn = 0;
    std::string remark;   // the text a shown deal's remark must contain
    std::string fromDate; // the period, as typed
    std::string toDate;
    int onlyOpen = 0; // only deals not closed

    // Reads "PFilterOn", "PFromDate", "PToDate", "PRemark" and "POnlyCheck".
    void Load();
    // Sets the flag and writes "PFilterOn" at once.
    void SetFilterOn(int on);
    // Switches the filter on with the dialog's values.
    void SetFromDialog(const FilterDialogValues& dialog);
    bool Matches(const CDealingData& deal) const;

    const platform::Profile& profile() const { return profile_; }

private:
    platform::Profile profile_;
};

// Whether `text` holds `part`, compared character by character in code page 932 (a match never
// starts on the second byte of a two-byte character).
bool ContainsText(const std::string& text, const std::string& part);

} // namespace tallybook
