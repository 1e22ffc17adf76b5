/*
 * Runs windowed programs on an X server of the tests' own and looks at them from outside.
 * WindowSession starts Xvfb, points DISPLAY at it and starts programs that inherit it;
 * WindowProgram sends its program's probe short text requests and parses the tab-separated
 * answers. The screen places in those answers feed the clicks and keys, which the session sends
 * through XTest on its own display connection. Each program's error output goes to a file, and the
 * session's destructor stops the programs before it reads those files for toolkit faults. The free
 * functions further down compare captured images with references and run wx and its fault handlers
 * inside the test's own process.
 */
#include <testing/suite_program.h>
#include <testing/window_session.h>

#include <platform/paths.h>
#include <platform/program_link.h>
#include <platform/text_encoding.h>
#include <platform/ui/app.h>

#include <gtest/gtest.h>
#include <png.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/debug.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/statbox.h>
#include <wx/stopwatch.h>
#include <wx/string.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <signal.h>
#include <sstream>
#include <string_view>
#include <thread> // std::chrono without <chrono>, whose µs literal has no CP932 form
#include <thread>
#include <unistd.h>

namespace testing_support {
namespace {

void pause_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The deadline is looked at only after a failed check, so check runs at least once, even with a
// timeout of 0, and a slow check can carry the call past its timeout. Many callers also return
// true when the program has ended, so that they need not wait in vain; for them true means "stop
// waiting", and they look at their captured result afterwards.
template <class Check> bool poll_until(int timeout_ms, Check check) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (check()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        pause_ms(20);
    }
}

// The first directory of PATH with an executable of that name wins; an empty entry is skipped.
// Callers take the empty result to mean that the program is not installed.
std::string find_in_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
    return {};
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline gives no part for what follows a last separator, so the empty part is added by hand:
    // "a\tb\t" gives three parts, not two. The readers below count fields, and an answer whose
    // last field is empty (a control without a tool tip) would otherwise be thrown away as too
    // short. An empty text gives no parts at all.
    if (!text.empty() && text.back() == separator) parts.push_back({});
    return parts;
}

// Unlike split, a newline at the end adds no empty last line: "a\nb\n" gives two lines. An empty
// line in between is kept.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        result.push_back(line);
    return result;
}

// Expects "x y width height" with blanks between. When the text ends early, the members not
// reached stay as Rect sets them up.
Rect parse_rect(const std::string& text) {
    Rect r;
    std::istringstream(text) >> r.x >> r.y >> r.width >> r.height;
    return r;
}

// The programs under test create and destroy their windows while the session looks at them: a
// window gone between listing and asking is no error of the session's (Xlib's default handler
// would end the test). Other errors, and errors on other displays, go to the handler before.
XErrorHandler previous_error_handler = nullptr;
// The one connection whose window errors are forgiven. start_server sets it and the session's
// destructor clears it; the error handler belongs to the whole process, so it needs this to tell
// the session's connection from the toolkit's.
Display* session_display = nullptr;

// Returning lets Xlib carry on: the request that met the vanished window reports failure through
// its own return value, and the callers skip that window.
int ignore_vanished_windows(Display* display, XErrorEvent* error) {
    if (display == session_display && (error->error_code == BadWindow || error->error_code == BadDrawable)) return 0;
    return previous_error_handler ? previous_error_handler(display, error) : 0;
}

// The mapped windows right below the root (without a window manager: the programs' top-level
// windows, the tray's panel, open menus), with their geometry.
std::vector<std::pair<Window, XWindowAttributes>> viewable_top_windows(Display* display) {
    std::vector<std::pair<Window, XWindowAttributes>> result;
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    // Xlib lists the children from the bottom of the stack to the top, and the result keeps that
    // order; wait_for_new_window builds on it.
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return result;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window destroyed since the list was read gives zero here and is left out.
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            result.emplace_back(children[i], attributes);
    }
    if (children) XFree(children);
    return result;
}

// A window property's bytes; nothing when the window has none of that type.
std::optional<std::string> property(Display* display, Window window, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is counted in units of four bytes, so 4096 reads at most 16384 bytes; the rest of
    // a longer value stays unread.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actual, &format,
                           &items, &after, &data) != Success ||
        !data)
        return std::nullopt;
    // Xlib hands out items of format 32 as C longs, whatever their size on the wire: where a long
    // has 8 bytes, one CARDINAL comes back as 8 bytes. Whoever decodes the bytes must read longs,
    // as tray_area does.
    std::size_t unit = format == 32 ? sizeof(long) : format == 16 ? sizeof(short) : 1;
    std::string bytes(reinterpret_cast<char*>(data), items * unit);
    XFree(data);
    return bytes;
}

} // namespace

WindowProgram::WindowProgram(platform::Process process, std::string errors_path)
    : process_(std::move(process)), errors_path_(std::move(errors_path)) {}

// Looks the probe up anew for each request, by process id and name. The result is empty both when
// the program has no probe listed and when no answer came within 5 seconds, so a caller that must
// tell an ended program from a busy one has to ask the process itself.
std::optional<std::string> ask_window_probe(pid_t pid, const std::string& request) {
    for (const auto& peer : platform::list_programs()) {
        if (peer.pid != pid || peer.name != "corvane-window-probe") continue;
        auto answer = platform::send_request(peer, {platform::LinkRequestKind::Message, 0, request}, 5000);
        if (!answer) return std::nullopt;
        return answer->text;
    }
    return std::nullopt;
}

std::optional<std::string> WindowProgram::ask(const std::string& request) {
    return ask_window_probe(pid(), request);
}

std::vector<WindowState> WindowProgram::windows() {
    std::vector<WindowState> result;
    auto answer = ask("windows");
    if (!answer) return result;
    for (const auto& line : lines(*answer)) {
        auto fields = split(line, '\t');
        // A line with fewer than four fields is passed over rather than read beyond its end.
        if (fields.size() < 4) continue;
        result.push_back({fields[0], parse_rect(fields[1]), fields[2] == "1", fields[3] == "1"});
    }
    // Every successful reading of the list passes through here, so the polls of wait_for_window
    // and wait_until_gone hand over the windows they see as well.
    check_fit_of_new_windows(result);
    return result;
}

// A window counts once it is shown and has a width. Waiting ends early when the program has ended,
// and the result is then empty unless that last listing still held the window. Of several windows
// with the same title, the last one listed is returned.
std::optional<WindowState> WindowProgram::wait_for_window(const std::string& title, int timeout_ms) {
    std::optional<WindowState> found;
    poll_until(timeout_ms, [&] {
        for (auto& w : windows())
            if (w.title == title && w.shown && w.rect.width > 0) found = w;
        return found.has_value() || !process_.running();
    });
    return found;
}

bool WindowProgram::wait_until_gone(const std::string& title, int timeout_ms) {
    return poll_until(timeout_ms, [&] {
        // The windows of an ended program are gone with it, so its end is a success here, while
        // wait_for_window treats it as a failure.
        if (!process_.running()) return true;
        for (auto& w : windows())
            if (w.title == title && w.shown) return false;
        return true;
    });
}

