#pragma once
// Places and sizes of the windows and controls, designed in twips: 15 twips a pixel at 96 dpi,
// then scaled to the screen's resolution.
#include <wx/gdicmn.h>

class wxWindow;

namespace swellmark::forms {

struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int TwipsPerPixel = 15;

// Pixels at 96 dpi, rounded to the nearest (5 twips, a hidden column, are none).
constexpr int pixels_of(int twips) {
    return (twips + (twips >= 0 ? TwipsPerPixel / 2 : -TwipsPerPixel / 2)) / TwipsPerPixel;
}

// The place on `window`'s screen.
wxRect screen_rect(const wxWindow* window, const Twips& place);
wxSize screen_size(const wxWindow* window, int width_twips, int height_twips);

} // namespace swellmark::forms
