#pragma once
// How the settings object commits or rolls back an edit of the code settings dialog: the
// all-codes edit of the main window's command and the one-code edit of a method window.
#include "core/data/app_profile.h"
#include "core/engine/pkizami.h"

#include <cstdint>
#include <functional>

namespace morvid {

// The results of the code settings dialog.
inline constexpr int CONFIG_OK = 1;
inline constexpr int CONFIG_CANCEL = 2;
inline constexpr int CONFIG_SAME_WINDOW = 32774;
inline constexpr int CONFIG_OPTIMIZE_ALL = 1016;

struct CodePropertiesRun {
    // Runs the dialog (all codes, or the one code from the setting): its result, and for the
    // one-code form whether "この設定を保存" was ticked.
    std::function<int(bool& save)> dialog;
    // Posts a command to the main window (the batch dialog after 1016).
    std::function<void(int command)> post_command;
};

// The main window's command: nothing when an edit is already under way. True when the edit was
// kept.
bool EditCodeProperties(PAppProfile& profile, const CodePropertiesRun& run);
// A method window's code: the setting receives the edited one. 1 another window, 2 this window,
// 0 cancelled.
int EditCodePropertiesFor(PAppProfile& profile, std::int32_t code, PKizami& setting, const CodePropertiesRun& run);

} // namespace morvid
