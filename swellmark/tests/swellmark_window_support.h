#pragma once
// What the wave program's window tests share: the program started on a screen of the test's
// own, waits on what it shows, its boxes answered by clicking, clicks at a place the windows are
// designed in (twips from the top-left corner of a window opened at the top-left of the screen),
// the real qterra registered in the test's settings or, in its place, the fake server module
// test_qterra over a description (CORVANE_TEST_QUOTERRA names its file).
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

// What the windows' buttons read, as they show them (their spacing and full-width letters too).
// The menu's buttons, by analysis (0: the end).
const std::string MenuButtons[] = {"0) 終　　　　　 　　　　　　　　　 　　　了",
                                   "1) 日 足　ローソク足　と　移動 平均線",
                                   "2) 移動平均 からの 日足乖離率 曲線",
                                   "3) 移動平均からの日足乖離率の分布",
                                   "4) 対  数   日  足   ロ  ー  ソ  ク   足",
                                   "5) ＴＷ 天底 付き 日足 折れ線 グラフ",
                                   "6) 日  足   Ｔ  Ｗ   変  化  率  曲  線",
                                   "7) 日  足 Ｔ Ｗ 変  化  率  の  分  布",
                                   "8) 全銘柄 ＴＷ 天底変化率 の 分布",
                                   "9)下げ過剰反応 発生状況 棒グラフ",
                                   "10)日付指定下げ過剰反応銘柄表示",
                                   "11)上げ過剰反応 発生状況棒グラフ",
                                   "12)日付指定上げ過剰反応銘柄表示"};
// A parameter dialog's OK: full width in the moving-average and over-reaction dialogs, half
// width in the wave dialogs (analyses 5 to 8).
const std::string DialogOk = "ＯＫ", WaveDialogOk = "OK", DialogEnd = "終了";
const std::string PickerOk = "指定ＯＫ", PickerParameters = "パラメタ変更", PickerAnalysis = "解 析  変更",
                  PickerEnd = "終　　了";
// A result window's buttons; a histogram's end has one space more.
const std::string OtherStock = "銘柄変更", ResultParameters = "パラメタ変更", ResultEnd = "終　　　了",
                  HistogramEnd = "終　　　　了";
const std::string BoxOk = "OK";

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

// The shown window titled `title` made last: a result window, over the picker of the same title.
inline std::optional<testing_support::WindowState> last_window(WindowProgram& program, const std::string& title) {
    std::optional<testing_support::WindowState> found;
    eventually([&] {
        found.reset();
        for (const auto& w : program.windows())
            if (w.shown && w.title == title) found = w;
        return found.has_value();
    });
    return found;
}

// The buttons along the bottom edge of a result window, left to right, as the screen shows them.
// The picker under it has buttons of the same ids and title, so the probe cannot point at them:
// they are found as the runs of the row, in the window's bottom band, where the most pixels
// differ from the window's face (a button's border crosses every column of the button).
inline std::vector<testing_support::Rect> bottom_buttons(WindowSession& session, const testing_support::Rect& window) {
    // Below the scroll bar: the buttons and the few pixels under them.
    const int band = std::min(window.height, 40);
    testing_support::Image image = session.capture({window.x, window.y + window.height - band, window.width, band});
    auto at = [&](int x, int y) { return &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3]; };
    const unsigned char* face = at(1, image.height - 1);
    auto differs = [&](int x, int y) {
        const unsigned char* p = at(x, y);
        return std::abs(p[0] - face[0]) + std::abs(p[1] - face[1]) + std::abs(p[2] - face[2]) > 24;
    };
    int best_row = 0, best = -1;
    for (int y = 0; y < image.height; ++y) {
        int count = 0;
        for (int x = 0; x < image.width; ++x)
            count += differs(x, y) ? 1 : 0;
        if (count > best) best = count, best_row = y;
    }
    std::vector<testing_support::Rect> buttons;
    for (int x = 0; x < image.width;) {
        if (!differs(x, best_row)) {
            ++x;
            continue;
        }
        int from = x;
        while (x < image.width && differs(x, best_row))
            ++x;
        if (x - from < 20) continue;
        // Its left border runs down its whole height.
        int top = best_row, bottom = best_row;
        while (top > 0 && differs(from, top - 1))
            --top;
        while (bottom + 1 < image.height && differs(from, bottom + 1))
            ++bottom;
        buttons.push_back({window.x + from, window.y + window.height - band + top, x - from, bottom - top + 1});
    }
    return buttons;
}

// Clicks the result window's button `index` from the left (0: パラメタ変更, 1: 解析変更, 2: 終了)
// or, with −1, its rightmost (銘柄変更).
inline void click_result_button(WindowSession& session, WindowProgram& program, const std::string& title, int index) {
    auto window = last_window(program, title);
    ASSERT_TRUE(window);
    std::vector<testing_support::Rect> buttons;
    ASSERT_TRUE(eventually([&] {
        buttons = bottom_buttons(session, window->rect);
        return buttons.size() >= 3;
    })) << buttons.size();
    const testing_support::Rect& b = index < 0 ? buttons.back() : buttons[static_cast<std::size_t>(index)];
    session.click(b.centre_x(), b.centre_y());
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

    // The next programs started find the fake server registered, serving this description.
    static void fake_server(const std::string& description) {
        std::string path = platform::paths::join(platform::paths::temp_dir(), "server.txt");
        std::ofstream(path, std::ios::binary) << description;
        ::setenv("CORVANE_TEST_QUOTERRA", path.c_str(), 1);
        ASSERT_EQ(
            testing_support::run_suite_program("regsvr", {testing_support::suite_bin_dir() + "/../lib/test_qterra.so"})
                .exit_code,
            0);
    }

    // Waits for the box showing `text` and clicks its OK button.
    static void answer_box(WindowSession& session, WindowProgram& program, const std::string& text,
                           const std::string& caption = Box) {
        ASSERT_TRUE(eventually([&] {
            return program.wait_for_window(caption, 200) && program.text(caption).find(text) != std::string::npos;
        })) << program.text(caption);
        testing_support::expect_texts_fit(program, caption);
        // Gone, or followed by another box of the same caption. Clicked again while it stays: with
        // no window manager, another program's window (the launcher's, as it sees its program
        // end) may come up over the box between its raise and the click.
        auto gone = [&] { return program.text(caption).find(text) == std::string::npos; };
        for (int attempt = 0; attempt < 3 && !gone(); ++attempt) {
            ASSERT_TRUE(session.click_button(program, caption, BoxOk));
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
        ASSERT_TRUE(session.click_button(program, Menu, MenuButtons[type]));
    }

    // Menu 1 and OK in its dialog with empty fields: the picker comes (or a server failure).
    static void confirm_first_dialog(WindowSession& session, WindowProgram& program) {
        const std::string dialog = "日足ローソク足と長短期移動平均線";
        choose(session, program, 1);
        ASSERT_TRUE(program.wait_for_window(dialog));
        ASSERT_TRUE(session.click_button(program, dialog, DialogOk));
    }
};

} // namespace swellmark