namespace {

// The probe answers "1" when nothing waits behind its answer, with the count of events the
// program has handled. Idle handlers run after each answer: a second "1" whose count grew by the
// second request's own event alone means nothing else was handled in between, those included.
bool wait_until_probe_idle(pid_t pid, int timeout_ms, const std::function<bool()>& running) {
    std::optional<unsigned long> idle_at; // the count of the last "1" answer
    bool ended = false, settled = false;
    poll_until(timeout_ms, [&] {
        ended = !running();
        auto answer = ended ? std::nullopt : ask_window_probe(pid, "idle");
        const auto fields = answer ? split(*answer, '\t') : std::vector<std::string>{};
        if (fields.size() < 2 || fields[0] != "1") {
            // Any other answer, or none, forgets the earlier count: the two "1" answers must
            // follow each other directly.
            idle_at.reset();
            return ended;
        }
        const unsigned long count = std::strtoul(fields[1].c_str(), nullptr, 10);
        // With "1\t41" and then "1\t42" only the second request was handled in between, and the
        // program is idle. With "1\t41" and then "1\t44" two other events came in; 44 becomes the
        // new base, and a following "1\t45" settles it.
        settled = idle_at && count == *idle_at + 1;
        idle_at = count;
        return settled;
    });
    // A program that ended while it was waited for is not idle: the caller could do nothing more
    // with it.
    return !ended && settled;
}

} // namespace

bool WindowProgram::wait_until_idle(int timeout_ms) {
    return wait_until_probe_idle(pid(), timeout_ms, [this] { return process_.running(); });
}

bool wait_until_idle(pid_t pid, int timeout_ms) {
    // Signal 0 is not delivered; kill only reports whether the process exists. That serves a
    // process for which the test holds nothing but its id.
    return wait_until_probe_idle(pid, timeout_ms, [pid] { return ::kill(pid, 0) == 0; });
}

std::optional<ControlState> WindowProgram::control(const std::string& title, int command) {
    return control_of(title, command, false);
}

std::optional<ControlState> WindowProgram::newest_control(const std::string& title, int command) {
    return control_of(title, command, true);
}

// The request reads "control\t5\tTitle" for command 5, with "\tnewest" behind it when the newest
// match is wanted. An empty answer means that no control was found; of a longer one only the first
// line is read.
std::optional<ControlState> WindowProgram::control_of(const std::string& title, int command, bool newest) {
    auto answer = ask("control\t" + std::to_string(command) + "\t" + title + (newest ? "\tnewest" : ""));
    if (!answer || answer->empty()) return std::nullopt;
    std::string line = answer->substr(0, answer->find('\n'));
    auto fields = split(line, '\t');
    if (fields.size() < 6) return std::nullopt;
    ControlState state{parse_rect(fields[0]), fields[1] == "1", fields[2] == "1", fields[3], fields[4], fields[5]};
    // The seventh field is optional: three numbers separated by blanks. Without it the label's
    // measures keep the values ControlState starts with.
    if (fields.size() > 6)
        std::sscanf(fields[6].c_str(), "%d %d %d", &state.label_left, &state.label_width, &state.blank);
    return state;
}

std::optional<std::vector<LabelledControl>> WindowProgram::labelled_controls(const std::string& title) {
    auto answer = ask("labelled\t" + title);
    if (!answer || answer->empty()) return std::nullopt;
    std::vector<LabelledControl> controls;
    for (const auto& line : lines(*answer)) {
        const auto fields = split(line, '\t');
        if (fields.size() < 7) continue;
        // These lines carry no field for the state's first flag, which is set to true for each
        // control; the remaining fields follow the order of control_of, shifted by the id in
        // front.
        controls.push_back(
            {std::atoi(fields[0].c_str()),
             ControlState{parse_rect(fields[1]), true, fields[2] == "1", fields[3], fields[4], fields[5]}, fields[6]});
    }
    return controls;
}

// Gives an empty text both for a window without text and when the probe did not answer.
std::string WindowProgram::text(const std::string& title) {
    return ask("text\t" + title).value_or("");
}

std::optional<std::vector<std::string>> WindowProgram::cut_texts(const std::string& title) {
    auto answer = ask("fit\t" + title);
    // The first line "checked" tells a window that was checked and has nothing cut (an empty list)
    // from one that was not checked (no list). rfind with position 0 is a test for the text's
    // beginning.
    if (!answer || answer->rfind("checked\n", 0) != 0) return std::nullopt;
    std::vector<std::string> cut = lines(*answer);
    // The marker is no cut text; the test above made sure that it is there to remove.
    cut.erase(cut.begin());
    return cut;
}

std::optional<std::string> WindowProgram::read_as_screen_reader() {
    return ask("accessible");
}

std::vector<std::string> WindowProgram::button_texts(const std::string& title) {
    std::vector<std::string> texts;
    std::istringstream in(ask("buttons\t" + title).value_or(""));
    for (std::string line; std::getline(in, line);)
        texts.push_back(line);
    return texts;
}

std::optional<std::vector<TabState>> WindowProgram::tabs(const std::string& title) {
    auto answer = ask("tabs\t" + title);
    if (!answer || answer->empty()) return std::nullopt;
    std::vector<TabState> result;
    for (const auto& line : lines(*answer)) {
        // A tab is its title (empty for a document not named yet) and its close button; a
        // frame without documents answers with an empty line.
        auto fields = split(line, '\t');
        // The empty line of a frame without documents has no fields and falls out here, which
        // leaves an empty list: a frame was found, but it has no tabs. No frame at all has already
        // returned nullopt.
        if (fields.size() < 2) continue;
        TabState tab{fields[0], std::nullopt};
        // "-" stands in the field of a tab that has no close button.
        if (fields.size() > 1 && fields[1] != "-") tab.close = parse_rect(fields[1]);
        result.push_back(tab);
    }
    return result;
}

bool WindowProgram::menu_open() {
    auto answer = ask("menu");
    return answer && !answer->empty();
}

// No value means that the program did not answer; an empty list means that it answered and no menu
// is open. choose_menu_item depends on this difference, so the two must not be merged.
std::optional<std::vector<MenuItemState>> WindowProgram::menu_items() {
    auto answer = ask("menu");
    if (!answer) return std::nullopt;
    std::vector<MenuItemState> items;
    for (const auto& line : lines(*answer)) {
        if (line == "-") {
            // A separator keeps its place in the list. Places in the menu are indexes into this
            // list, so the highlighted item's and the wanted item's count separators alike.
            items.push_back({0, false, false, true, false, {}});
            continue;
        }
        auto fields = split(line, '\t');
        if (fields.size() < 5) continue;
        items.push_back(
            {std::atoi(fields[0].c_str()), fields[1] == "1", fields[2] == "1", false, fields[3] == "1", fields[4]});
    }
    return items;
}

std::vector<MenuItemState> WindowProgram::wait_for_menu(int timeout_ms) {
    std::vector<MenuItemState> items;
    poll_until(timeout_ms, [&] {
        // A missing answer counts as no menu yet, and the poll goes on. The result is empty when
        // the time ran out or the program ended.
        items = menu_items().value_or(std::vector<MenuItemState>{});
        return !items.empty() || !process_.running();
    });
    return items;
}

bool WindowProgram::iconize(const std::string& title, bool iconized) {
    auto answer = ask("iconize\t" + std::string(iconized ? "1" : "0") + "\t" + title);
    return answer && !answer->empty();
}

// No value means that the program is still running after the timeout; it is not stopped here.
std::optional<int> WindowProgram::wait_exit(int timeout_ms) {
    if (process_.wait_for(timeout_ms) != platform::WaitResult::Ended) return std::nullopt;
    return process_.exit_code();
}

// Reads the file anew on each call, so a running program's output shows up to what it has written
// so far.
std::string WindowProgram::errors() const {
    return testing_support::read_whole_file(errors_path_);
}

WindowSession::WindowSession() : WindowSession(Options{}) {}

