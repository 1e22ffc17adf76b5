#pragma once
// The font command of a main frame: the toolkit's font dialog over the "Font" values, and the
// font the frame's own bars show them in.
#include <platform/ui/font_description.h>

#include <wx/font.h>

class wxWindow;

namespace platform::ui {

// The described font as the toolkit shows it (the face mapped, underline and strike-out kept).
wxFont shown_font(const FontDescription& description);

// Runs the font dialog (screen fonts, with effects) from the description. On OK the chosen
// point size, weight, italic, underline, strike-out and face are taken and true returned; the
// other values stay as they were.
bool choose_font(wxWindow* parent, FontDescription& description);

} // namespace platform::ui
