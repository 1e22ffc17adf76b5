#pragma once
// The profile section in which every instrument dialog remembers the user's last choice, and the
// shared forms of its values.
#include <platform/settings_store.h>

#include <string>

namespace common::selection {

inline constexpr const char* LastSelectionSection = "LastSelection";

// Dialogs refuse an entry with an exclamation box, move the focus and stay open.
void refuse(const std::string& text, const std::string& caption);

} // namespace common::selection
