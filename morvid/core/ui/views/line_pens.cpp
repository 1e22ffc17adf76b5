/*
 * Makes the method chart's pens from the profile's line settings and keeps them in the settings
 * object's slot, filled by LoadLineStyles or on first use by GetLinePens.
 */
#include "line_pens.h"

#include <memory>

namespace morvid {

LinePen LineStyleOf(std::uint32_t style_index) {
    using platform::ui::PenStyle;
    switch (style_index) {
    case 1:
        return {PenStyle::Dash, 1};
    case 2:
        return {PenStyle::Dot, 1};
    case 3:
        return {PenStyle::DashDot, 1};
    case 4:
        return {PenStyle::Solid, 2};
    case 5:
        return {PenStyle::Solid, 3};
    default:
        return {PenStyle::Solid, 1};
    }
}

LinePens::LinePens(PAppProfile& profile) {
    for (int i = 0; i < LINE_STYLE_COUNT; ++i) {
        LineStyle style;
        profile.ProfileLineStyle(i, style.style, style.colour, false);
        Set(i, style);
    }
}

void LinePens::Set(int index, const LineStyle& style) {
    settings_[index] = style;
    pens_[index] = LineStyleOf(style.style);
    // The colour must follow the assignment above, which resets it to 0. The mask keeps the low
    // three bytes, the colour itself.
    pens_[index].colour = style.colour & 0xFFFFFF;
}

void LoadLineStyles(PAppProfile& profile) {
    profile.line_pens = std::make_shared<LinePens>(profile);
}

void DeleteLinePens(PAppProfile& profile) {
    profile.line_pens.reset();
}

LinePens& GetLinePens(PAppProfile& profile) {
    if (!profile.line_pens) LoadLineStyles(profile);
    return *static_cast<LinePens*>(profile.line_pens.get());
}

std::optional<LinePen> GetLinePen(PAppProfile& profile, int kind, bool printing) {
    if (kind < 0 || kind > 2) return std::nullopt;
    // The print pens lie three places after the screen pens: kind 1 is pen 1 on screen and pen 4
    // in print.
    return GetLinePens(profile).pen(kind + (printing ? 3 : 0));
}

} // namespace morvid
