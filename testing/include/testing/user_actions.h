#pragma once
// What window tests of every program do as a user, over a WindowSession: wait for what a window
// shows, open a menu of the menu bar with its mnemonic and choose an item with the keys, type
// over a dialog's edit.
//
//   ASSERT_TRUE(testing_support::choose_from_menu(session, program, "Cor Spread", "f", "閉じる"));
//   EXPECT_TRUE(testing_support::eventually([&] { return !program.text(title).empty(); }));
#include <testing/window_session.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Lets the program follow for `ms` (where no condition tells that it has).
void pause(int ms);

// Whether the program shows no window titled `title` once it is idle (WindowProgram::wait_until_idle):
// how a test proves that an action opened none. A program that does not become idle fails the test.
//   session.press_keys("F5");
//   EXPECT_TRUE(testing_support::shows_no_window_once_idle(program, settings_title));
bool shows_no_window_once_idle(WindowProgram& program, const std::string& title);

// Reads the program's windows as a screen reader does (WindowProgram::read_as_screen_reader), once
// it is idle: false, the test failed, when the read did not come or did not find the program's
// main window among them. A fault the toolkit writes as it reads (an object of a closed window
// left behind) fails the test as the session ends.
//   (closing a document window by its tab's button)
//   EXPECT_TRUE(testing_support::read_as_screen_reader(program));
bool read_as_screen_reader(WindowProgram& program);

// Opens a dialog of the toolkit's own that the probe does not list (a font chooser) with `open`,
// presses `keys` once it is up (its window on the screen, the program idle), and waits for it to
// go and the program to be idle again. False, the test failed, when it did not come or not go.
//   answer_toolkit_dialog(session, program, "Return", [&] { choose_from_menu(...); });
bool answer_toolkit_dialog(WindowSession& session, WindowProgram& program, const std::string& keys,
                           const std::function<void()>& open);

// A program a window test started, and its main window once shown (nothing when it did not show).
struct ShownProgram {
    WindowProgram& program;
    std::optional<WindowState> main;
};
// How a test knows its program's main window has shown: the window, or nothing after a time-out.
using MainWindowWait = std::function<std::optional<WindowState>(WindowProgram&)>;

// The start of a program's window test: the program started on the session's screen with the
// arguments a user gives it, and its main window awaited. When the window does not come the test
// has failed, with the start of what the program wrote to standard error, and `main` is nothing:
//   WindowSession session;
//   auto [tallybook, main] = testing_support::start_shown(session, "tallybook", kMain);
//   ASSERT_TRUE(main);
ShownProgram start_shown(WindowSession& session, const std::string& program, const MainWindowWait& main_window,
                         const std::vector<std::string>& args = {});
// The same for a main window known by its whole title.
ShownProgram start_shown(WindowSession& session, const std::string& program, const std::string& main_title,
                         const std::vector<std::string>& args = {});

// Asks `check` every 20 ms until it holds or `timeout_ms` have passed; whether it held.
template <class Check> bool eventually(Check check, int timeout_ms = 15000) {
    for (int waited = 0; waited < timeout_ms; waited += 20) {
        if (check()) return true;
        pause(20);
    }
    return check();
}

// The document windows of the MDI frame titled `title` as their tabs show them, once there are
// `count` of them, each with its close button on the screen; else as they were last seen.
std::vector<TabState> wait_for_tabs(WindowProgram& program, const std::string& title, std::size_t count);
// The same for a frame whose title changes with its active document: asked anew each time.
std::vector<TabState> wait_for_tabs(WindowProgram& program, const std::function<std::string()>& title,
                                    std::size_t count);

// Whether the menu holds an item that reads `label` (read_label) and can be chosen.
bool offers(const std::vector<MenuItemState>& items, const std::string& label);

// Opens a menu of the window's menu bar with its mnemonic (alt+key), the keyboard given to the
// window first; the menu's items as it shows them.
std::vector<MenuItemState> open_menu(WindowSession& session, WindowProgram& program, const WindowState& window,
                                     const std::string& key);
// The same for the shown window titled `title`; nothing when there is none.
std::vector<MenuItemState> open_menu(WindowSession& session, WindowProgram& program, const std::string& title,
                                     const std::string& key);

// Opens the menu and chooses the item that reads `label` with the keys, as a user picks it
// (WindowSession::choose_menu_item); false, the test failed and the menu closed again, when the
// menu does not offer it.
bool choose_from_menu(WindowSession& session, WindowProgram& program, const WindowState& window, const std::string& key,
                      const std::string& label);
bool choose_from_menu(WindowSession& session, WindowProgram& program, const std::string& title, const std::string& key,
                      const std::string& label);

// Clicks an edit of the dialog and types the keys over what it holds; false, the test failed,
// when the dialog has no such control to click.
bool type_into(WindowSession& session, WindowProgram& program, const std::string& dialog, int control,
               const std::string& keys);

// The text-fit check every window test runs on every window and dialog it opens, once the window
// shows what is to be checked: each shown text (label, button, edit, list and grid cell, tab,
// status pane, menu-bar entry) measured in its own font fits its box, and no box lies partly
// outside its parent. A text that does not fit fails the test with its text and both sizes:
//   EXPECT_TRUE(testing_support::expect_texts_fit(program, "Cor Spread"));
// Of several shown windows of the title, the one made last is checked (a result window opened
// over the list of its title). False (the test failed) too when the window is not there. The
// in-process form checks a window of the test's own process.
bool expect_texts_fit(WindowProgram& program, const std::string& title);
// The same for a window that may go or be retitled meanwhile (the check every session runs on the
// windows it meets): a window no longer there has nothing left to read.
bool expect_texts_fit_while_shown(WindowProgram& program, const std::string& title);
bool expect_texts_fit(wxWindow* window);

// Ends (SIGKILL) every program of the suite running beside the test but the test itself: those a
// session's programs started in turn (through the launcher, a tools menu), which the session
// does not end.
void end_other_programs();

} // namespace testing_support
