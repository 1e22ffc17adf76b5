#pragma once
// The hooks a window program gives its settings object: the display font read into its font
// slot and the six line pens made at construction, the pens deleted at the end.
#include "core/data/app_profile.h"

namespace morvid {

PAppProfile::Hooks ViewProfileHooks();

} // namespace morvid
