/*
 * Turns a scroll bar code into a target position, or nothing when the code asks for no move.
 * Targets are not limited to the range: a line up from 0 by 1 gives -1.
 */
#include "platform/ui/scroll_target.h"

#include <platform/ui/view_host.h>

namespace platform::ui {

std::optional<int> scroll_target(int code, int pos, int current, int line, int page, int last, bool thumb_position) {
    switch (code) {
    case SbLineUp:
        return current - line;
    case SbLineDown:
        return current + line;
    case SbPageUp:
        return current - page;
    case SbPageDown:
        return current + page;
    case SbThumbTrack:
        return pos;
    case SbThumbPosition:
        return thumb_position ? std::optional<int>(pos) : std::nullopt;
    case SbTop:
        return 0;
    case SbBottom:
        return last;
    default:
        return std::nullopt;
    }
}

} // namespace platform::ui
