#pragma once
// The display font of the text views, sheets and chart labels: the logical font the profile
// section "Font" describes (its members by their LOGFONT names), with the height converted from
// tenths of a point to the screen. The settings object keeps it in its font slot.
#include "core/data/app_profile.h"

#include <platform/settings_store.h>
#include <platform/ui/canvas.h>

#include <string>

namespace morvid {

// The face of a profile without "Font" values.
inline constexpr char DEFAULT_FONT_FACE[] = "ＭＳ Ｐゴシック";
inline constexpr int DEFAULT_POINT_SIZE = 90;
inline constexpr int SCREEN_DPI = 96;

struct DisplayFont {
    int height = -12; // negative: the character height in pixels
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;
    int italic = 0;
    int underline = 0;
    int strike_out = 0;
    int char_set = 1;
    int out_precision = 0;
    int clip_precision = 0;
    int quality = 0;
    int pitch_and_family = 0;
    std::string face = DEFAULT_FONT_FACE;
    // "PointSize": tenths of a point, positive.
    int point_size = DEFAULT_POINT_SIZE;

    // The font as the canvas draws it.
    platform::ui::Font CanvasFont() const;
};

// The height of a point size (tenths) at a resolution: -(point size x dpi / 720).
int PointSizeHeight(int point_size, int dpi);
// The font the profile's "Font" values describe, on a screen of that resolution.
DisplayFont ReadDisplayFont(const platform::Profile& profile, int dpi = SCREEN_DPI);
// The settings object's display font; read from the profile into its font slot when the slot is
// still empty.
const DisplayFont& GetDisplayFont(PAppProfile& profile);
// The font-slot hook of the settings object.
void LoadDisplayFont(PAppProfile& profile);

} // namespace morvid
