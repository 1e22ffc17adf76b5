#pragma once
// A document window of an MDI frame is a notebook page on GTK. Every program's document windows
// close on their own the same two ways: the small close button on the window's tab and Ctrl+F4
// inside the window. wx makes the tab's label anew whenever the title changes; the button
// follows it.
#include <wx/gdicmn.h>

#include <functional>
#include <optional>

class wxMDIChildFrame;
class wxWindow;

namespace platform::ui {

// Gives the frame (a page of its main window's notebook) the close button on its tab and
// Ctrl+F4; both run `close` on it (by default `close_document_window`), once the key or the
// press is over, and only while the frame lives.
using CloseWindow = std::function<void(wxMDIChildFrame& frame)>;
void make_tab_closable(wxMDIChildFrame* frame, CloseWindow close = {});

// Closes one document window as its close box would: a window that shows every view left of its
// document closes the document (which asks to save it when it was changed); any other window
// goes alone, its document staying open with its other windows.
void close_document_window(wxMDIChildFrame& frame);

// Lays out the window's top-level window now, its notebooks' tabs included: what opened or was
// renamed since the last layout gets its place before anything draws it. A window that uncovers
// another (a splash, a box closing) calls it first: without a window manager the uncovered part
// is drawn at once, before the toolkit's next layout, and a tab not yet placed would be drawn
// with no room (Gtk-WARNING "Drawing a gadget with negative dimensions").
void place_tabs(wxWindow* window);

// Where the close button of the frame's tab shows on the screen; nothing when it has none.
std::optional<wxRect> tab_close_button_rect(wxMDIChildFrame* frame);

} // namespace platform::ui
