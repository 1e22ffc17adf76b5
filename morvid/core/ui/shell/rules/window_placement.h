#pragma once
// Where the main window opens and what it leaves in the profile when it closes
// ("WindowInfo-Summary"). A stored position is kept on the screen: left and top are raised to 0,
// a window reaching past the right or bottom edge moves back, then is raised to 0 again, and a
// window still too large is cut to the screen's size. A position never stored (X below -32767)
// leaves the placement to the system.
#include "core/data/app_profile.h"

#include <platform/ui/frame_geometry.h>

#include <optional>

namespace morvid {

// Show commands of the main window and of the child windows.
inline constexpr int SHOW_MINIMIZED = 2;
inline constexpr int SHOW_MAXIMIZED = 3;
inline constexpr int SHOW_NORMAL = 5;

struct WindowInfo {
    WindowRect rect;
    int show = SHOW_NORMAL;
    int child_show = SHOW_NORMAL;
    bool action_bar = true;
};

// The stored values; a show command other than 2 or 3 (a child's other than 3) reads as 5, and
// any action-bar value but 0 as shown.
WindowInfo ReadWindowInfo(const platform::Profile& profile);

// The main window's rectangle on a screen of that size; none when the system places it (never
// stored, or a stored width or height that is not positive).
std::optional<platform::ui::FrameRect> PlaceMainWindow(const WindowRect& stored, int screen_width, int screen_height);

// What closing stores: the normal rectangle; 2 when iconised, 3 when maximized, 5 otherwise;
// the child windows' show command as read; the action bar's flag.
WindowInfo WindowInfoAtClose(const platform::ui::NormalRectTracker& main_window, int child_show, bool action_bar);
bool WriteWindowInfo(PAppProfile& profile, const WindowInfo& info);

} // namespace morvid
