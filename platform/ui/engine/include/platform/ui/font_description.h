#pragma once
// The font a program's views draw with, as its profile section "Font" describes it. Only the
// height, weight, italic, underline and strike-out reach the screen; the other values are kept
// and written back as read.
#include <platform/settings_store.h>
#include <platform/ui/canvas.h>

#include <cstddef>
#include <string>

namespace platform::ui {

// The default face, stored as given and mapped to an installed Gothic face when shown.
inline constexpr const char* kDefaultFace = "ＭＳ Ｐゴシック";
// A face name holds at most 31 bytes.
inline constexpr std::size_t kMaxFaceBytes = 31;

struct FontDescription {
    int point_size = 90; // tenths of a point
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    int char_set = 1;
    int out_precision = 0;
    int clip_precision = 0;
    int quality = 0;
    int pitch_and_family = 0;
    std::string face = kDefaultFace;

    static FontDescription load(const platform::Profile& profile);
    // The values the font command changes: "PointSize", "Weight", "Italic", "CharSet", "FaceName".
    void save(const platform::Profile& profile) const;
    // The character height in pixels on a screen of `dpi` dots an inch.
    int pixel_height(int dpi = 96) const;
};

// The font the views draw with (the face is mapped when shown).
platform::ui::Font view_font_of(const FontDescription& description);

inline constexpr const char* kFontSection = "Font";

} // namespace platform::ui
