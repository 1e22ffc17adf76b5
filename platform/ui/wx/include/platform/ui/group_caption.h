#pragma once
// A group box as wide as its caption needs: GTK draws the caption inside the frame, past a
// margin at each end, and a sizer sizes the box by its contents alone, which may be narrower.
class wxStaticBoxSizer;

namespace platform::ui {

void fit_group_caption(wxStaticBoxSizer& group);

} // namespace platform::ui
