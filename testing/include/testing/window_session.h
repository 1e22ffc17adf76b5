#pragma once
// Window tests: the real program on a screen of the test's own, driven as a user drives it.
//
//   testing_support::WindowSession session;              // a private Xvfb (and tray, if asked)
//   ASSERT_TRUE(session.ready());
//   auto& program = session.start("CorMenu");            // from CORVANE_BIN_DIR, on that screen
//   auto main = program.wait_for_window(title);          // a shown top-level window
//   session.click_button(program, title, "実行");        // a real pointer click on the button reading 実行
//   auto dialog = program.wait_for_window(other_title);
//   EXPECT_NE(program.text(other_title).find(...), std::string::npos);
//   session.right_click(main->rect.x + 5, main->rect.y + 5);   // the context menu opens
//   auto items = program.wait_for_menu();                // its items, states and labels
//   session.choose_menu_item(program, "コピー");         // chosen by its label, with the keyboard
//   session.press_keys("Escape");
//   EXPECT_EQ(compare_with_reference(session.capture(main->rect), reference_png), "");
//
// Programs are started with the environment of the test (its settings folder, database and
// temporary folder from testing/run-isolated.sh), DISPLAY set to the session's screen and the
// window probe switched on. The probe exists only in the test build (CORVANE_TEST_HOOKS): it
// reports windows, controls, texts and the open menu by the programs' own command ids, and
// never runs a command; every action is real input (XTest) on the screen.
//
// Every wx assertion a program writes to standard error fails the test when the session ends
// (platform/ui logs each assertion there, see kWxAssertionMark), and so does each GTK critical
// (GLib's "Gtk-CRITICAL **: ..."). A test runner that runs wx in its own process calls
// fail_on_wx_assertions() instead, which fails on both; a critical GLib writes past that check
// fails the window test in testing/run-isolated.sh.
//
// Texts (titles, labels, window texts) are CP932, as the programs hold them.
//
// testing/user_actions.h holds what every program's window tests do as a user over a session
// (menus of the menu bar by keys, typing over an edit, waiting on a condition).
#include <platform/process.h>

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread> // std::chrono without <chrono>, whose µs literal has no CP932 form
#include <utility>
#include <vector>

struct _XDisplay; // Xlib's Display

class wxImage;
class wxWindow;

namespace testing_support {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    int centre_x() const { return x + width / 2; }
    int centre_y() const { return y + height / 2; }
};

// A document window of an MDI frame as its tab shows it.
struct TabState {
    std::string title;
    std::optional<Rect> close; // the tab's close button on the screen
};

struct WindowState {
    std::string title;
    Rect rect;
    bool shown = false;
    bool modal = false;
};

struct ControlState {
    Rect rect;
    bool shown = false;
    bool enabled = false;
    std::string value; // "1"/"0" for check, radio and toggle controls, a choice's chosen text, else "-"
    std::string label;
    std::string tooltip;
    int label_left = 0;  // the screen x where the label stands in the box
    int label_width = 0; // the label's width in the control's font
    int blank = 0;       // a blank's width in that font
};

struct MenuItemState {
    int command = 0;
    bool enabled = false;
    bool checked = false;
    bool separator = false;
    bool highlighted = false; // the item the menu shows selected, which Return would choose
    std::string label;
};

// A menu item's label as a user reads it: without its key ("\tCtrl+O", or " Ctrl+O", " F5" and
// "  (Enter)" as a menu may show it), its mnemonic ("(&O)", "&") and its trailing "...":
// "開く(&O)...\tCtrl+O" reads "開く".
std::string read_label(std::string label);
// The item of the menu that reads `label`; nothing when there is none.
std::optional<MenuItemState> item_reading(const std::vector<MenuItemState>& items, const std::string& label);
// A menu's items as the user reads them, its separators left out.
std::vector<std::string> labels_of(const std::vector<MenuItemState>& items);

// A control a user can know by what it says (a button, check box, radio button or toggle, or
// any control with a tool tip), as the window probe reports it.
struct LabelledControl {
    int command = 0;
    ControlState state; // label_left, label_width and blank left out
    std::string drawn;  // the text its button draws on screen; empty for a control that is no button
};
// What a user reads on the control: a button's text as the screen shows it, read as read_label
// reads it ("実行(&R)..." reads "実行"); the text the toolkit draws where that is not its label (a
// framework button labelled "&Cancel" that shows "キャンセル"); the tool tip of a control that
// shows no text. Empty when it says nothing.
std::string reading_of(const LabelledControl& control);
// Of the controls, those that read `label`.
std::vector<LabelledControl> controls_reading(const std::vector<LabelledControl>& controls, const std::string& label);

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // 3 bytes a pixel, rows top to bottom
};

