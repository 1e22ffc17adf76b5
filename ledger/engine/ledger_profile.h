#pragma once
// The program's names and the profile it keeps its settings in: "Software\Corvane\tallybook".
#include <platform/settings_store.h>

namespace tallybook {

// The application title: the profile's key and the caption of every box.
inline constexpr const char* kApplicationTitle = "tallybook";
// The main window's caption.
inline constexpr const char* kFrameCaption = "Cor玉帳";
// The single-instance name: "Wnd_" and the program's name.
inline constexpr const char* kInstanceName = "Wnd_tallybook";

// The section of the deal dialog's and the filter's values and of the last ledger.
inline constexpr const char* kLastSelection = "LastSelection";

inline platform::Profile LedgerProfile() {
    return platform::Profile(kApplicationTitle);
}

} // namespace tallybook
