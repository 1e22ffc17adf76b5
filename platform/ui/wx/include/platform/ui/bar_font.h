#pragma once
// The application font on a frame's tool bar and status bar, as the programs' font command and
// start-up give it: the status bar takes the height its font needs (a larger or bold font would
// otherwise be cut at the bar's first height), and the frame lays its bars and client out again.
class wxFont;
class wxFrame;

namespace platform::ui {

void set_bar_font(wxFrame& frame, const wxFont& font);

} // namespace platform::ui