// The caller's DISPLAY is remembered first, for the destructor to restore. Whether it was set at
// all is kept apart from its value, since an unset variable must be unset again.
WindowSession::WindowSession(Options options) : gtk_criticals_fail_(options.gtk_criticals_fail) {
    if (const char* d = std::getenv("DISPLAY")) {
        had_display_ = true;
        saved_display_ = d;
    }
    // Without a server DISPLAY stays as it was, and the methods that need the session's connection
    // find none and return early or empty.
    if (!start_server(options)) return;
    ::setenv("DISPLAY", name_.c_str(), 1);
    // The tray comes after DISPLAY is set: it inherits the variable and would otherwise open on
    // another screen.
    if (options.tray) tray_ready_ = start_tray();
}

bool WindowSession::start_server(const Options& options) {
    std::string xvfb = find_in_path("Xvfb");
    if (xvfb.empty()) return false;
    std::string size = std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Spreads test processes that run at once over the display numbers 100 to 30099. Process
        // 1234 starts with 1234 * 31 = 38254, modulo 30000 = 8254, so display 8354; its second
        // attempt takes 97 more, 8451.
        int number = 100 + static_cast<int>((::getpid() * 31 + attempt * 97) % 30000);
        // An X server keeps this lock file while it holds the number. Two processes may still pick
        // the same free number at once; the server that loses then ends, the poll below notices,
        // and the loop goes on to the next number.
        if (::access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) continue;
        std::string name = ":" + std::to_string(number);
        platform::SpawnOptions spawn;
        spawn.stdout_path = platform::paths::temp_dir() + "/xvfb.out";
        spawn.stderr_path = platform::paths::temp_dir() + "/xvfb.err";
        // Without -noreset the server would reset itself whenever its last client disconnects, for
        // instance between two programs of a test.
        auto server =
            platform::Process::start(xvfb, {"Xvfb", name, "-screen", "0", size, "-nolisten", "tcp", "-noreset"}, spawn);
        // When the process cannot even be started, another display number would not help.
        if (!server) return false;
        Display* display = nullptr;
        // The server needs a moment before it accepts connections, so opening is tried again until
        // it works or the server has ended.
        poll_until(10000, [&] {
            display = XOpenDisplay(name.c_str());
            return display != nullptr || !server->running();
        });
        if (display) {
            session_display = display;
            XErrorHandler before = XSetErrorHandler(ignore_vanished_windows);
            // In a second session of the same process the handler found is already this one. Kept
            // as the previous handler, it would call itself without end on the first error it does
            // not swallow.
            if (before != ignore_vanished_windows) previous_error_handler = before;
            display_ = display;
            name_ = name;
            server_ = std::move(server);
            return true;
        }
        // A server that runs but never accepted a connection must be ended and waited for before
        // the next attempt starts another.
        server->kill();
        server->wait_for(5000);
    }
    return false;
}

bool WindowSession::start_tray() {
    std::string trayer = find_in_path("trayer");
    if (trayer.empty()) return false;
    platform::SpawnOptions spawn;
    spawn.stdout_path = platform::paths::temp_dir() + "/tray.out";
    spawn.stderr_path = platform::paths::temp_dir() + "/tray.err";
    tray_ = platform::Process::start(trayer,
                                     {"trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                                      "--heighttype", "pixel", "--height", "32", "--SetDockType", "false",
                                      "--SetPartialStrut", "false", "--transparent", "false"},
                                     spawn);
    if (!tray_) return false;
    // A system tray announces itself by owning this selection for screen 0. A program that looked
    // for a tray before the owner exists would find none, so start_tray returns only when the
    // selection is owned or the wait is over.
    Atom selection = XInternAtom(display_, "_NET_SYSTEM_TRAY_S0", False);
    // The poll also ends when the tray program has died, so whether it is running is asked once
    // more for the result.
    return poll_until(10000, [&] { return XGetSelectionOwner(display_, selection) != None || !tray_->running(); }) &&
           tray_->running();
}

Rect WindowSession::tray_area() {
    Rect area;
    if (!tray_) return area;
    for (const auto& [window, attributes] : viewable_top_windows(display_)) {
        auto bytes = property(display_, window, "_NET_WM_PID", XA_CARDINAL);
        long pid = 0;
        // The property holds a long in raw bytes with no promise of alignment, hence the copy. A
        // window without the property leaves pid at 0, which is no started process's id.
        if (bytes && bytes->size() >= sizeof pid) std::memcpy(&pid, bytes->data(), sizeof pid);
        if (pid == tray_->pid()) area = {attributes.x, attributes.y, attributes.width, attributes.height};
    }
    return area;
}

