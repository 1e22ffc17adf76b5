#pragma once
// LinePicker: what a line-style picker edits: one of the six line settings of the method chart,
// its style index and its colour. A setting has at most one picker at a time, program-wide;
// destroying a picker releases its setting. Applying writes the profile's Lines value and
// remakes the setting's pen.
#include "core/data/app_profile.h"

#include <platform/ui/canvas.h>

namespace morvid {

class LinePicker {
public:
    explicit LinePicker(PAppProfile& profile) : profile_(profile) {}
    ~LinePicker();
    LinePicker(const LinePicker&) = delete;
    LinePicker& operator=(const LinePicker&) = delete;

    // False for an index outside 0 to 5 or a setting another picker edits; otherwise takes the
    // setting's colour and style index.
    bool Attach(int setting);
    int setting() const { return setting_; }
    std::uint32_t style_index() const { return style_index_; }
    platform::ui::Colorref colour() const { return colour_; }
    void SetColour(platform::ui::Colorref colour) { colour_ = colour; }
    // The chosen style index and the picker's colour become the setting; false when the profile
    // could not be written.
    bool Apply(std::uint32_t style_index);
    static bool IsEdited(int setting);

private:
    PAppProfile& profile_;
    int setting_ = -1;
    std::uint32_t style_index_ = 0;
    platform::ui::Colorref colour_ = 0;
};

// One item of a picker's list: the window's colour behind (when drawn whole or for a selection
// change), a focus rectangle when selected, and a line of the style index in the colour through
// the middle, 3 pixels short of each end.
void DrawLineStyleItem(platform::ui::Canvas& dc, const platform::ui::Rect& rect, int style_index,
                       platform::ui::Colorref colour, bool selected, bool fill);

} // namespace morvid
