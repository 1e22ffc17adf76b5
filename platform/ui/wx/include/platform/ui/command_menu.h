#pragma once
// Menus, context menus, tray menus and accelerators addressed by the program's own command
// ids (command_ids.h maps them to wx ids and back).
//
//   CommandMenu menu;
//   menu.append_check(33001, to_wx("..."), running);
//   menu.append(57665, to_wx("..."));
//   menu.enable(57665, false);
//   if (int command = popup_menu(window, menu)) run_command(command);
//
// Whatever menu is open is known to window tests of the test build (which items it holds,
// enabled and checked), so they can choose from it as a user does.
#include <wx/accel.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class wxContextMenuEvent;
class wxKeyEvent;
class wxFrame;
class wxTaskBarIcon;

namespace platform::ui {

class CommandMenu {
public:
    CommandMenu();
    ~CommandMenu();
    CommandMenu(CommandMenu&&) noexcept;
    CommandMenu& operator=(CommandMenu&&) noexcept;

    void append(int command, const wxString& text);
    void append_check(int command, const wxString& text, bool checked = false);
    void append_separator();
    void append_submenu(const wxString& text, CommandMenu submenu);
    void enable(int command, bool enabled);
    void check(int command, bool checked);

    wxMenu* get() const { return menu_.get(); }
    // Hands the menu over (to a menu bar, which then owns it).
    wxMenu* release() { return menu_.release(); }

private:
    std::unique_ptr<wxMenu> menu_;
};

// Pops the menu up at the pointer over `owner` (or at a client point of it) and returns the
// chosen command, 0 for none.
int popup_menu(wxWindow* owner, CommandMenu& menu, const wxPoint& at = wxDefaultPosition);

// Where the context menu an event asks for opens, as a client point of `window`: at the pointer,
// or 5 pixels right of and below the top-left corner when it was asked for from the keyboard.
wxPoint context_menu_point(const wxWindow& window, const wxContextMenuEvent& event);

// Pops the menu up from the tray icon; `run` gets the chosen command once the menu has closed.
void popup_tray_menu(wxTaskBarIcon& icon, CommandMenu& menu, const std::function<void(int)>& run);

// Makes the menus of the frame's menu bar known to window tests while they are open, as the
// popup menus are.
void track_menu_bar(wxFrame* frame);

// An accelerator for a command: flags (wxACCEL_CTRL ...) and key as wxAcceleratorEntry takes them.
wxAcceleratorEntry accelerator(int flags, int key, int command);

// Runs the command that a key stands for among the accelerators of the window and the windows
// above it up to its top-level window (their accelerator tables and menu bars, the nearest
// first), as the original platform translated accelerators before the focused window saw the
// key. False when no accelerator matched, its command is disabled now, or nobody ran it.
bool run_accelerator(wxWindow& window, const wxKeyEvent& key);

// The command of a menu or control event.
int event_command(const wxCommandEvent& event);

} // namespace platform::ui
