/*
 * Carries out what a user does in a window test, such as opening menus, choosing items, typing and
 * answering dialogs, and checks what the user would then see. Keys and clicks go through the
 * WindowSession, while the state of windows, menus and tabs is asked of the WindowProgram. Since
 * the program reacts in its own time, the actions wait for idleness or for an expected state
 * before they go on. Many helpers add a test failure themselves and also return false, so that a
 * test can stop there.
 */
#include <testing/user_actions.h>

#include <platform/program_link.h>
#include <platform/text_encoding.h>
#include <platform/ui/text_fit.h>
#include <platform/ui/wx_text.h>

#include <wx/window.h>

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

namespace testing_support {

namespace {

bool report_cut_texts(const std::string& window, const std::vector<std::string>& cut) {
    if (cut.empty()) return true;
    std::string all;
    for (const std::string& line : cut)
        all += "\n  " + line;
    ADD_FAILURE() << "texts cut in \"" << window << "\":" << all;
    return false;
}

} // namespace

namespace {

// A window just shown or changed may still be laid out (a menu bar swapped in, a box grown to
// its text): its texts are taken once they have settled, or as they are after a while. Nothing
// when no window has that title (any more).
std::optional<std::vector<std::string>> settled_cut_texts(WindowProgram& program, const std::string& title) {
    auto cut = program.cut_texts(title);
    // Reads again each 100 ms while texts are cut, at most 30 times, and stops early once none is
    // cut or the window is gone. The limit counts only the pauses, not the time the readings take.
    for (int waited = 0; cut && !cut->empty() && waited < 3000; waited += 100) {
        pause(100);
        cut = program.cut_texts(title);
    }
    return cut;
}

} // namespace

// Here a missing window is a failure, because the test named it and expects it to be there.
bool expect_texts_fit(WindowProgram& program, const std::string& title) {
    const auto cut = settled_cut_texts(program, title);
    if (!cut) {
        ADD_FAILURE() << "no window \"" << title << "\" to check its texts";
        return false;
    }
    return report_cut_texts(title, *cut);
}

// A window that has gone counts as passed, for use on windows that may close while they are being
// read.
bool expect_texts_fit_while_shown(WindowProgram& program, const std::string& title) {
    const auto cut = settled_cut_texts(program, title);
    return !cut || report_cut_texts(title, *cut);
}

// For a window of the test's own process, read directly and without any wait, so its layout must
// be finished before the call.
bool expect_texts_fit(wxWindow* window) {
#ifdef CORVANE_TEST_HOOKS
    return report_cut_texts(window ? platform::ui::from_wx(window->GetLabel()) : std::string(), platform::ui::cut_texts(window));
#else
    (void)window;
    ADD_FAILURE() << "the text-fit check needs the test build (CORVANE_TEST_HOOKS)";
    return false;
#endif
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Idleness comes first, as a window the program is still about to open would otherwise be missed
// and the answer would be true too early.
bool shows_no_window_once_idle(WindowProgram& program, const std::string& title) {
    if (!program.wait_until_idle()) {
        ADD_FAILURE() << "the program did not become idle";
        return false;
    }
    for (const WindowState& window : program.windows())
        if (window.shown && window.title == title) return false;
    return true;
}

bool read_as_screen_reader(WindowProgram& program) {
    if (!program.wait_until_idle()) {
        ADD_FAILURE() << "the program did not become idle";
        return false;
    }
    const std::optional<std::string> read = program.read_as_screen_reader();
    if (!read) {
        ADD_FAILURE() << "the program did not answer the screen reader's read";
        return false;
    }
    // The application's object, then the program's top-level windows a level below it.
    std::istringstream lines(*read);
    bool window = false;
    // Looks for a line indented by exactly two blanks: "  frame" is a top-level window, "
    // button" lies deeper and does not count. The loop ends at the first one found.
    for (std::string line; std::getline(lines, line) && !window;)
        window = line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ';
    if (!window) {
        ADD_FAILURE() << "the screen reader found no window of the program:\n" << read->substr(0, 2000);
        return false;
    }
    return true;
}

bool answer_toolkit_dialog(WindowSession& session, WindowProgram& program, const std::string& keys,
                           const std::function<void()>& open) {
    // The list has to be taken before open() runs, because the dialog is recognised only by not
    // being in it.
    const auto before = session.screen_windows();
    open();
    const auto dialog = session.wait_for_new_window(before);
    if (!dialog) {
        ADD_FAILURE() << "no dialog of the toolkit's came";
        return false;
    }
    // The keys are sent even if the program is not idle, so that the dialog does not stay open;
    // the failure is already noted.
    if (!program.wait_until_idle()) ADD_FAILURE() << "the program did not become idle";
    session.press_keys(keys);
    // The toolkit closes it on timers of its own, which no idle mark covers.
    if (!eventually([&] { return !session.window_shown(*dialog); })) {
        ADD_FAILURE() << "the toolkit's dialog stayed after " << keys;
        return false;
    }
    return program.wait_until_idle();
}

// Returns the program even when there is no screen or no main window came, with the failure noted.
// Callers must therefore test the window before they use it.
ShownProgram start_shown(WindowSession& session, const std::string& program, const MainWindowWait& main_window,
                         const std::vector<std::string>& args) {
    if (!session.ready()) ADD_FAILURE() << "no screen to start " << program << " on";
    WindowProgram& started = session.start(program, args);
    std::optional<WindowState> main = main_window(started);
    if (!main) ADD_FAILURE() << program << " showed no main window:\n" << started.errors().substr(0, 3000);
    return {started, main};
}

ShownProgram start_shown(WindowSession& session, const std::string& program, const std::string& main_title,
                         const std::vector<std::string>& args) {
    return start_shown(
        session, program, [&main_title](WindowProgram& started) { return started.wait_for_window(main_title); }, args);
}

bool offers(const std::vector<MenuItemState>& items, const std::string& label) {
    const auto item = item_reading(items, label);
    return item && item->enabled;
}

std::vector<TabState> wait_for_tabs(WindowProgram& program, const std::string& title, std::size_t count) {
    return wait_for_tabs(program, [&title] { return title; }, count);
}

// The title is asked for anew in each round, since it may change while the tabs load. It waits for
// the wanted count and for a close button with a width on each tab. When the time runs out the
// last tabs read are returned, so the caller still has to check the count.
std::vector<TabState> wait_for_tabs(WindowProgram& program, const std::function<std::string()>& title,
                                    std::size_t count) {
    std::vector<TabState> last;
    eventually([&] {
        auto now = program.tabs(title());
        if (!now) return false;
        last = *now;
        return last.size() == count &&
               std::all_of(last.begin(), last.end(), [](const TabState& t) { return t.close && t.close->width > 0; });
    });
    return last;
}

std::vector<MenuItemState> open_menu(WindowSession& session, WindowProgram& program, const WindowState& window,
                                     const std::string& key) {
    // Xvfb has no window manager: the keyboard goes to the window under the pointer. The menu
    // bar is the window's own, where a dialog or tool window in front never lies.
    session.focus_at(window.rect.centre_x(), window.rect.y + 12);
    // The key goes to whichever window has the keyboard, so the focus must be set just before it.
    session.press_keys("alt+" + key);
    return program.wait_for_menu();
}

std::vector<MenuItemState> open_menu(WindowSession& session, WindowProgram& program, const std::string& title,
                                     const std::string& key) {
    const auto window = program.wait_for_window(title);
    if (!window) return {};
    return open_menu(session, program, *window, key);
}

namespace {

bool choose_from(WindowSession& session, WindowProgram& program, const std::vector<MenuItemState>& items,
                 const std::string& label) {
    if (offers(items, label)) return session.choose_menu_item(program, label);
    ADD_FAILURE() << "the menu does not offer " << platform::text::cp932_to_utf8(label);
    // A menu left open would catch the keys of the next step, so it is closed and its end awaited.
    // An empty list means no menu was read, and then Escape is not sent, as it could reach the
    // window itself.
    if (!items.empty()) {
        session.press_keys("Escape");
        eventually([&] { return !program.menu_open(); });
    }
    return false;
}

} // namespace

bool choose_from_menu(WindowSession& session, WindowProgram& program, const WindowState& window, const std::string& key,
                      const std::string& label) {
    return choose_from(session, program, open_menu(session, program, window, key), label);
}

bool choose_from_menu(WindowSession& session, WindowProgram& program, const std::string& title, const std::string& key,
                      const std::string& label) {
    return choose_from(session, program, open_menu(session, program, title, key), label);
}

// The click gives the control the keyboard, and ctrl+a selects its present text so that the keys
// replace it. True means the keys were sent, not that the control has taken them.
bool type_into(WindowSession& session, WindowProgram& program, const std::string& dialog, int control,
               const std::string& keys) {
    if (!session.click_control(program, dialog, control)) {
        ADD_FAILURE() << "no control " << control << " to type into";
        return false;
    }
    session.press_keys("ctrl+a " + keys);
    return true;
}

void end_other_programs() {
    // The list may hold the test itself, which must be passed over or it would end its own run.
    // SIGKILL cannot be caught, so the others end without asking or saving anything.
    for (const auto& peer : platform::list_programs())
        if (peer.pid != ::getpid()) ::kill(peer.pid, SIGKILL);
}

} // namespace testing_support
