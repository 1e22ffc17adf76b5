#pragma once
// Test build only: the program's windows as a screen reader reads them, through the toolkit's
// accessibility objects (ATK): from the root, every object with its role, name and description,
// a line each, indented two blanks a level. Reading them is what a screen reader does at any
// moment, also right after a window closed: an object left behind by a window that went writes
// its fault (Atk-CRITICAL, GLib-GObject-CRITICAL) as it is read, which fails the window test.
#include <string>

namespace platform::ui::detail {

std::string read_accessible_tree();

} // namespace platform::ui::detail
