#pragma once
// A main window's saved rectangle: the correction that keeps it reachable on the current
// screen, and the tracker of its normal (restored) rectangle. GTK gives no window placement,
// so the normal rectangle is followed from size and move events while the window is neither
// maximized nor iconised.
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

} // namespace platform::ui
