#pragma once
// The framework's recent-file list in the profile: section "Recent File List", values "File1"
// (the newest) to "File<n>", paths in code page 932.
#include <platform/settings_store.h>

class wxFileHistory;

namespace platform::ui {

inline constexpr const char* kRecentFileSection = "Recent File List";

// Adds the stored files to the history, oldest first, so that "File1" ends up on top.
void load_recent_files(wxFileHistory& history, const platform::Profile& profile);
// Writes the history's files, emptying the values it has no file for.
void save_recent_files(const wxFileHistory& history, const platform::Profile& profile);

} // namespace platform::ui