WindowSession::~WindowSession() {
    for (auto& program : programs_) {
        // A program gets five seconds to end in its own way and is then killed. All of them stop
        // before their error files are read, so that what they write while ending is judged too,
        // and before their display goes away, which would make them fail.
        if (program.process().terminate() && program.process().wait_for(5000) != platform::WaitResult::Ended) {
            program.process().kill();
            program.process().wait_for(5000);
        }
    }
    // gtk_criticals_fail_ softens only GTK's criticals and warnings, which are then printed; a
    // line with nothing but wx's assertion mark fails the test either way.
    for (const auto& line : toolkit_faults())
        if ((is_gtk_critical(line) || is_toolkit_warning(line)) && !gtk_criticals_fail_)
            std::cerr << "GTK critical of a program under test: " << line << '\n';
        else
            ADD_FAILURE() << line;
    if (tray_ && tray_->kill()) tray_->wait_for(5000);
    if (display_) {
        // The connection is closed while the server still runs: Xlib ends the whole process when
        // it finds a connection broken.
        XCloseDisplay(display_);
        // A later connection may get the same address, and its errors must not be swallowed as
        // this session's.
        session_display = nullptr;
    }
    if (server_ && server_->terminate()) server_->wait_for(5000);
    if (had_display_)
        ::setenv("DISPLAY", saved_display_.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

WindowProgram& WindowSession::start(const std::string& program, const std::vector<std::string>& args) {
    // A name that begins with a slash is taken as a full path, any other is looked for among the
    // suite's programs. The name must not be empty, as its first character is read.
    std::string path =
        program.front() == '/' ? program : platform::paths::join(platform::paths::suite_bin_dir(), program);
    ::setenv("CORVANE_TEST_PROBE", "1", 1);
    // The toolkit's libraries keep memory until exit: their leaks are not the program's.
    std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    // The program inherits the test's environment, so the option is set here and taken back after
    // the start. "verbosity=1" becomes "verbosity=1:detect_leaks=0" for the program, and a value
    // that already turns the leak check off is left alone.
    if (asan.find("detect_leaks=0") == std::string::npos)
        ::setenv("ASAN_OPTIONS", (asan.empty() ? "" : asan + ":").append("detect_leaks=0").c_str(), 1);
    // Without a slash rfind gives npos, and npos + 1 is 0: the whole name is kept.
    std::string base = program.substr(program.rfind('/') + 1);
    platform::SpawnOptions spawn;
    // The counter goes up here and is used again for the error file, so both files carry one
    // number and a program started twice does not write over its first output.
    spawn.stdout_path = platform::paths::temp_dir() + "/" + base + "-" + std::to_string(++started_) + ".out";
    spawn.stderr_path = platform::paths::temp_dir() + "/" + base + "-" + std::to_string(started_) + ".err";
    std::vector<std::string> argv{base};
    argv.insert(argv.end(), args.begin(), args.end());
    auto process = platform::Process::start(path, argv, spawn);
    if (asan.empty())
        ::unsetenv("ASAN_OPTIONS");
    else
        ::setenv("ASAN_OPTIONS", asan.c_str(), 1);
    EXPECT_TRUE(process) << path;
    // A program that could not be started has already failed the test above. /bin/true takes its
    // place because a reference to a WindowProgram must be returned; the test's later calls then
    // meet a program that has ended.
    if (!process) process = platform::Process::start("/bin/true");
    programs_.emplace_back(std::move(*process), spawn.stderr_path);
    // Windows named to skip_fit_check earlier are passed on to the new program.
    for (const auto& [title, reason] : fit_skipped_)
        programs_.back().skip_fit_check(title, reason);
    return programs_.back();
}

// Only records the title: programs started afterwards receive it, those already started do not. A
// second call for the same title replaces the reason.
void WindowSession::skip_fit_check(const std::string& title, const std::string& reason) {
    EXPECT_FALSE(reason.empty()) << "a window left out of the fit check needs its reason: " << title;
    fit_skipped_[title] = reason;
}

std::vector<std::string> WindowSession::wx_assertions() const {
    std::vector<std::string> found;
    for (const auto& program : programs_)
        for (const auto& line : lines(program.errors()))
            if (line.find(platform::ui::kWxAssertionMark) != std::string::npos) found.push_back(line);
    return found;
}

std::vector<std::string> WindowSession::toolkit_criticals() const {
    std::vector<std::string> found;
    for (const auto& program : programs_)
        for (const auto& line : lines(program.errors()))
            if (is_gtk_critical(line)) found.push_back(line);
    return found;
}

// Gathers wx assertions, criticals and toolkit warnings in one pass, program by program. A line
// that fits several of the patterns is listed once, which joining the narrower lists would not
// ensure.
std::vector<std::string> WindowSession::toolkit_faults() const {
    std::vector<std::string> found;
    for (const auto& program : programs_)
        for (const auto& line : lines(program.errors()))
            if (line.find(platform::ui::kWxAssertionMark) != std::string::npos || is_gtk_critical(line) ||
                is_toolkit_warning(line))
                found.push_back(line);
    return found;
}

// GLib writes the log domain right before this mark, as in "Gtk-CRITICAL **"; the domain is not
// looked at, so those of any library count.
bool is_gtk_critical(const std::string& line) {
    return line.find("-CRITICAL **") != std::string::npos;
}

// Warnings count for the domains Gtk and Gdk alone: a "GLib-WARNING **" line is no fault here.
bool is_toolkit_warning(const std::string& line) {
    return line.find("Gtk-WARNING **") != std::string::npos || line.find("Gdk-WARNING **") != std::string::npos;
}

// XSync returns when the X server has worked off the requests sent so far. The programs receive
// the resulting events only after that, and the pause gives them time to react. Needs an open
// display, which the callers check.
void WindowSession::sync() {
    XSync(display_, False);
    pause_ms(30);
}

void WindowSession::move_pointer(int x, int y) {
    if (!display_) return;
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    sync();
}

void WindowSession::click(int x, int y, int button) {
    if (!display_) return;
    // GTK's defaults (no settings daemon runs on the session's screen): 400 ms and 5 pixels;
    // a little more of both is kept.
    constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
    constexpr int kDoubleClickDistance = 8;
    // Two clicks of a test close together in time and place would reach the program as a double
    // click. A click at (105, 100) that comes 200 ms after one at (100, 100) therefore waits the
    // missing 300 ms; one at (120, 100), or with another button, goes out at once.
    if (last_click_ && last_click_->button == button && std::abs(last_click_->x - x) <= kDoubleClickDistance &&
        std::abs(last_click_->y - y) <= kDoubleClickDistance) {
        const auto apart = std::chrono::steady_clock::now() - last_click_->at;
        if (apart < kDoubleClickTime) std::this_thread::sleep_for(kDoubleClickTime - apart);
    }
    // A faked button event carries no place; it happens wherever the pointer is, so the pointer
    // moves first.
    move_pointer(x, y);
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), True, CurrentTime);
    sync();
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), False, CurrentTime);
    sync();
    // The time is taken after the release, so the gap between two presses comes out longer than
    // the limit rather than shorter.
    last_click_ = Click{x, y, button, std::chrono::steady_clock::now()};
}

void WindowSession::double_click(int x, int y) {
    // The first half goes through click and waits there if an earlier click was near. The second
    // is sent directly: through click it would be held back until it no longer made a double
    // click.
    click(x, y);
    if (!display_) return;
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    sync();
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    sync();
    // Remembered as a click, so that the next one at this place waits and does not become the
    // third of a row.
    last_click_ = Click{x, y, 1, std::chrono::steady_clock::now()};
}

void WindowSession::drag(int from_x, int from_y, int to_x, int to_y) {
    if (!display_) return;
    move_pointer(from_x, from_y);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    sync();
    // Several steps let the program see the pointer travel with the button held, where one jump
    // would show it only the end. From x 100 to 180 the steps are 110, 120 and so on; multiplying
    // before dividing makes the eighth land exactly on 180, whatever the distance.
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        move_pointer(from_x + (to_x - from_x) * step / kSteps, from_y + (to_y - from_y) * step / kSteps);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    sync();
    // Not a click: the next one is no double click.
    last_click_.reset();
}

bool WindowSession::click_control(WindowProgram& program, const std::string& title, int command) {
    std::optional<ControlState> control;
    // A control may be shown a moment after its window.
    poll_until(5000, [&] {
        control = program.control(title, command);
        return control && control->shown && control->rect.width > 0;
    });
    if (!control || !control->shown) return false;
    // No window manager orders the windows, so another one may lie over the control and take the
    // click. Raising changes the stacking alone, and the rectangle read before stays right.
    if (!title.empty()) raise_window(title);
    click(control->rect.centre_x(), control->rect.centre_y());
    return true;
}

bool WindowSession::click_button(WindowProgram& program, const std::string& title, const std::string& label) {
    std::optional<std::vector<LabelledControl>> shown;
    std::vector<LabelledControl> reading;
    // A control may be shown a moment after its window; two that read the label stay two.
    poll_until(5000, [&] {
        // The controls are kept along with the matches: when no single match is found, the message
        // below tells what the window does have.
        shown = program.labelled_controls(title);
        reading = controls_reading(shown.value_or(std::vector<LabelledControl>{}), label);
        return !reading.empty() && reading.front().state.rect.width > 0;
    });
    const std::string where =
        title.empty() ? "the program's windows" : "the window " + platform::text::cp932_to_utf8(title);
    // Exactly one control must read the label. With two, a click on the first would let the test
    // pass on a control it did not mean, so that case fails like no match at all.
    if (reading.size() == 1) {
        if (!title.empty()) raise_window(title);
        click(reading.front().state.rect.centre_x(), reading.front().state.rect.centre_y());
        return true;
    }
    // Tells three cases apart: the probe gave no controls, none of those it gave reads the label,
    // or several do. Titles and labels are CP932 in the tests and are turned into UTF-8 for the
    // message.
    std::string told;
    if (!shown) {
        told = where + " is not shown";
    } else if (reading.empty()) {
        told = "no control of " + where + " reads \"" + platform::text::cp932_to_utf8(label) + "\"; it has";
        for (const LabelledControl& control : *shown)
            if (const std::string read = reading_of(control); !read.empty())
                told += " \"" + platform::text::cp932_to_utf8(read) + "\"";
        if (shown->empty()) told += " none";
    } else {
        told = std::to_string(reading.size()) + " controls of " + where + " read \"" +
               platform::text::cp932_to_utf8(label) + "\": ids";
        for (const LabelledControl& control : reading)
            told += " " + std::to_string(control.command);
    }
    ADD_FAILURE() << told;
    return false;
}

// Compares the whole title with the name each window right below the root carries in UTF-8. Of
// several with the same title the lowest in the stack is returned, since it is listed first.
std::optional<unsigned long> WindowSession::shown_window(const std::string& title) {
    if (!display_) return std::nullopt;
    std::string utf8 = platform::text::cp932_to_utf8(title);
    Atom utf8_atom = XInternAtom(display_, "UTF8_STRING", False);
    for (const auto& entry : viewable_top_windows(display_))
        if (property(display_, entry.first, "_NET_WM_NAME", utf8_atom) == utf8) return entry.first;
    return std::nullopt;
}

