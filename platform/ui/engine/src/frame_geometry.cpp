/*
 * Keeps a frame's normal rectangle between runs. The tracker collects sizes and positions,
 * write_saved_frame_rect stores them, and read_saved_frame_rect fills in what is missing before it
 * corrects each axis against the screen.
 */
#include <platform/ui/frame_geometry.h>

#include <platform/settings_store.h>

#include <climits>

namespace platform::ui {

namespace {

constexpr const char* kGeometry = "Geometry";
// Marks an absent key, so that 0 and ordinary negative positions still count as stored.
constexpr int kMissing = INT_MIN;

} // namespace

int corrected_origin(int origin, int extent, int screen_extent) {
    // With an extent of 800, an origin of -800 becomes 0 while -799 stays, as one pixel still
    // shows. The sum is widened so that large stored values cannot overflow.
    if (origin > screen_extent || (extent > 0 && static_cast<long long>(origin) + extent <= 0)) return 0;
    return origin;
}

FrameRect corrected_rect(FrameRect rect, int screen_width, int screen_height) {
    rect.x = corrected_origin(rect.x, rect.width, screen_width);
    rect.y = corrected_origin(rect.y, rect.height, screen_height);
    return rect;
}

void NormalRectTracker::on_size(int width, int height) {
    // Changes reported while not tracking leave the last normal rectangle as it was.
    if (!tracking()) return;
    normal_.width = width;
    normal_.height = height;
}

void NormalRectTracker::on_move(int x, int y) {
    if (!tracking()) return;
    normal_.x = x;
    normal_.y = y;
}

SavedFrameRect read_saved_frame_rect(const Profile& profile, int default_width, int default_height, int screen_width,
                                     int screen_height) {
    const int x = profile.get_int(kGeometry, "X", kMissing);
    const int y = profile.get_int(kGeometry, "Y", kMissing);
    const int width = profile.get_int(kGeometry, "Width", kMissing);
    const int height = profile.get_int(kGeometry, "Height", kMissing);
    const FrameRect saved{x == kMissing ? 0 : x, y == kMissing ? 0 : y, width == kMissing ? default_width : width,
                          height == kMissing ? default_height : height};
    // The two flags tell a stored 0 from a missing position, since both give 0 in the rectangle.
    return {corrected_rect(saved, screen_width, screen_height), x != kMissing, y != kMissing};
}

void write_saved_frame_rect(const Profile& profile, const FrameRect& normal, bool maximized) {
    profile.write_int(kGeometry, "X", normal.x);
    profile.write_int(kGeometry, "Y", normal.y);
    profile.write_int(kGeometry, "Width", normal.width);
    profile.write_int(kGeometry, "Height", normal.height);
    profile.write_int(kGeometry, "Maximized", maximized ? 1 : 0);
}

} // namespace platform::ui
