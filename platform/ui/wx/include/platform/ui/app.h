#pragma once
// The application base of the suite's window programs and the GTK facts every window
// program must live with, handled once here.
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <platform/ui/command_menu.h>

#include <wx/app.h>
#include <wx/colour.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <functional>
#include <memory>
#include <string>

namespace platform::ui {

// The framework's system-menu command ids the programs keep.
constexpr int kScMinimize = 0xF020;
constexpr int kScClose = 0xF060;

class App : public wxApp {
public:
    // `title` is the application's title (captions of its message boxes, the profile's key).
    // Installs the wx assertion handler (install_wx_assert_handler).
    explicit App(std::string title);
    const std::string& title() const { return title_; }
    // "Software\Corvane\<title>\<section>" of the user hive.
    const Profile& profile() const { return profile_; }
    // Sets up what every program shares, the native controls' face among it
    // (use_chosen_face_for_controls): a program calls it before it makes any font or window.
    bool OnInit() override;
    // Enter on a focused combo box presses the dialog's default button, as on the original
    // platform (GTK would open the box's list); with the list open the list takes the key.
    int FilterEvent(wxEvent& event) override;

private:
    std::string title_;
    Profile profile_;
};

// A wx assertion never reaches the user as a dialog: it is written to standard error as one
// line starting with kWxAssertionMark (window tests fail on such a line; see
// testing/window_session.h). App installs it; a program with its own wxApp calls it first.
inline constexpr const char* kWxAssertionMark = "wx assertion failed: ";
void install_wx_assert_handler();

// Message boxes become dialogs (wx's generic message dialog: a wx dialog with wx buttons, which
// end_modal_dialogs can cancel and tests can read) owned by the top-level window. A box raised
// on another thread is shown on the UI thread through run_on_ui_thread while that thread waits
// for the answer; without a wx application it goes to standard error with its default answer.
void install_message_box_dialogs();

// Ends every modal dialog, message box and help window that runs, innermost first, as their
// Cancel (or closing) would, then runs `then` once control is back in the main loop (a window
// must not be destroyed under a modal loop still running over it). A dialog or box opened
// meanwhile is ended too.
void end_modal_dialogs(std::function<void()> then);

// Runs `job` on the UI thread and waits until it has returned; on the UI thread itself it runs
// at once. Meant for a worker that needs the user (a message box) before it can go on. The UI
// thread must keep handling events while the worker waits: its main loop, a modal loop, or a
// wait that yields. A UI thread blocked on that worker (joining it, waiting on a lock it holds)
// never runs the job, and both wait for ever. False, with the job not run, when no wx
// application runs.
bool run_on_ui_thread(const std::function<void()>& job);

// Runs program-link jobs on the UI thread.
ProgramLink::Executor ui_thread_executor();

// Shows, restores and raises every visible top-level window of the program. On Wayland the
// compositor may refuse to raise; without a window manager (Xvfb) stacking does not change.
void raise_visible_windows();

// A second start's request: the window restored unless maximized (de-iconised first) and
// brought to the front.
void restore_and_raise(wxTopLevelWindow* window);

// A tray may be missing (Xvfb, some desktops).
bool tray_available();

// GTK gives no access to a window's system menu: its items become the window's context
// menu (built fresh each time it opens; an empty one is not shown), the close button runs
// kScClose and iconising runs kScMinimize through `run` (or `on_iconize` when given: a window
// that iconises itself must tell its own iconising from the user's). `run` gets the program's
// command ids.
void attach_system_menu(wxTopLevelWindow* window, std::function<CommandMenu()> build, std::function<void(int)> run,
                        std::function<void()> on_iconize = {});

// Breaks text into lines no wider than `width` pixels in the window's font. wxStaticText::Wrap
// breaks only at blanks, which Japanese text does not have.
wxString wrap_text(wxWindow* window, const wxString& text, int width);

// A small square icon drawn in a colour with a letter: the suite ships no icon resources.
wxIcon make_icon(const wxColour& colour, const wxString& letter, int size = 32);

} // namespace platform::ui
