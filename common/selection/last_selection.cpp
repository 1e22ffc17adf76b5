/*
 * Shows a refused entry's text in a warning box with only an OK button.
 */
#include "common/selection/last_selection.h"

#include <platform/message_box.h>

namespace common::selection {

void refuse(const std::string& text, const std::string& caption) {
    platform::message_box(text, caption, platform::MbButtons::Ok, platform::MbIcon::Warning);
}

} // namespace common::selection
