/*
 * Turns a scroll code into the position it asks for, or into nothing where the code asks for no
 * move.
 */
#include "scroll_target.h"

#include <platform/ui/view_host.h>

namespace morvid {

// The answer is not limited to 0..last: at position 2 a page up of 10 gives -8.
std::optional<int> ScrollTarget(int code, int pos, int current, int line, int page, int last, bool thumb_position) {
    switch (code) {
    case platform::ui::SbLineUp:
        return current - line;
    case platform::ui::SbLineDown:
        return current + line;
    case platform::ui::SbPageUp:
        return current - page;
    case platform::ui::SbPageDown:
        return current + page;
    case platform::ui::SbThumbTrack:
        return pos;
    case platform::ui::SbThumbPosition:
        // Without thumb_position, letting go of the thumb gives no target.
        return thumb_position ? std::optional<int>(pos) : std::nullopt;
    case platform::ui::SbTop:
        return 0;
    case platform::ui::SbBottom:
        return last;
    default:
        return std::nullopt;
    }
}

} // namespace morvid
