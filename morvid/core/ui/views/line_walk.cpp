/*
 * Steps along the line with Bresenham's integer error term, visiting a point before leaving it, so
 * equal ends visit nothing.
 */
#include "line_walk.h"

#include <cstdlib>

namespace morvid {

void WalkLine(platform::ui::Point from, platform::ui::Point to, const std::function<void(platform::ui::Point)>& visit) {
    const long long dx = std::llabs(static_cast<long long>(to.x) - from.x);
    const long long dy = std::llabs(static_cast<long long>(to.y) - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    long long error = dx - dy;
    platform::ui::Point p = from;
    while (p.x != to.x || p.y != to.y) {
        visit(p);
        // Both tests need the error from before either step. From (0,0) to (2,1) the visits are
        // (0,0) and (1,0).
        const long long twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            p.x += sx;
        }
        if (twice < dx) {
            error += dx;
            p.y += sy;
        }
    }
}

} // namespace morvid