// One program started by a session.
class WindowProgram {
public:
    WindowProgram(platform::Process process, std::string errors_path);
    platform::Process& process() { return process_; }
    pid_t pid() const { return process_.pid(); }

    std::vector<WindowState> windows();
    // Waits for a shown top-level window with the title; nothing after the time-out or when
    // the program ended.
    std::optional<WindowState> wait_for_window(const std::string& title, int timeout_ms = 15000);
    bool wait_until_gone(const std::string& title, int timeout_ms = 15000);
    // Waits until the program has handled all it was given (the input sent so far, the events
    // it and the toolkit posted in turn) and has run its idle handlers: what an action has not
    // done by then, it does not do (a timer's later work aside). False when the program stayed
    // busy, ended or did not answer.
    //   session.press_keys("Escape");
    //   ASSERT_TRUE(program.wait_until_idle());
    //   EXPECT_FALSE(program.menu_open());
    bool wait_until_idle(int timeout_ms = 15000);
    // The control with the program's command id in the window titled `title` (empty: any).
    std::optional<ControlState> control(const std::string& title, int command);
    // The same in the shown window titled `title` made last: a window opened over another of its
    // title (a result window over its list) is the one the user looks at.
    std::optional<ControlState> newest_control(const std::string& title, int command);
    // The controls shown in the window titled `title` (every shown window when empty) that a user
    // knows by what they say, in widget order; nothing when there is no such window or the program
    // did not answer.
    std::optional<std::vector<LabelledControl>> labelled_controls(const std::string& title);
    // The texts of a window's controls (labels, static texts, text fields, HTML pages), a line each.
    std::string text(const std::string& title);
    // The texts a window's buttons show on screen (as the toolkit draws them, mnemonics gone).
    std::vector<std::string> button_texts(const std::string& title);
    // The shown texts of the window titled `title` (of several shown, the one made last) that do
    // not fit their boxes, a line each with the text and both sizes (platform/ui/text_fit.h);
    // nothing when there is no such window or the program did not answer. Window tests call
    // testing_support::expect_texts_fit.
    std::optional<std::vector<std::string>> cut_texts(const std::string& title);
    // The document windows of the MDI frame titled `title`, as their tabs show them; nothing
    // when the program did not answer or has no such frame.
    std::optional<std::vector<TabState>> tabs(const std::string& title);
    // The popup menu that is open; waits until one is.
    std::vector<MenuItemState> wait_for_menu(int timeout_ms = 10000);
    // The open menu's items as they are now: none when no menu is open; nothing when the
    // program did not answer (busy, or ended).
    std::optional<std::vector<MenuItemState>> menu_items();
    bool menu_open();
    // Reads every window of the program as a screen reader does, through the toolkit's
    // accessibility objects: a line an object (role, name, description), indented by depth;
    // nothing when the program did not answer. A fault the toolkit writes while they are read
    // (an object left behind by a window that went) fails the test as the session ends.
    std::optional<std::string> read_as_screen_reader();
    // Feeds the window the event a window manager sends when the user iconises or restores it.
    bool iconize(const std::string& title, bool iconized);

    // Every top-level window the test meets is checked for cut texts by itself (as
    // testing_support::expect_texts_fit checks it): when the program's window list first shows it
    // and when the test closes it with WindowSession::close_window. A test that cannot have a
    // window checked says why, for that window or for the whole program.
    //   program.skip_fit_check("印刷プレビュー", "the toolkit's own preview frame, not ours");
    void skip_fit_check(const std::string& title, const std::string& reason);
    void skip_fit_checks(const std::string& reason);
    // The fit check of a shown window now, unless the test opted out of it (the check of a
    // window the test is about to close).
    void check_fit_of(const std::string& title);

    // Waits for the program to end; its exit code.
    std::optional<int> wait_exit(int timeout_ms = 20000);
    // What it has written to standard error so far.
    std::string errors() const;

private:
    std::optional<ControlState> control_of(const std::string& title, int command, bool newest);
    std::optional<std::string> ask(const std::string& request);
    // The automatic fit check of the windows the list shows for the first time.
    void check_fit_of_new_windows(const std::vector<WindowState>& shown);

    platform::Process process_;
    std::string errors_path_;
    std::set<std::string> fit_checked_;              // titles checked when they first showed
    std::map<std::string, std::string> fit_skipped_; // title (empty: every window), the reason
    bool fit_checking_ = false;
};

class WindowSession {
public:
    struct Options {
        int width = 1280;
        int height = 1024;
        bool tray = false; // a system tray on the screen
        // A GTK critical or warning line of a program fails the test, as a wx assertion does. Off
        // only for a program whose windows are known to print them (and say so where it is
        // turned off).
        bool gtk_criticals_fail = true;
    };
    WindowSession();
    explicit WindowSession(Options options);
    ~WindowSession(); // ends the programs, the tray and the server; fails on toolkit faults
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    bool ready() const { return display_ != nullptr; }
    bool tray_ready() const { return tray_ready_; }
    const std::string& display_name() const { return name_; }
    // Where the tray shows its icons (valid once tray_ready()).
    Rect tray_area();

