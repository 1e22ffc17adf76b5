/*
 * Saves the chosen font, then reloads it, so the stored values must come first.
 */
#include "display_font_command.h"

#include "core/ui/views/display_font.h"

namespace morvid {

void ApplyDisplayFont(PAppProfile& profile, const platform::ui::FontDescription& chosen) {
    chosen.save(profile.profile());
    LoadDisplayFont(profile);
}

} // namespace morvid