std::vector<unsigned long> WindowSession::screen_windows() {
    std::vector<unsigned long> windows;
    if (!display_) return windows;
    for (const auto& entry : viewable_top_windows(display_))
        windows.push_back(entry.first);
    return windows;
}

// The list in before must be taken with screen_windows before the step that opens the window;
// taken later, it may already hold the new window, and the wait runs out.
std::optional<unsigned long> WindowSession::wait_for_new_window(const std::vector<unsigned long>& before,
                                                                int timeout_ms) {
    std::optional<unsigned long> found;
    if (!display_) return found;
    poll_until(timeout_ms, [&] {
        // Does not stop at the first new window: the list runs from bottom to top, so the topmost
        // new one remains.
        for (unsigned long window : screen_windows())
            if (std::find(before.begin(), before.end(), window) == before.end()) found = window;
        return found.has_value();
    });
    return found;
}

bool WindowSession::window_shown(unsigned long window) {
    const auto shown = screen_windows();
    return std::find(shown.begin(), shown.end(), window) != shown.end();
}

bool WindowSession::raise_window(const std::string& title) {
    auto window = shown_window(title);
    if (!window) return false;
    // Without a window manager the server carries this out itself, so the window is on top when
    // sync returns.
    XRaiseWindow(display_, *window);
    sync();
    return true;
}

bool WindowSession::close_window(const std::string& title) {
    auto window = shown_window(title);
    if (!window) return false;
    // The last chance to check a window that was perhaps never listed. The window's id does not
    // say which program owns it, so each running program is asked by title.
    for (auto& program : programs_)
        if (program.process().running()) program.check_fit_of(title);
    // This is the message a window manager sends for its close button. The program decides what to
    // do with it and may ask the user or refuse, so true means that the request was sent;
    // wait_until_gone tells whether the window closed.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = *window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that created the window, whatever that
    // client has selected.
    XSendEvent(display_, *window, False, NoEventMask, &event);
    sync();
    return true;
}

bool WindowSession::resize_window(const std::string& title, int width, int height) {
    auto window = shown_window(title);
    if (!window) return false;
    // Both sizes must be above zero: X refuses a size of zero, and a negative number would turn
    // into a huge one in the cast.
    XResizeWindow(display_, *window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    sync();
    return true;
}

std::optional<std::pair<int, int>> WindowSession::minimum_size(const std::string& title) {
    auto window = shown_window(title);
    if (!window) return std::nullopt;
    XSizeHints hints{};
    long supplied = 0;
    // The minimum's fields mean something only when the program set the flag PMinSize; without it
    // there is no minimum to report, not one of 0 by 0.
    if (!XGetWMNormalHints(display_, *window, &hints, &supplied) || !(hints.flags & PMinSize)) return std::nullopt;
    return std::pair{hints.min_width, hints.min_height};
}

void WindowSession::focus_at(int x, int y) {
    if (!display_) return;
    move_pointer(x, y);
    Window root = 0, child = 0;
    int root_x = 0, root_y = 0, win_x = 0, win_y = 0;
    unsigned mask = 0;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &root_x, &root_y, &win_x, &win_y, &mask);
    // No window manager hands out the focus, so the top-level window under the pointer gets it
    // directly. Over the bare screen there is no child, and the focus stays where it is. When the
    // focused window goes away, the focus returns to whatever lies under the pointer.
    if (child != None) XSetInputFocus(display_, child, RevertToPointerRoot, CurrentTime);
    sync();
}

// Takes key names separated by blanks, each with its modifiers in front: "alt+f Down Return"
// presses three keys one after the other. The names are X's key symbol names.
void WindowSession::press_keys(const std::string& keys) {
    if (!display_) return;
    std::istringstream in(keys);
    std::string key;
    while (in >> key) {
        std::vector<KeyCode> held;
        for (;;) {
            auto plus = key.find('+');
            if (plus == std::string::npos || plus + 1 == key.size()) break;
            std::string modifier = key.substr(0, plus);
            key = key.substr(plus + 1);
            // Any prefix other than ctrl and alt is taken as Shift.
            const char* name = modifier == "ctrl" ? "Control_L" : modifier == "alt" ? "Alt_L" : "Shift_L";
            held.push_back(XKeysymToKeycode(display_, XStringToKeysym(name)));
        }
        // A key symbol gives only the key, not the Shift it may need: "A" alone presses the same
        // key as "a", and a capital has to be written "shift+a". type_text works the Shift key out
        // by itself.
        KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(key.c_str()));
        EXPECT_NE(code, 0) << "no key " << key;
        for (KeyCode m : held)
            XTestFakeKeyEvent(display_, m, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        // Modifiers are let go in the reverse order of pressing, after the key itself, so that the
        // key is released while they are still held.
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            XTestFakeKeyEvent(display_, *it, False, CurrentTime);
        sync();
        pause_ms(40);
    }
}

void WindowSession::type_text(const std::string& text) {
    if (!display_) return;
    const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
    for (char c : text) {
        // The printable ASCII key symbols are the characters' own codes.
        const KeySym sym = static_cast<unsigned char>(c);
        const KeyCode code = XKeysymToKeycode(display_, sym);
        EXPECT_NE(code, 0) << "no key for '" << c << "'";
        if (code == 0) continue;
        // Index 0 and level 0 give what the key types without Shift. For 'a' that is the symbol
        // wanted; for 'A' the same key gives 'a', the two differ, and Shift is held around it.
        const bool shifted = XkbKeycodeToKeysym(display_, code, 0, 0) != sym;
        if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, True, CurrentTime);
        XTestFakeKeyEvent(display_, code, False, CurrentTime);
        if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
        sync();
    }
}

namespace {

// Where the open menu's highlight is: the item's place among the items, -1 for none.
int highlighted_place(const std::vector<MenuItemState>& items) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].highlighted) return static_cast<int>(i);
    return -1;
}

} // namespace

// Cuts a label down to the words a test names it by. "Save &As...\tCtrl+S" loses the key after the
// tab, then the mnemonic mark, then the dots, and reads "Save As". The order counts: keys stand at
// the end and must go before the steps that look at what is then the end.
std::string read_label(std::string label) {
    label = label.substr(0, label.find('\t'));
    // A key only shown, in brackets after two blanks: "ﾌﾞﾛｯｸ(&B)  (Enter)".
    if (const auto shown = label.find("  ("); shown != std::string::npos && label.back() == ')') label.erase(shown);
    // A key after a blank: a combination ("Ctrl+O"), a function key ("F5") or a named key.
    if (const auto space = label.rfind(' '); space != std::string::npos) {
        static const std::set<std::string> named{"Enter", "Ins", "Del", "Esc", "Tab", "Space", "Home", "End"};
        const std::string key = label.substr(space + 1);
        // The digit is required, so that a last word such as "Find" is not mistaken for a function
        // key.
        const bool function_key = key.size() > 1 && key[0] == 'F' && std::isdigit(static_cast<unsigned char>(key[1]));
        if (key.find('+') != std::string::npos || function_key || named.count(key)) label.erase(space);
    }
    // The whole bracket goes, not its mark alone, so this must come before the marks are removed:
    // "Save...(&S)" becomes "Save..." here, and only then do its dots stand at the end.
    if (const auto open = label.find("(&"); open != std::string::npos && label.find(')', open) != std::string::npos)
        label.erase(open, label.find(')', open) - open + 1);
    // Removing single bytes is sound in CP932 text: the second byte of a two-byte character is
    // 0x40 or above, and '&', like the blanks, brackets and dots searched for here, lies below
    // that.
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    while (!label.empty() && label.back() == '.')
        label.pop_back();
    return label;
}

