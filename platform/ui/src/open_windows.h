#pragma once
// The popup menu open right now (UI thread only): window tests of the test build read it.
class wxMenu;

namespace platform::ui::detail {

wxMenu*& open_menu();

#ifdef CORVANE_TEST_HOOKS
// Test build: with CORVANE_TEST_PROBE set, registers the window probe (window_probe.cpp).
void start_window_probe();
#endif

} // namespace platform::ui::detail
