#pragma once
// Enter on a focused combo or choice box presses the dialog's default button (the App's event
// filter and a GTK key snooper, default_button_keys.cpp).
class wxButton;
class wxKeyEvent;

namespace platform::ui::detail {

// The default button of the dialog around a focused combo or choice box when `key` is a plain
// Enter on it; null otherwise, and for a box that takes Enter itself.
wxButton* default_button_for_enter(const wxKeyEvent& key);
// Clicks the button as the user would.
void press(wxButton& button);
// Installs the GTK key snooper for Enter on closed choice boxes (when GTK offers its calls).
void install_enter_on_choice();

} // namespace platform::ui::detail