// The label is compared with the cleaned text and must itself carry no mnemonic, key or dots. A
// greyed item is found too; the caller looks at its state.
std::optional<MenuItemState> item_reading(const std::vector<MenuItemState>& items, const std::string& label) {
    const auto item = std::find_if(items.begin(), items.end(), [&](const MenuItemState& shown) {
        return !shown.separator && read_label(shown.label) == label;
    });
    if (item == items.end()) return std::nullopt;
    return *item;
}

// Separators are left out, so a place in this list is not the item's place in the menu.
std::vector<std::string> labels_of(const std::vector<MenuItemState>& items) {
    std::vector<std::string> labels;
    for (const MenuItemState& item : items)
        if (!item.separator) labels.push_back(read_label(item.label));
    return labels;
}

namespace {

// A label as the toolkit draws it: its mnemonic marks gone ("&&" is one "&").
std::string without_mnemonic_marks(const std::string& label) {
    std::string drawn;
    for (std::size_t i = 0; i < label.size(); ++i) {
        // The mark is skipped and the character behind it is taken unseen, which is how the second
        // '&' of a pair survives: "&Cancel" gives "Cancel" and "A&&B" gives "A&B". A single '&' at
        // the very end is dropped.
        if (label[i] == '&' && i + 1 < label.size())
            ++i;
        else if (label[i] == '&')
            continue;
        drawn += label[i];
    }
    return drawn;
}

} // namespace

// Prefers the label to the drawn text as long as both say the same, because the label still shows
// which bracket is a mnemonic. "Save(&S)" is drawn as "Save(S)"; read_label gets "Save" from the
// first, but would keep the bracket of the second.
std::string reading_of(const LabelledControl& control) {
    // A control that shows no text (a picture button, a field) says what it is in its tool tip.
    if (control.drawn.empty()) return control.state.tooltip;
    // The toolkit draws a framework button's stock text ("&Cancel" shows "キャンセル"): the user
    // reads what is drawn. Otherwise the label, whose mnemonic read_label knows.
    return read_label(control.drawn == without_mnemonic_marks(control.state.label) ? control.state.label
                                                                                   : control.drawn);
}

std::vector<LabelledControl> controls_reading(const std::vector<LabelledControl>& controls, const std::string& label) {
    std::vector<LabelledControl> reading;
    // An empty label matches nothing; otherwise it would match each control that has neither text
    // nor tool tip.
    for (const LabelledControl& control : controls)
        if (!label.empty() && reading_of(control) == label) reading.push_back(control);
    return reading;
}

// Works by keyboard alone: waits for the menu that holds the item, presses Down until the item is
// highlighted, then Return until the menu has closed. After each key it reads the menu again
// through the probe, so a slow program is waited for and a lost key is noticed. Each way of
// failing adds its own test failure before false is returned.
bool WindowSession::choose_menu_item(WindowProgram& program, const std::string& label) {
    // The menu that holds the item (a submenu opens a moment after the key that opens it).
    std::vector<MenuItemState> items;
    const auto holds_it = [&](const MenuItemState& item) { return !item.separator && read_label(item.label) == label; };
    poll_until(10000, [&] {
        items = program.menu_items().value_or(std::vector<MenuItemState>{});
        return std::any_of(items.begin(), items.end(), holds_it) || !program.process().running();
    });
    const auto target = std::find_if(items.begin(), items.end(), holds_it);
    // A greyed item is refused at once, since the highlight would pass over it and the loop below
    // could not reach it.
    if (target == items.end() || !target->enabled) {
        ADD_FAILURE() << "the menu offers no " << platform::text::cp932_to_utf8(label);
        return false;
    }
    const int wanted = static_cast<int>(target - items.begin());
    // Down moves the highlight to the next item that can be chosen (from the last to the
    // first); a menu that opened with nothing highlighted takes the first Down to its first.
    // Each Down waits for the highlight to move; one the menu missed is pressed again.
    int place = highlighted_place(items);
    for (std::size_t keys = 0; place != wanted; ++keys) {
        // Room for about three rounds through the menu plus some lost keys. With 5 items the limit
        // is 21, so the loop gives up after 22 presses instead of circling for ever.
        if (keys > 3 * items.size() + 6) {
            ADD_FAILURE() << "the menu's highlight did not reach its item " << platform::text::cp932_to_utf8(label);
            return false;
        }
        press_keys("Down");
        const int before = place;
        bool closed = false;
        poll_until(3000, [&] {
            const auto now = program.menu_items();
            if (!now) return false; // no answer yet: the program is busy
            // An answer with no items means that the menu has closed; a missing answer was already
            // sorted out above.
            closed = now->empty();
            place = highlighted_place(*now);
            return closed || place != before;
        });
        if (closed) {
            ADD_FAILURE() << "the menu closed before its item " << platform::text::cp932_to_utf8(label)
                          << " was highlighted";
            return false;
        }
    }
    // Return chooses the highlighted item and closes the menu; a Return the menu missed is
    // pressed again once it has had ample time.
    for (int keys = 0; keys < 3; ++keys) {
        press_keys("Return");
        // The program's end counts as success, since the chosen item may be the one that quits it.
        // A missing answer does not: the program may only be busy.
        if (poll_until(4000, [&] {
                const auto now = program.menu_items();
                return (now && now->empty()) || !program.process().running();
            }))
            return true;
    }
    ADD_FAILURE() << "the menu stayed open after Return on its item " << platform::text::cp932_to_utf8(label);
    return false;
}

namespace {

// What the screen shows in the rectangle, read from the X server.
Image capture_root(::_XDisplay* display, const Rect& rect) {
    Image image;
    // An empty image, of width 0, stands for failure; compare_with_reference reports it as nothing
    // captured.
    if (!display || rect.width <= 0 || rect.height <= 0) return image;
    // The rectangle must lie wholly on the screen: X answers any other with BadMatch, which
    // ignore_vanished_windows passes on to the handler before it.
    XImage* x = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, static_cast<unsigned>(rect.width),
                          static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (!x) return image;
    // Counts the zero bits below a colour's mask, which is how far the colour must move down. For
    // the green mask 0xff00 that is 8, so pixel 0x336699 gives (0x6600 >> 8) = 0x66. The test for
    // zero keeps an empty mask from looping for ever.
    auto shift = [](unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    int rs = shift(x->red_mask), gs = shift(x->green_mask), bs = shift(x->blue_mask);
    image.width = rect.width;
    image.height = rect.height;
    image.rgb.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height) * 3);
    std::size_t i = 0;
    for (int row = 0; row < rect.height; ++row) {
        for (int col = 0; col < rect.width; ++col) {
            unsigned long pixel = XGetPixel(x, col, row);
            image.rgb[i++] = static_cast<unsigned char>((pixel & x->red_mask) >> rs);
            image.rgb[i++] = static_cast<unsigned char>((pixel & x->green_mask) >> gs);
            image.rgb[i++] = static_cast<unsigned char>((pixel & x->blue_mask) >> bs);
        }
    }
    XDestroyImage(x);
    return image;
}

} // namespace

Image WindowSession::capture(const Rect& rect) {
    return capture_root(display_, rect);
}

// Opens the display that DISPLAY names at the time of the call, which is the session's while a
// WindowSession lives. The image is empty when there is no display.
Image capture_screen(const Rect& rect) {
    // A connection of its own: the toolkit's stays untouched.
    ::_XDisplay* display = XOpenDisplay(nullptr);
    if (!display) return {};
    Image image = capture_root(display, rect);
    XCloseDisplay(display);
    return image;
}

