#pragma once
// Test build only: the window probe's "printout" request (window_probe.cpp).
#include <string>
#include <vector>

namespace platform::ui::detail {

// "printout<TAB>TITLE<TAB>DPI<TAB>ZOOM": the pages of the print preview titled TITLE as its view
// prints them at DPI dots an inch, text measured on a preview page at ZOOM (1: a dot a pixel).
// The page count and the page's printable size first, then every text run of every page:
//   pages<TAB>COUNT<TAB>WIDTH HEIGHT
//   page<TAB>N
//   run<TAB>left top right bottom<TAB>box left top right bottom<TAB>clipped 1/0<TAB>text<TAB>blank
//   mark<TAB>left top right bottom
// The run is where the text's measured extent stands on the page (the box's alignment applied),
// in printer dots from the printable area's top left corner; blank is a blank's width in its
// font. A mark (listed only near a text) is a shape drawn on the page that text must not cover (a polygon, a filled
// rectangle, an ellipse; not a line or a frame).
std::string printout_pages(const std::vector<std::string>& args);

// "drawn<TAB>TITLE": the views of the shown top-level window titled TITLE drawn again as they
// are on the screen, text measured in the window's font:
//   view<TAB>WIDTH HEIGHT
//   run<TAB>left top right bottom<TAB>box left top right bottom<TAB>clipped 1/0<TAB>text<TAB>blank
//   mark<TAB>left top right bottom
// in the view window's client pixels.
std::string drawn_views(const std::vector<std::string>& args);

} // namespace platform::ui::detail