    // Starts a program: an absolute path, or a name in CORVANE_BIN_DIR.
    WindowProgram& start(const std::string& program, const std::vector<std::string>& args = {});
    // A window left out of the fit check of every program started from now on, with the reason:
    // for a window a program shows before the test could tell the program itself.
    void skip_fit_check(const std::string& title, const std::string& reason);

    // Input, as a user gives it.
    void move_pointer(int x, int y);
    // A single click, also right after another: a second click of the button near the same
    // place within the toolkit's double-click time would reach the program as a double click,
    // so it waits out what is left of that time first (as a user's separate clicks are apart).
    void click(int x, int y, int button = 1);
    // Two clicks of the left button at once: a double click.
    void double_click(int x, int y);
    void right_click(int x, int y) { click(x, y, 3); }
    // Presses the left button at one point, moves the pointer to the other in small steps (as a
    // hand does: a divider follows each) and lets go there.
    void drag(int from_x, int from_y, int to_x, int to_y);
    // Clicks the centre of the control that reads `label` (reading_of) in the window titled
    // `title` (any shown window when empty), with its window raised first: a push button, check
    // box, radio button or toggle picked as a user picks it, by what it says, never by its command
    // id. Waits for the control to show (a moment after its window). False, the test failed
    // with the labels the window does have, when no shown control reads the label or more than
    // one does.
    bool click_button(WindowProgram& program, const std::string& title, const std::string& label);
    // Clicks the centre of a control by its command id, with its window raised first (as a window
    // manager raises a window the user clicks; Xvfb has none, and the newest window covers the
    // others). Only for a control that shows no text and has no tool tip (a text field clicked for
    // the keyboard, a list, a canvas): what says something is clicked by click_button.
    bool click_control(WindowProgram& program, const std::string& title, int command);
    // Raises the shown top-level window with the title; false when there is none.
    bool raise_window(const std::string& title);
    // Asks the shown top-level window with the title to close, as a window manager does when the
    // user clicks its close box (Xvfb has none to click); false when there is none.
    bool close_window(const std::string& title);
    // Gives the top-level window with the title a new size, as a user dragging its border does.
    // Xvfb has no window manager: the size reaches the window as asked, also below its least.
    bool resize_window(const std::string& title, int width, int height);
    // The least size the shown top-level window with the title asks a window manager to keep
    // (the minimum of its size hints); nothing when there is no such window or it asks none.
    std::optional<std::pair<int, int>> minimum_size(const std::string& title);
    // Key names as X names them, separated by blanks; "ctrl+", "shift+" and "alt+" prefixes
    // hold modifiers: "Down Down Return", "alt+p", "Escape".
    void press_keys(const std::string& keys);
    // Types ASCII text key by key, with Shift where a character needs it ("/tmp/a.lqg").
    void type_text(const std::string& text);
    // Gives the keyboard to the top-level window at the point (Xvfb has no window manager).
    void focus_at(int x, int y);
    // Chooses the item of the open popup menu that reads `label` as a user reads it (read_label)
    // with the keyboard, as a user picks it: by what it says, never by its command id. Waits for
    // a menu that holds the item (a submenu opens a moment after its key), moves the highlight
    // with Down until the menu shows the item highlighted, then presses Return until the menu
    // has closed. Each key waits for the menu to follow it, and a key the menu missed (it takes
    // the keyboard a moment after it shows) is pressed again. False, the test failed, when the
    // item is not in the menu, cannot be chosen, or the menu did not follow the keys.
    bool choose_menu_item(WindowProgram& program, const std::string& label);

    // The shown top-level windows of the screen as X lists them (without a window manager: the
    // programs' windows, open menus, the tray), also the toolkit's own dialogs (file and font
    // choosers) that no probe lists.
    std::vector<unsigned long> screen_windows();
    // The top-level window not among `before`, once one shows: how a test knows that a toolkit
    // dialog the probe does not list is up (it takes the program's keys: it holds the toolkit's
    // grab). Nothing after the time-out. The toolkit closes such a dialog a moment after its key
    // (its own timers, which no idle mark covers): the test waits for its window to go.
    //   const auto before = session.screen_windows();
    //   ... (the command that opens the toolkit's font dialog)
    //   const auto dialog = session.wait_for_new_window(before);
    //   session.press_keys("Return");
    //   EXPECT_TRUE(testing_support::eventually([&] { return !session.window_shown(*dialog); }));
    std::optional<unsigned long> wait_for_new_window(const std::vector<unsigned long>& before, int timeout_ms = 15000);
    bool window_shown(unsigned long window);

