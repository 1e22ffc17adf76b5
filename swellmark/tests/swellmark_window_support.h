#pragma once
// What the wave program's window tests share: the program started on a screen of the test's
// own, waits on what it shows, its boxes answered by clicking, clicks at a place the windows are
// designed in (twips from the top-left corner of a window opened at the top-left of the screen),
// the real qterra registered in the test's settings or a fake server given instead
// (CORVANE_TEST_QUOTERRA).
#include "control_ids.h"

#include <platform/paths.h>
#include <platform/program_link.h>
#include <testing/suite_program.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace swellmark {

using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string AppTitle = "TW波動法";
const std::string Menu = "日足株価分析メニュー（１）";
const std::string Box = "TW波動法";
constexpr int BoxOk = 1;

using testing_support::eventually;

inline std::vector<std::string> shown_titles(WindowProgram& program) {
    std::vector<std::string> titles;
    for (const auto& w : program.windows())
        if (w.shown) titles.push_back(w.title);
    return titles;
}

inline bool only_shown(WindowProgram& program, std::vector<std::string> titles) {
    return eventually([&] {
        auto shown = shown_titles(program);
        std::sort(shown.begin(), shown.end());
        std::sort(titles.begin(), titles.end());
        return shown == titles;
    });
}

inline std::string label(WindowProgram& program, const std::string& title, int id) {
    auto control = program.control(title, id);
    return control ? control->label : "(none)";
}

// Pixels of a length in twips, 15 twips a pixel.
constexpr int pixels(int twips) {
    return (twips + 7) / 15;
}

// A click in the middle of the place (left, top, width, height in twips) of a window at the
// screen's top-left corner: a result window covers the picker, whose windows share its title.
inline void click_at_twips(WindowSession& session, int left, int top, int width, int height) {
    session.click(pixels(left + width / 2), pixels(top + height / 2));
}

// The result window's control `command` (one the picker underneath has not), once it shows.
inline std::optional<testing_support::ControlState> result_control(WindowProgram& program, int command) {
    std::optional<testing_support::ControlState> found;
    eventually([&] {
        found = program.control("", command);
        return found && found->shown;
    });
    return found;
}

class SwellmarkWindows : public ::testing::Test {
protected:
    void TearDown() override {
        // A program a test started through the launcher ends with the test.
        testing_support::end_other_programs();
        ::unsetenv("CORVANE_TEST_QUOTERRA");
    }

    static void register_qterra(bool registered = true) {
        std::vector<std::string> args{testing_support::suite_bin_dir() + "/../lib/qterra.so"};
        if (!registered) args.insert(args.begin(), "-u");
        ASSERT_EQ(testing_support::run_suite_program("regsvr", args).exit_code, 0);
    }

    // The next programs started take their server from this description.
    static void fake_server(const std::string& description) {
        std::string path = platform::paths::join(platform::paths::temp_dir(), "server.txt");
        std::ofstream(path, std::ios::binary) << description;
        ::setenv("CORVANE_TEST_QUOTERRA", path.c_str(), 1);
    }

    // Waits for the box showing `text` and clicks its OK button.
    static void answer_box(WindowSession& session, WindowProgram& program, const std::string& text,
                           const std::string& caption = Box) {
        ASSERT_TRUE(eventually([&] {
            return program.wait_for_window(caption, 200) && program.text(caption).find(text) != std::string::npos;
        })) << program.text(caption);
        // Gone, or followed by another box of the same caption. Clicked again while it stays: with
        // no window manager, another program's window (the launcher's, as it sees its program
        // end) may come up over the box between its raise and the click.
        auto gone = [&] { return program.text(caption).find(text) == std::string::npos; };
        for (int attempt = 0; attempt < 3 && !gone(); ++attempt) {
            ASSERT_TRUE(session.click_control(program, caption, BoxOk) || gone());
            if (eventually(gone, 3000)) return;
        }
        ASSERT_TRUE(eventually(gone)) << program.text(caption);
    }

    static std::string reference(const char* name) {
        const char* source = std::getenv("CORVANE_SOURCE_DIR");
        return std::string(source ? source : ".") + "/swellmark/tests/references/" + name;
    }

    // The menu's button for an analysis (0: the end).
    static void choose(WindowSession& session, WindowProgram& program, int type) {
        ASSERT_TRUE(program.wait_for_window(Menu));
        ASSERT_TRUE(session.click_control(program, Menu, ids::command(type + 1)));
    }

    // Menu 1 and OK in its dialog with empty fields: the picker comes (or a server failure).
    static void confirm_first_dialog(WindowSession& session, WindowProgram& program) {
        const std::string dialog = "日足ローソク足と長短期移動平均線";
        choose(session, program, 1);
        ASSERT_TRUE(program.wait_for_window(dialog));
        ASSERT_TRUE(session.click_control(program, dialog, ids::command(1)));
    }
};

} // namespace swellmark
