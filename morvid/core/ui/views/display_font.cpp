/*
 * Turns the profile's "Font" values into a DisplayFont and keeps one in the settings object's font
 * slot. LoadDisplayFont replaces whatever the slot holds, while GetDisplayFont reads the profile
 * only when the slot is empty, so a filled slot does not follow later profile changes by itself.
 */
#include "display_font.h"

#include <cstdlib>
#include <memory>

namespace morvid {

namespace {

constexpr char SECTION_FONT[] = "Font";

} // namespace

platform::ui::Font DisplayFont::CanvasFont() const {
    platform::ui::Font font;
    font.face = face;
    font.height = height;
    // A weight of 0 or below, which includes the profile's fallback, draws as 400, the normal
    // weight.
    font.weight = weight > 0 ? weight : 400;
    font.italic = italic != 0;
    return font;
}

// The product is taken in 64 bits so that large sizes cannot overflow, and the division truncates:
// 90 at 96 dpi gives 8640 / 720 = 12, so -12.
int PointSizeHeight(int point_size, int dpi) {
    return -static_cast<int>(static_cast<long long>(std::abs(point_size)) * dpi / 720);
}

DisplayFont ReadDisplayFont(const platform::Profile& profile, int dpi) {
    DisplayFont font;
    auto value = [&profile](const char* name, int fallback) { return profile.get_int(SECTION_FONT, name, fallback); };
    font.point_size = std::abs(value("PointSize", DEFAULT_POINT_SIZE));
    if (font.point_size == 0) font.point_size = DEFAULT_POINT_SIZE;
    font.escapement = value("Escapement", 0);
    font.orientation = value("Orientation", 0);
    font.weight = value("Weight", 0);
    font.italic = value("Italic", 0);
    font.underline = value("Underline", 0);
    font.strike_out = value("StrikeOut", 0);
    font.char_set = value("CharSet", 1);
    font.out_precision = value("OutPrecision", 0);
    font.clip_precision = value("ClipPrecision", 0);
    font.quality = value("Quality", 0);
    font.pitch_and_family = value("PitchAndFamily", 0);
    font.face = profile.get_string(SECTION_FONT, "FaceName", DEFAULT_FONT_FACE);
    if (font.face.empty()) font.face = DEFAULT_FONT_FACE;
    font.height = PointSizeHeight(font.point_size, dpi);
    // A size too small to show still draws one pixel high.
    if (font.height == 0) font.height = -1;
    return font;
}

void LoadDisplayFont(PAppProfile& profile) {
    profile.font = std::make_shared<DisplayFont>(ReadDisplayFont(profile.profile()));
}

const DisplayFont& GetDisplayFont(PAppProfile& profile) {
    if (!profile.font) LoadDisplayFont(profile);
    // The cast relies on the slot holding a DisplayFont, as LoadDisplayFont puts there. A later
    // load can end the life of the object referred to.
    return *static_cast<const DisplayFont*>(profile.font.get());
}

} // namespace morvid
