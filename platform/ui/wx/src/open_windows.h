#pragma once
// The popup menus open right now, the latest last, a submenu after its menu (UI thread only):
// window tests of the test build read them.
#include <vector>

class wxMenu;

namespace platform::ui::detail {

std::vector<wxMenu*>& open_menus();

#ifdef CORVANE_TEST_HOOKS
// Test build: with CORVANE_TEST_PROBE set, registers the window probe (window_probe.cpp).
void start_window_probe();
#endif

} // namespace platform::ui::detail
