/*
 * Ties the settings object to the view code: font and line pens are loaded and released through
 * the functions handed over here.
 */
#include "profile_hooks.h"

#include "display_font.h"
#include "line_pens.h"

namespace morvid {

PAppProfile::Hooks ViewProfileHooks() {
    PAppProfile::Hooks hooks;
    hooks.load_font = LoadDisplayFont;
    hooks.load_line_styles = LoadLineStyles;
    hooks.free_line_styles = DeleteLinePens;
    hooks.free_font = [](PAppProfile& profile) { profile.font.reset(); };
    return hooks;
}

} // namespace morvid
