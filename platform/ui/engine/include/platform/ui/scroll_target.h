#pragma once
// Where a scroll bar's request moves a position: a line or a page either way, to the tracked
// thumb, to the top or to the bottom (`last`). Nothing for the requests that do not move; the
// thumb's final position moves only where `thumb_position` says so.
#include <optional>

namespace platform::ui {

std::optional<int> scroll_target(int code, int pos, int current, int line, int page, int last, bool thumb_position);

} // namespace platform::ui
