#pragma once
// A window manager keeps a window at least as large as the least size the window publishes in its
// size hints. GTK publishes what the bars it lays out need (menu, tool and status bars); what wx
// lays out itself counts as nothing there, so an MDI frame's document area (its tabs and a page)
// is added. Without a window manager (Xvfb) another program's resize reaches the window as it is,
// and GTK would lay the bars out in less room than they need (criticals: a menu bar narrower than
// its titles, tabs lower than their labels). Such a size is refused as a window manager refuses
// it: the window asks for its least size at once, and nothing is laid out or drawn at the smaller
// size while the answer comes. A window manager that does not answer leaves the window the size
// it gave, after a moment.

class wxTopLevelWindow;

namespace platform::ui {

void keep_minimum_size(wxTopLevelWindow& window);

} // namespace platform::ui
