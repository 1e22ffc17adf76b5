/*
 * Shows a refusal as a warning box with an OK button; the caller moves the focus.
 */
#include "selection/last_selection.h"

#include <platform/message_box.h>

namespace chart::selection {

void refuse(const std::string& text, const std::string& caption) {
    platform::message_box(text, caption, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

} // namespace chart::selection
