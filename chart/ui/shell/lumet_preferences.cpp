/*
 * Moves the preferences between memory and the profile. load() and save() walk the same table of
 * entry names and members, so a flag added to kFlags is both read and written; the histogram term
 * is an integer and is handled apart.
 */
#include "shell/lumet_preferences.h"

namespace chart {

namespace {

// Pairs a profile entry with the member that holds it, as a pointer to member applied to whichever
// object loads or saves.
struct Flag {
    const char* entry;
    bool LumetPreferences::*member;
};

constexpr Flag kFlags[] = {
    {"AdjustExrights", &LumetPreferences::adjust_exrights},
    {"UseBarchart", &LumetPreferences::use_barchart},
    {"ConfirmModification", &LumetPreferences::confirm_modification},
    {"ConfirmFailedReplacement", &LumetPreferences::confirm_failed_replacement},
    {"ReplaceName", &LumetPreferences::replace_name},
    {"ReplaceNameWithCode", &LumetPreferences::replace_name_with_code},
    {"NameOnPropertyPane", &LumetPreferences::name_on_property_pane},
};

constexpr const char* kHistogramTerm = "MaxHistogramTerm";

} // namespace

// The current value is passed along as the fallback, so the defaults set in the struct hold for
// entries not stored yet. Any nonzero number counts as true: a stored 5 loads as true and is saved
// as 1.
void LumetPreferences::load(const platform::Profile& profile) {
    for (const Flag& flag : kFlags)
        this->*flag.member = profile.get_int(kPreferencesSection, flag.entry, this->*flag.member ? 1 : 0) != 0;
    max_histogram_term = profile.get_int(kPreferencesSection, kHistogramTerm, max_histogram_term);
}

void LumetPreferences::save(const platform::Profile& profile) const {
    for (const Flag& flag : kFlags)
        profile.write_int(kPreferencesSection, flag.entry, this->*flag.member ? 1 : 0);
    profile.write_int(kPreferencesSection, kHistogramTerm, max_histogram_term);
}

} // namespace chart
