#pragma once
// The font command of a main frame: the toolkit's font dialog over the "Font" values (the font
// they give and the reading of a chosen one are in wx_canvas.h).
#include <platform/ui/font_description.h>

#include <wx/font.h>

class wxWindow;

namespace platform::ui {

// Runs the font dialog (screen fonts, with effects) from the description. On OK the chosen
// point size, weight, italic, underline, strike-out and face are taken and true returned; the
// other values stay as they were.
bool choose_font(wxWindow* parent, FontDescription& description);

} // namespace platform::ui
