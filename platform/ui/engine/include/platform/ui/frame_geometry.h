#pragma once
// A main window's saved rectangle: the correction that keeps it reachable on the current
// screen, the tracker of its normal (restored) rectangle, and the profile's "Geometry" values
// that keep it between runs. GTK gives no window placement, so the normal rectangle is followed
// from size and move events while the window is neither maximized nor iconised.
namespace platform {
class Profile;
}

namespace platform::ui {

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const FrameRect&) const = default;
};

// A start beyond the screen's far edge, or (with a positive extent) an end at or before its
// near edge, becomes 0.
int corrected_origin(int origin, int extent, int screen_extent);
FrameRect corrected_rect(FrameRect rect, int screen_width, int screen_height);

class NormalRectTracker {
public:
    explicit NormalRectTracker(FrameRect initial = {}) : normal_(initial) {}
    void on_size(int width, int height);
    void on_move(int x, int y);
    void on_maximize(bool maximized) { maximized_ = maximized; }
    void on_iconize(bool iconized) { iconized_ = iconized; }
    const FrameRect& normal() const { return normal_; }
    bool maximized() const { return maximized_; }
    bool iconized() const { return iconized_; }

private:
    bool tracking() const { return !maximized_ && !iconized_; }
    FrameRect normal_;
    bool maximized_ = false;
    bool iconized_ = false;
};

// The rectangle a profile's "Geometry" section keeps ("X", "Y", "Width", "Height"), kept
// reachable on a screen of that size; the default size where none was saved. A coordinate never
// saved is left to the toolkit.
struct SavedFrameRect {
    FrameRect rect;
    bool x_saved = false;
    bool y_saved = false;
};
SavedFrameRect read_saved_frame_rect(const Profile& profile, int default_width, int default_height, int screen_width,
                                     int screen_height);
// Writes the normal rectangle and whether the window is maximized ("Maximized", 1 or 0).
void write_saved_frame_rect(const Profile& profile, const FrameRect& normal, bool maximized);

} // namespace platform::ui
