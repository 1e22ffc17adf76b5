#pragma once
// The application-wide preferences the chart model and windows read: seven flags and the
// histogram term, loaded at start-up from "Preferences" and written back at exit (the
// preferences page changes them in memory in between).
#include <platform/settings_store.h>

namespace chart {

struct LumetPreferences {
    bool adjust_exrights = true;
    bool use_barchart = false;
    bool confirm_modification = true;
    bool confirm_failed_replacement = true;
    bool replace_name = false;
    bool replace_name_with_code = false;
    bool name_on_property_pane = true;
    int max_histogram_term = 250;

    void load(const platform::Profile& profile);
    void save(const platform::Profile& profile) const;
};

inline constexpr const char* kPreferencesSection = "Preferences";

} // namespace chart