// The image must hold width * height * 3 bytes without gaps between the rows: the stride of 0
// tells libpng that they are packed.
bool write_png(const std::string& path, const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

std::optional<Image> read_png(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    // Set after the header was read, because reading it fills in the file's own format. libpng
    // then converts to plain RGB, and PNG_IMAGE_SIZE below counts the bytes of this format.
    png.format = PNG_FORMAT_RGB;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return std::nullopt;
    return image;
}

// Each target pixel is the average of the block of source pixels it covers, so thin lines fade
// instead of vanishing as they could if single pixels were picked.
Image shrink(const Image& image, int width, int height) {
    Image out;
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0) return out;
    out.width = width;
    out.height = height;
    out.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int ty = 0; ty < height; ++ty) {
        // Shrinking 5 rows to 2 gives the blocks 0 to 1 and 2 to 4: no row is left out or used
        // twice. When the target is the larger one, a block could come out empty; the maximum
        // keeps it at one row, and the division below from dividing by zero.
        int y0 = ty * image.height / height, y1 = std::max(y0 + 1, (ty + 1) * image.height / height);
        for (int tx = 0; tx < width; ++tx) {
            int x0 = tx * image.width / width, x1 = std::max(x0 + 1, (tx + 1) * image.width / width);
            for (int c = 0; c < 3; ++c) {
                long sum = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                        sum += image.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                          static_cast<std::size_t>(x)) *
                                             3 +
                                         static_cast<std::size_t>(c)];
                out.rgb[(static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(tx)) *
                            3 +
                        static_cast<std::size_t>(c)] = static_cast<unsigned char>(sum / ((y1 - y0) * (x1 - x0)));
            }
        }
    }
    return out;
}

namespace {

// A 3x3 box blur.
Image blur(const Image& image) {
    // Written to a copy, since each pixel needs the untouched values of its neighbours.
    Image out = image;
    auto at = [&image](int x, int y, int c) {
        // Beyond the edge the nearest pixel is repeated, so the sum has nine parts everywhere and
        // the border does not darken. A corner pixel counts four times in its own average.
        x = std::clamp(x, 0, image.width - 1);
        y = std::clamp(y, 0, image.height - 1);
        return int(image.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                              static_cast<std::size_t>(x)) *
                                 3 +
                             static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += at(x + dx, y + dy, c);
                out.rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                         static_cast<std::size_t>(x)) *
                            3 +
                        static_cast<std::size_t>(c)] = static_cast<unsigned char>(sum / 9);
            }
    return out;
}

} // namespace

// An empty text means that the images match; anything else says what is wrong. With
// CORVANE_UPDATE_REFERENCES set to 1 the capture is written as the new reference and the result is
// again a text, so that run does not pass as a comparison.
std::string compare_with_reference(const Image& capture, const std::string& reference_png) {
    if (capture.width <= 0) return "nothing captured";
    const char* update = std::getenv("CORVANE_UPDATE_REFERENCES");
    if (update && std::string(update) == "1") {
        // References are kept at half size, rounded up: a capture 801 wide is stored 401 wide. The
        // sizes compared below are doubled for that reason.
        if (!write_png(reference_png, shrink(capture, (capture.width + 1) / 2, (capture.height + 1) / 2)))
            return "cannot write " + reference_png;
        return "reference written: " + reference_png;
    }
    auto reference = read_png(reference_png);
    if (!reference) return "cannot read " + reference_png;
    // Another font's metrics change the window's size a little; more is another window.
    double width_ratio = capture.width / (2.0 * reference->width);
    // A reference 300 high stands for 600: a capture 650 high gives 1.08 and is compared, one 670
    // high gives 1.12 and is reported as a wrong size.
    double height_ratio = capture.height / (2.0 * reference->height);
    if (std::abs(width_ratio - 1) > 0.1 || std::abs(height_ratio - 1) > 0.1)
        return "size " + std::to_string(capture.width) + "x" + std::to_string(capture.height) + " against " +
               std::to_string(reference->width * 2) + "x" + std::to_string(reference->height * 2);
    // Blurred a little on both sides: an edge a pixel over moves a shade, not a whole pixel.
    Image shrunk = blur(shrink(capture, reference->width, reference->height));
    // The capture was shrunk to exactly the reference's size, so both arrays have the same length
    // and can be walked with one index.
    Image expected = blur(*reference);
    long total = 0, far_off = 0;
    std::size_t pixels = shrunk.rgb.size() / 3;
    for (std::size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            int d = std::abs(int(shrunk.rgb[p * 3 + c]) - int(expected.rgb[p * 3 + c]));
            total += d;
            worst = std::max(worst, d);
        }
        // A pixel counts once, by its worst colour. The mean alone would hide a small but plain
        // difference, such as a missing icon on a large window; this count finds it.
        if (worst > 64) ++far_off;
    }
    double mean = static_cast<double>(total) / static_cast<double>(pixels * 3);
    // In an image of 200 x 100 pixels, 100 of them may be far off (0.005 of 20000); 101 are too
    // many.
    double far_share = static_cast<double>(far_off) / static_cast<double>(pixels);
    // Hinting moves edges by a pixel: some shades on average, next to no pixel far off.
    if (mean <= 12.0 && far_share <= 0.005) return {};
    return "differs: mean " + std::to_string(mean) + ", far off " + std::to_string(far_share * 100) + "% of pixels";
}

// Writes a zip archive with a project file, a table of contents and one page for each topic, in
// the layout of HTML Help sources. Titles and texts go into the markup as they are, so they must
// hold no characters that mean something there.
bool write_help_book(const std::string& path, const std::vector<HelpTopic>& topics) {
    // The first topic supplies the book's title and its default page, so there must be one.
    if (topics.empty()) return false;
    std::string contents = "<html><body><ul>\n";
    std::string files;
    for (std::size_t i = 0; i < topics.size(); ++i) {
        // The pages are added under the same names further down; contents, project and archive
        // must agree on them.
        std::string page = "topic" + std::to_string(i) + ".html";
        contents += "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"" + topics[i].title +
                    "\"><param name=\"Local\" value=\"" + page +
                    "\"><param name=\"ID\" value=" + std::to_string(topics[i].context) + "></object>\n";
        files += page + "\n";
    }
    contents += "</ul></body></html>\n";
    std::string project = "[OPTIONS]\nContents file=book.hhc\nDefault topic=topic0.html\nTitle=" + topics[0].title +
                          "\n\n[FILES]\n" + files;
    wxFFileOutputStream file(wxString::FromUTF8(path));
    if (!file.IsOk()) return false;
    wxZipOutputStream zip(file);
    auto add = [&zip](const std::string& name, const std::string& content) {
        zip.PutNextEntry(wxString::FromUTF8(name));
        zip.Write(content.data(), content.size());
    };
    add("book.hhp", project);
    add("book.hhc", contents);
    for (std::size_t i = 0; i < topics.size(); ++i)
        add("topic" + std::to_string(i) + ".html", "<html><head><title>" + topics[i].title +
                                                       "</title></head><body><p>" + topics[i].text +
                                                       "</p></body></html>\n");
    // The zip stream writes its directory when it closes and needs the file open for that, so it
    // closes first. A failure of either makes the result false.
    return zip.Close() && file.Close();
}

namespace {

// Stands in for wx's own handler, which may put up a dialog that nobody would answer in a test.
// The test fails and the code behind the assertion runs on.
void fail_on_assertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                       const wxString& message) {
    ADD_FAILURE() << platform::ui::kWxAssertionMark << file.utf8_string() << ":" << line << " in "
                  << function.utf8_string() << "(): " << condition.utf8_string() << ": " << message.utf8_string();
}

