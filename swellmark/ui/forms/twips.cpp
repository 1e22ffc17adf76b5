/*
 * Rounds designed twips to whole 96-dpi pixels first and only then lets FromDIP scale them, so 375
 * twips are 25 pixels before scaling.
 */
#include "twips.h"

#include <wx/window.h>

namespace swellmark::forms {

wxRect screen_rect(const wxWindow* window, const Twips& place) {
    return {window->FromDIP(wxPoint(pixels_of(place.left), pixels_of(place.top))),
            screen_size(window, place.width, place.height)};
}

wxSize screen_size(const wxWindow* window, int width_twips, int height_twips) {
    return window->FromDIP(wxSize(pixels_of(width_twips), pixels_of(height_twips)));
}

} // namespace swellmark::forms
