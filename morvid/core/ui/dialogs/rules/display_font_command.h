#pragma once
// The display font command's end: the chosen font stored in the profile's "Font" values and
// the settings object's font taken again from them.
#include "core/data/app_profile.h"

#include <platform/ui/font_description.h>

namespace morvid {

void ApplyDisplayFont(PAppProfile& profile, const platform::ui::FontDescription& chosen);

} // namespace morvid