// GLib's log of the test's own process: criticals fail the test, every other message is still
// written as GLib writes it. GLib comes with the toolkit; its two calls are looked up in the
// process rather than built against its headers.
constexpr int kGLibLevelCritical = 1 << 3;
using GLibLogHandler = void (*)(const char* domain, int level, const char* message, void* data);
// Filled by route_glib_log before the new handler is set, so the handler can pass on the messages
// it does not judge.
GLibLogHandler glib_default_handler = nullptr;

constexpr int kGLibLevelWarning = 1 << 4;

// GLib passes a null domain for messages logged without one; those belong to no toolkit.
bool is_toolkit_domain(const char* domain) {
    return domain && (std::string_view(domain) == "Gtk" || std::string_view(domain) == "Gdk");
}

void fail_on_gtk_critical(const char* domain, int level, const char* message, void* data) {
    // A critical is told by the failure alone: written again in GLib's own form it would read
    // as one no check caught (the window tests' runner fails on those).
    if (level & kGLibLevelCritical)
        ADD_FAILURE() << (domain ? domain : "") << "-CRITICAL **: " << (message ? message : "");
    else if ((level & kGLibLevelWarning) && is_toolkit_domain(domain))
        ADD_FAILURE() << domain << "-WARNING **: " << (message ? message : "");
    else if (glib_default_handler)
        glib_default_handler(domain, level, message, data);
}

void route_glib_log() {
    using SetHandler = GLibLogHandler (*)(GLibLogHandler handler, void* data);
    auto set = reinterpret_cast<SetHandler>(::dlsym(RTLD_DEFAULT, "g_log_set_default_handler"));
    glib_default_handler = reinterpret_cast<GLibLogHandler>(::dlsym(RTLD_DEFAULT, "g_log_default_handler"));
    // Installed only when both functions were found: without GLib's own handler the other messages
    // would be lost.
    if (set && glib_default_handler) set(fail_on_gtk_critical, nullptr);
}

} // namespace

void fail_on_wx_assertions() {
    wxSetAssertHandler(fail_on_assertion);
    route_glib_log();
}

namespace {

// GLib's log handler and its level bits, reached at run time: the toolkit's GLib is linked
// through wx, without its headers.
using GLogFunc = void (*)(const char* domain, int level, const char* message, void* data);
constexpr int GLogLevelCritical = 1 << 3;
// GLib looks for a handler whose mask covers all bits of a message, flags included, so a critical
// made fatal would go past a handler set without these.
constexpr int GLogFlags = (1 << 0) | (1 << 1); // recursion, fatal

constexpr int GLogLevelWarning = 1 << 4;

// The mask it is registered with lets in criticals and warnings alone, so what is not a warning is
// a critical.
void fail_on_critical(const char* domain, int level, const char* message, void*) {
    ADD_FAILURE() << (domain ? domain : "") << ((level & GLogLevelWarning) ? "-WARNING **: " : "-CRITICAL **: ")
                  << (message ? message : "");
}

} // namespace

// Handlers set for a domain come before the default one that fail_on_wx_assertions installs, and
// GLib gives a message to one handler, so a message that both would catch fails the test once.
// Does nothing in a process without GLib.
void fail_on_gtk_criticals() {
    using SetHandler = unsigned (*)(const char*, int, GLogFunc, void*);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "g_log_set_handler"));
    if (!set_handler) return;
    for (const char* domain : {"Gtk", "Gdk", "GLib", "GLib-GObject", "GLib-GIO", "GdkPixbuf", "Pango", "Atk"})
        set_handler(domain, GLogLevelCritical | GLogFlags, fail_on_critical, nullptr);
    for (const char* domain : {"Gtk", "Gdk"})
        set_handler(domain, GLogLevelWarning | GLogFlags, fail_on_critical, nullptr);
}

namespace {
// True between a successful start_wx_in_process and the end; it keeps wx from being started twice
// or cleaned up without a start.
bool wx_running = false;
}

void start_wx_in_process(const char* program_name) {
    const char* display = std::getenv("DISPLAY");
    // Without a display the toolkit could not start, so nothing happens, and tests ask
    // wx_in_process_running whether they can work.
    if (!display || !*display || wx_running) return;
    // Static, because wx may look at the arguments long after this function has returned.
    static std::string name;
    name = program_name;
    static char* argv[] = {name.data(), nullptr};
    int argc = 1;
    // wx takes the application object over and deletes it in wxEntryCleanup.
    wxApp::SetInstance(new wxApp);
    // OnInit is reached only when the toolkit itself has started.
    wx_running = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    fail_on_wx_assertions();
    fail_on_gtk_criticals();
}

void end_wx_in_process() {
    if (wx_running) wxEntryCleanup();
    wx_running = false;
}

bool wx_in_process_running() {
    return wx_running;
}

namespace {
// Ties wx to googletest's run: it starts before the first test and ends after the last, not when
// the object is made. The name is copied, since it is needed only later.
class WxInProcess : public ::testing::Environment {
public:
    explicit WxInProcess(const char* program_name) : name_(program_name) {}
    void SetUp() override { start_wx_in_process(name_.c_str()); }
    void TearDown() override { end_wx_in_process(); }

private:
    std::string name_;
};
} // namespace

// Must be called before the tests are run. googletest owns the environment and deletes it, so the
// returned pointer is not to be freed; having a value to return lets a global variable's
// initialiser make the call.
const void* add_wx_in_process(const char* program_name) {
    return ::testing::AddGlobalTestEnvironment(new WxInProcess(program_name));
}

namespace {

// The shown controls inside `window`, with the group boxes left out.
void collect_shown_controls(wxWindow* window, std::vector<wxWindow*>& found) {
    for (wxWindow* child : window->GetChildren()) {
        // A hidden window takes everything inside it out of the search, and a dialog that belongs
        // to this window has a layout of its own.
        if (child->IsTopLevel() || !child->IsShown()) continue;
        // A window with children counts as a container: its children are looked at, but it is not
        // collected itself, as it would overlap each of them.
        if (!child->GetChildren().empty())
            collect_shown_controls(child, found);
        else if (!dynamic_cast<wxStaticBox*>(child))
            found.push_back(child);
    }
}

std::string describe_control(wxWindow* control) {
    const wxRect r = control->GetScreenRect();
    std::ostringstream out;
    out << '"' << control->GetLabel().utf8_string() << "\" (" << control->GetId() << ") " << r.x << ',' << r.y << ' '
        << r.width << 'x' << r.height;
    return out.str();
}

} // namespace

std::vector<std::string> overlapping_controls(wxWindow* container) {
    std::vector<wxWindow*> shown;
    collect_shown_controls(container, shown);
    std::vector<std::string> overlaps;
    // Starting j behind i compares each pair once. Screen rectangles are used because controls in
    // different panels have positions relative to different parents. Controls that merely touch do
    // not intersect.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[i]->GetScreenRect().Intersects(shown[j]->GetScreenRect()))
                overlaps.push_back(describe_control(shown[i]) + " over " + describe_control(shown[j]));
    return overlaps;
}

// Copies from the screen, not from the window, so the window must be shown, painted and not
// covered; whatever lies over it ends up in the image.
wxImage capture_client(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    wxScreenDC screen;
    wxBitmap bitmap(size.x, size.y);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    // The bitmap must leave the drawing context before it is read, or the drawing may not have
    // reached it yet.
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// Handles first the events queued inside wx, then those of the toolkit, over and over until the
// time is up, so that timers and late repaints get their turn. Needs a running wx application;
// with 0 ms it does nothing.
void pump_wx_events(int ms) {
    wxStopWatch watch;
    while (watch.Time() < ms) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(5);
    }
}

} // namespace testing_support
