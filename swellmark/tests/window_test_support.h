#pragma once
// What the wave program's window tests share: waiting on a condition, the real qterra registered
// in the test's settings, the menu's buttons, the stored pictures, and clicks at a place the
// windows are designed in (twips from the top-left corner of a window opened at the top-left of
// the screen).
#include "control_ids.h"

#include <testing/suite_program.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace swellmark::window_test {

inline const std::string Menu = "日足株価分析メニュー（１）";

template <class Check> bool eventually(Check check, int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (check()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return check();
}

inline void register_qterra(bool registered = true) {
    std::vector<std::string> args{testing_support::suite_bin_dir() + "/../lib/qterra.so"};
    if (!registered) args.insert(args.begin(), "-u");
    ASSERT_EQ(testing_support::run_suite_program("regsvr", args).exit_code, 0);
}

inline std::string reference(const char* name) {
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/swellmark/tests/references/" + name;
}

// The menu's button for an analysis (0: the end).
inline void choose(testing_support::WindowSession& session, testing_support::WindowProgram& program, int type) {
    ASSERT_TRUE(program.wait_for_window(Menu));
    ASSERT_TRUE(session.click_control(program, Menu, ids::command(type + 1)));
}

// Pixels of a length in twips, 15 twips a pixel.
constexpr int pixels(int twips) {
    return (twips + 7) / 15;
}

// A click in the middle of the place (left, top, width, height in twips) of a window at the
// screen's top-left corner: a result window covers the picker, whose windows share its title.
inline void click_at_twips(testing_support::WindowSession& session, int left, int top, int width, int height) {
    session.click(pixels(left + width / 2), pixels(top + height / 2));
}

// The result window's control `command` (one the picker underneath has not), once it shows.
inline std::optional<testing_support::ControlState> result_control(testing_support::WindowProgram& program,
                                                                   int command) {
    std::optional<testing_support::ControlState> found;
    eventually([&] {
        found = program.control("", command);
        return found && found->shown;
    });
    return found;
}

} // namespace swellmark::window_test