    Image capture(const Rect& rect);

    // The wx assertion lines every program of the session has written so far.
    std::vector<std::string> wx_assertions() const;
    // The GTK and GLib CRITICAL lines every program of the session has written so far.
    std::vector<std::string> toolkit_criticals() const;
    // Those, the GTK critical lines (any "-CRITICAL **" line of GLib's log) and the toolkit's
    // warnings (is_toolkit_warning): what fails the test when the session ends.
    std::vector<std::string> toolkit_faults() const;

private:
    // The X window of the shown top-level window with the title.
    std::optional<unsigned long> shown_window(const std::string& title);
    bool gtk_criticals_fail_ = true;
    bool start_server(const Options& options);
    bool start_tray();
    void sync();

    ::_XDisplay* display_ = nullptr;
    std::string name_;
    std::string saved_display_;
    bool had_display_ = false;
    bool tray_ready_ = false;
    std::optional<platform::Process> server_;
    std::optional<platform::Process> tray_;
    std::deque<WindowProgram> programs_;
    std::map<std::string, std::string> fit_skipped_; // passed on to every program started
    int started_ = 0;
    struct Click {
        int x = 0, y = 0, button = 0;
        std::chrono::steady_clock::time_point at;
    };
    std::optional<Click> last_click_;
};

// Asks the window probe of the program with that process id (one a session started, or one it
// started in turn): the probe's answer, nothing when the program has no probe or did not answer.
std::optional<std::string> ask_window_probe(pid_t pid, const std::string& request);
// WindowProgram::wait_until_idle for a program with that process id that the session did not
// start itself (one a session's program started in turn).
bool wait_until_idle(pid_t pid, int timeout_ms = 15000);

// What the screen of DISPLAY shows in the rectangle (for tests that run wx in their own process).
Image capture_screen(const Rect& rect);

bool write_png(const std::string& path, const Image& image);
std::optional<Image> read_png(const std::string& path);
// The image shrunk by box averaging.
Image shrink(const Image& image, int width, int height);
// Compares a capture with a reference PNG (a capture shrunk to half its size). Both are shrunk
// to the reference's size; font hinting moves a few shades, a missing glyph or control does
// not pass. Empty when alike, else what differs. With CORVANE_UPDATE_REFERENCES=1 in the
// environment the reference is written from the capture instead (and the test reports it).
std::string compare_with_reference(const Image& capture, const std::string& reference_png);

// A wx HTML help book (".htb": a zip of a project file, a contents file and one page a topic).
// Each topic's context id is what a program's help command 1 (context) asks for; the first
// topic is the default one (contents and finder commands). Texts are ASCII.
struct HelpTopic {
    unsigned long context;
    std::string title;
    std::string text;
};
bool write_help_book(const std::string& path, const std::vector<HelpTopic>& topics);

// A line of standard error that tells of a GTK critical (GLib's "Gtk-CRITICAL **: ...",
// "GLib-GObject-CRITICAL **: ...").
bool is_gtk_critical(const std::string& line);

// A line of standard error that tells of a warning of the toolkit (GLib's "Gtk-WARNING **: ...",
// "Gdk-WARNING **: ..."): GTK saying that a program asked it something it cannot do well, as a
// notebook told to draw a tab it has not placed yet. It fails a window test as a critical does.
bool is_toolkit_warning(const std::string& line);

// For test runners that run wx in their own process: every wx assertion and every GTK critical
// fails the running test.
void fail_on_wx_assertions();
// For the same runners: every GTK-CRITICAL line of the toolkit (GTK, GDK, GLib, Pango, ATK) and
// every warning of GTK and GDK fails the running test.
void fail_on_gtk_criticals();

// Starts wx in the test's own process when a display exists, with fail_on_wx_assertions() and
// fail_on_gtk_criticals().
// Call it once from a GoogleTest environment's SetUp (start_wx_in_process) and TearDown
// (end_wx_in_process); tests skip while wx_in_process_running() is false.
void start_wx_in_process(const char* program_name);
void end_wx_in_process();
bool wx_in_process_running();
// The usual environment for that: registered once at file scope,
//   [[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("name");
// it starts wx before the program's first test and ends it after the last.
const void* add_wx_in_process(const char* program_name);
// Lets wx in the test's own process handle its events (pending, idle, painting) for `ms`.
void pump_wx_events(int ms);
// The pairs of shown controls of `container` (buttons, labels, edits, lists: windows without
// child windows; group boxes, which frame others, aside) whose rectangles on the screen overlap,
// a line each naming both with their labels, ids and rectangles; empty when none do.
std::vector<std::string> overlapping_controls(wxWindow* container);
// The pixels of a window's client area as the screen shows them.
wxImage capture_client(wxWindow* window);

} // namespace testing_support
