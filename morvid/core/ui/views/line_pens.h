#pragma once
// The six line pens of the method chart: one per engine state (0 unconfirmed, 1 yo, 2 in) on
// screen (settings 0 to 2) and in print (3 to 5), each a style index and a colour from the
// profile's Lines values. The settings object holds them from start-up to exit (its line-pen
// slot); the line picker rewrites one when the user applies a change.
#include "core/data/app_profile.h"

#include <platform/ui/canvas.h>

#include <array>
#include <optional>

namespace morvid {

struct LinePen {
    platform::ui::PenStyle style = platform::ui::PenStyle::Solid;
    int width = 1;
    platform::ui::Colorref colour = 0;
    bool operator==(const LinePen&) const = default;
};

inline constexpr int LINE_STYLE_INDEXES = 6;

// The pen style and width of a style index: 0 solid, 1 dashed, 2 dotted, 3 dash-dot (all one
// pixel), 4 solid two pixels, 5 solid three pixels; an unknown index draws solid.
LinePen LineStyleOf(std::uint32_t style_index);

class LinePens {
public:
    // The six settings as stored (the defaults where a value is missing).
    explicit LinePens(PAppProfile& profile);

    const LineStyle& setting(int index) const { return settings_[index]; }
    const LinePen& pen(int index) const { return pens_[index]; }
    // Takes a setting over and remakes its pen (the profile is not written).
    void Set(int index, const LineStyle& style);

private:
    std::array<LineStyle, LINE_STYLE_COUNT> settings_;
    std::array<LinePen, LINE_STYLE_COUNT> pens_;
};

// The settings object's hooks: create the pens at construction, delete them at the end.
void LoadLineStyles(PAppProfile& profile);
void DeleteLinePens(PAppProfile& profile);
// The pens of the settings object, created when it has none yet.
LinePens& GetLinePens(PAppProfile& profile);
// The pen of a line kind (engine state 0 to 2), the print pens when printing; none for any
// other kind.
std::optional<LinePen> GetLinePen(PAppProfile& profile, int kind, bool printing);

} // namespace morvid
