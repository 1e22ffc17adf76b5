/*
 * Carries the main window's place from one run to the next. ReadWindowInfo brings stored values
 * into the known set, PlaceMainWindow fits the rectangle to the present screen, and at closing
 * WindowInfoAtClose gathers the state that WriteWindowInfo stores. The profile holds edges while
 * the frame works with origin and size, so both directions convert.
 */
#include "window_placement.h"

#include <algorithm>

namespace morvid {

namespace {

constexpr int NEVER_STORED_BELOW = -32767;

// One axis of the placement rule.
void KeepOnScreen(long long& origin, long long& extent, int screen) {
    origin = std::max(origin, 0LL);
    // On a screen of 1920, origin 1500 with extent 800 moves to 1120. Extent 2500 would give a
    // negative origin, so it goes back to 0 and the extent is cut to 1920.
    if (origin + extent > screen) origin = screen - extent;
    origin = std::max(origin, 0LL);
    if (origin + extent > screen) extent = screen;
}

} // namespace

WindowInfo ReadWindowInfo(const platform::Profile& profile) {
    WindowInfo info;
    int show = SHOW_NORMAL, child_show = SHOW_NORMAL, action_bar = 1;
    PAppProfile::GetWindowInfo(profile, &info.rect, &show, &child_show, &action_bar);
    info.show = show == SHOW_MINIMIZED || show == SHOW_MAXIMIZED ? show : SHOW_NORMAL;
    info.child_show = child_show == SHOW_MAXIMIZED ? SHOW_MAXIMIZED : SHOW_NORMAL;
    info.action_bar = action_bar != 0;
    return info;
}

std::optional<platform::ui::FrameRect> PlaceMainWindow(const WindowRect& stored, int screen_width, int screen_height) {
    if (stored.left < NEVER_STORED_BELOW) return std::nullopt;
    long long x = stored.left, y = stored.top;
    // Widened before subtracting, so that extreme stored edges cannot overflow an int.
    long long width = static_cast<long long>(stored.right) - stored.left;
    long long height = static_cast<long long>(stored.bottom) - stored.top;
    if (width <= 0 || height <= 0) return std::nullopt;
    KeepOnScreen(x, width, screen_width);
    KeepOnScreen(y, height, screen_height);
    return platform::ui::FrameRect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                                   static_cast<int>(height)};
}

WindowInfo WindowInfoAtClose(const platform::ui::NormalRectTracker& main_window, int child_show, bool action_bar) {
    const platform::ui::FrameRect& normal = main_window.normal();
    WindowInfo info;
    // The normal rectangle, not the present one, so a maximized window keeps the size it returns
    // to.
    info.rect = {normal.x, normal.y, normal.x + normal.width, normal.y + normal.height};
    // Iconised is tested first and wins if both states are set.
    info.show = main_window.iconized() ? SHOW_MINIMIZED : main_window.maximized() ? SHOW_MAXIMIZED : SHOW_NORMAL;
    info.child_show = child_show;
    info.action_bar = action_bar;
    return info;
}

bool WriteWindowInfo(PAppProfile& profile, const WindowInfo& info) {
    return profile.SetWindowInfo(info.rect, info.show, info.child_show, info.action_bar ? 1 : 0);
}

} // namespace morvid
