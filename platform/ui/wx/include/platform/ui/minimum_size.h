#pragma once
// A window manager keeps a window at least as large as its contents need; Xvfb has none, and a
// window sized smaller by hand has its bars laid out in less room than they need, which GTK
// reports as criticals (a menu bar narrower than its titles). Such a size is taken as the least
// the window needs, and the window is given that size.

class wxTopLevelWindow;

namespace platform::ui {

void keep_minimum_size(wxTopLevelWindow& window);

} // namespace platform::ui
