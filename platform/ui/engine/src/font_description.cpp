/*
 * Loads a font description from a profile section, saves it there and turns it into the Font that
 * views draw with. The size stays in tenths of a point until pixel_height converts it for a
 * resolution.
 */
#include <platform/ui/font_description.h>

#include <platform/text_encoding.h>

namespace platform::ui {

FontDescription FontDescription::load(const platform::Profile& profile) {
    FontDescription d;
    // The default is the member's own initial value, so a profile without the key keeps it.
    d.point_size = profile.get_int(kFontSection, "PointSize", d.point_size);
    d.escapement = profile.get_int(kFontSection, "Escapement", 0);
    d.orientation = profile.get_int(kFontSection, "Orientation", 0);
    d.weight = profile.get_int(kFontSection, "Weight", 0);
    d.italic = profile.get_int(kFontSection, "Italic", 0) != 0;
    d.underline = profile.get_int(kFontSection, "Underline", 0) != 0;
    d.strike_out = profile.get_int(kFontSection, "StrikeOut", 0) != 0;
    d.char_set = profile.get_int(kFontSection, "CharSet", 1);
    d.out_precision = profile.get_int(kFontSection, "OutPrecision", 0);
    d.clip_precision = profile.get_int(kFontSection, "ClipPrecision", 0);
    d.quality = profile.get_int(kFontSection, "Quality", 0);
    d.pitch_and_family = profile.get_int(kFontSection, "PitchAndFamily", 0);
    std::string face = profile.get_string(kFontSection, "FaceName");
    // An empty name selects kDefaultFace; only a name from the profile is cut to kMaxFaceBytes.
    d.face = face.empty() ? std::string(kDefaultFace) : platform::text::cut_cp932(face, kMaxFaceBytes);
    return d;
}

void FontDescription::save(const platform::Profile& profile) const {
    profile.write_int(kFontSection, "PointSize", point_size);
    profile.write_int(kFontSection, "Weight", weight);
    profile.write_int(kFontSection, "Italic", italic ? 1 : 0);
    profile.write_int(kFontSection, "CharSet", char_set);
    profile.write_string(kFontSection, "FaceName", face);
}

int FontDescription::pixel_height(int dpi) const {
    // Tenths of a point to pixels, rounded as the point-font conversion does.
    long long tenths = point_size > 0 ? point_size : 90;
    // An inch has 720 tenths of a point, and adding 360 rounds to the nearest pixel: 110 at 96 dpi
    // gives 10920 / 720, so 15.
    return static_cast<int>((tenths * dpi + 360) / 720);
}

platform::ui::Font view_font_of(const FontDescription& description) {
    // The height is passed on negated, and a weight of 0 or less becomes 400, the normal weight.
    return {description.face, -description.pixel_height(), description.weight > 0 ? description.weight : 400,
            description.italic};
}

} // namespace platform::ui
