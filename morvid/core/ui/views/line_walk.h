#pragma once
// The pixels of a line as a one-pixel pen draws it, from its start up to but not including its
// end (the system's LineDDA), handed one by one to a callback.
#include <platform/ui/canvas.h>

#include <functional>

namespace morvid {

void WalkLine(platform::ui::Point from, platform::ui::Point to, const std::function<void(platform::ui::Point)>& visit);

} // namespace morvid
