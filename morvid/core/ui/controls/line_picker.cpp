/*
 * Edits one line setting at a time, with a program-wide bit set recording which settings are
 * claimed. Attach claims a setting and copies its values, Apply writes them to the profile and
 * then to the pens, and the destructor gives the claim back.
 */
#include "line_picker.h"

#include "core/ui/views/line_pens.h"

#include <bitset>

namespace morvid {

namespace {

// The settings a picker edits now (pickers live on the user-interface thread only).
std::bitset<LINE_STYLE_COUNT>& edited() {
    static std::bitset<LINE_STYLE_COUNT> settings;
    return settings;
}

} // namespace

LinePicker::~LinePicker() {
    if (setting_ >= 0) edited().reset(setting_);
}

bool LinePicker::IsEdited(int setting) {
    return setting >= 0 && setting < LINE_STYLE_COUNT && edited().test(setting);
}

bool LinePicker::Attach(int setting) {
    // Checked before the old claim is released, so a failed Attach keeps the current setting.
    // Attaching again to the picker's own setting also fails, since its bit is already set.
    if (setting < 0 || setting >= LINE_STYLE_COUNT || edited().test(setting)) return false;
    if (setting_ >= 0) edited().reset(setting_);
    setting_ = setting;
    edited().set(setting);
    const LineStyle& style = GetLinePens(profile_).setting(setting);
    style_index_ = style.style;
    colour_ = style.colour & 0xFFFFFF;
    return true;
}

bool LinePicker::Apply(std::uint32_t style_index) {
    if (setting_ < 0) return false;
    style_index_ = style_index;
    std::uint32_t colour = colour_;
    // The profile is written first: if that fails, the pen keeps its old look, although the picker
    // already holds the new style index.
    if (!profile_.ProfileLineStyle(setting_, style_index, colour, true)) return false;
    GetLinePens(profile_).Set(setting_, {style_index, colour});
    return true;
}

void DrawLineStyleItem(platform::ui::Canvas& dc, const platform::ui::Rect& rect, int style_index,
                       platform::ui::Colorref colour, bool selected, bool fill) {
    if (fill) {
        dc.fill_rect(rect, dc.system_color(platform::ui::SystemColor::Window));
        if (selected) {
            dc.set_pen(platform::ui::PenStyle::Dot, 1, dc.system_color(platform::ui::SystemColor::WindowText));
            // Without a brush the rectangle is an outline only and leaves the background just
            // filled.
            dc.set_brush(std::nullopt);
            dc.rectangle(rect);
        }
    }
    const LinePen pen = LineStyleOf(static_cast<std::uint32_t>(style_index));
    dc.set_pen(pen.style, pen.width, colour);
    const int y = (rect.top + rect.bottom) / 2;
    dc.line({rect.left + 3, y}, {rect.right - 3, y});
}

} // namespace morvid
