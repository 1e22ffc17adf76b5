/*
 * Corrects saved window rectangles and follows the normal one.
 */
#include <platform/ui/frame_geometry.h>

namespace platform::ui {

int corrected_origin(int origin, int extent, int screen_extent) {
    // The sum is widened so that it cannot overflow. Origin -300 with extent 200 ends at -100, off
    // the screen, and becomes 0.
    if (origin > screen_extent || (extent > 0 && static_cast<long long>(origin) + extent <= 0)) return 0;
    return origin;
}

FrameRect corrected_rect(FrameRect rect, int screen_width, int screen_height) {
    rect.x = corrected_origin(rect.x, rect.width, screen_width);
    rect.y = corrected_origin(rect.y, rect.height, screen_height);
    return rect;
}

void NormalRectTracker::on_size(int width, int height) {
    // Sizes reported while maximized or iconised must not replace the normal one.
    if (!tracking()) return;
    normal_.width = width;
    normal_.height = height;
}

void NormalRectTracker::on_move(int x, int y) {
    if (!tracking()) return;
    normal_.x = x;
    normal_.y = y;
}

} // namespace platform::ui
