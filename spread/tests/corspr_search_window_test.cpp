// corspr's signal search driven as a user drives it: started from the menu with its two dates,
// asked to close while it runs (the boxes answer as their default, OK, and are logged), stopped
// by closing every window and by ending the program. The search holds after each row it finds
// while the gate file exists, so the test meets it running; removing the file lets it go on.
#include <platform/paths.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

using testing_support::Image;
using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string kMain = "Cor Spread";
const std::string kActionList = "ｱｸｼｮﾝﾘｽﾄ";
const std::string kPeriodDialog = "日付指定";
const char* kProfileKey = "Software\\Corvane\\Cor Spread";
constexpr int kSearch = 32828, kFileClose = 57602, kCloseAll = 32777, kExit = 57665, kOk = 1, kCancel = 2;
constexpr int kFirstDate = 1062, kLastDate = 1063;

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

template <class Check> bool eventually(Check check) {
    for (int i = 0; i < 1500; ++i) {
        if (check()) return true;
        pause(10);
    }
    return false;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Pixels of the capture that are neither white nor the window's grey: text drawn.
int dark_pixels(const Image& image) {
    int dark = 0;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        if (image.rgb[i] < 100 && image.rgb[i + 1] < 100 && image.rgb[i + 2] < 100) ++dark;
    return dark;
}

class CorsprSearchAsAUser : public ::testing::Test {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, kProfileKey);
        std::remove(boxLog_.c_str());
        std::ofstream(gate_) << "held\n";
        ::setenv("CORVANE_MESSAGE_BOX_LOG", boxLog_.c_str(), 1);
        ::setenv("CORVANE_TEST_SEARCH_GATE", gate_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("CORVANE_MESSAGE_BOX_LOG");
        ::unsetenv("CORVANE_TEST_SEARCH_GATE");
        std::remove(gate_.c_str());
        for (const auto& peer : platform::list_programs())
            if (peer.pid != ::getpid()) ::kill(peer.pid, SIGKILL);
    }

    void choose_from_menu(WindowSession& session, WindowProgram& program, const std::string& key, int command) {
        auto main = program.wait_for_window(kMain);
        ASSERT_TRUE(main);
        session.focus_at(main->rect.x + main->rect.width / 2, main->rect.y + 12);
        session.press_keys("alt+" + key);
        std::string keys;
        for (const auto& item : program.wait_for_menu()) {
            if (item.separator || !item.enabled) continue;
            if (item.command == command) break;
            keys += "Down ";
        }
        pause(300);
        session.press_keys(keys + "Return");
    }

    // Whether the file menu offers 閉じる: a window is open in the main window.
    bool window_open(WindowSession& session, WindowProgram& program) {
        auto main = program.wait_for_window(kMain);
        if (!main) return false;
        session.focus_at(main->rect.x + main->rect.width / 2, main->rect.y + 12);
        session.press_keys("alt+f");
        bool found = false;
        for (const auto& item : program.wait_for_menu())
            if (item.command == kFileClose) found = true;
        session.press_keys("Escape");
        pause(200);
        return found;
    }

    // Starts the program and a search over the whole test calendar from the menu.
    WindowProgram& start_search(WindowSession& session) {
        WindowProgram& program = session.start("corspr");
        EXPECT_TRUE(program.wait_for_window(kMain)) << program.errors().substr(0, 3000);
        EXPECT_TRUE(program.wait_for_window(kActionList));
        EXPECT_TRUE(session.click_control(program, kActionList, kCancel));
        EXPECT_TRUE(program.wait_until_gone(kActionList));
        choose_from_menu(session, program, "a", kSearch);
        EXPECT_TRUE(program.wait_for_window(kPeriodDialog));
        pause(300);
        EXPECT_TRUE(session.click_control(program, kPeriodDialog, kFirstDate));
        session.press_keys("ctrl+a 2 5 slash 0 1 slash 0 6");
        EXPECT_TRUE(session.click_control(program, kPeriodDialog, kLastDate));
        session.press_keys("ctrl+a 2 6 slash 0 2 slash 2 7");
        EXPECT_TRUE(session.click_control(program, kPeriodDialog, kOk));
        EXPECT_TRUE(program.wait_until_gone(kPeriodDialog));
        return program;
    }

    Image main_shot(WindowSession& session, WindowProgram& program) {
        auto main = program.wait_for_window(kMain);
        return session.capture(main ? main->rect : testing_support::Rect{});
    }

    std::string boxes() const { return read_file(boxLog_); }
    static std::string reference(const std::string& name) {
        return platform::paths::join(std::getenv("CORVANE_SOURCE_DIR"), "spread/tests/references/" + name + ".png");
    }

    std::string boxLog_ = platform::paths::temp_dir() + "/corspr-search-boxes";
    std::string gate_ = platform::paths::temp_dir() + "/corspr-search-gate";
};

TEST_F(CorsprSearchAsAUser, AStopAgreedToClosesTheWindowOnceTheSearchHasEnded) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_search(session);
    // The header says the search runs, and the first row found is there (blank).
    ASSERT_TRUE(eventually([&] { return dark_pixels(main_shot(session, program)) > 0; }));
    pause(500);
    // The tabs and the header row, left of where a scroll bar fades in and out.
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    const Image header = session.capture({main->rect.x, main->rect.y, 400, 140});
    EXPECT_EQ(testing_support::compare_with_reference(header, reference("corspr_search_running")), "");

    // Closing while it runs: the question, answered OK; the window stays while the search runs.
    choose_from_menu(session, program, "f", kFileClose);
    ASSERT_TRUE(eventually([&] { return boxes() == "\t検索を中断しますか。\n"; })) << boxes();
    EXPECT_TRUE(window_open(session, program));
    choose_from_menu(session, program, "f", kFileClose);
    ASSERT_TRUE(eventually([&] {
        return boxes() == "\t検索を中断しますか。\n\t停止しています。しばらくお待ちください。\n";
    })) << boxes();
    EXPECT_TRUE(window_open(session, program));

    // The search goes on to its end, and then the window closes itself.
    std::remove(gate_.c_str());
    EXPECT_TRUE(eventually([&] { return !window_open(session, program); }));

    choose_from_menu(session, program, "f", kExit);
    EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    EXPECT_TRUE(session.wx_assertions().empty());
    EXPECT_TRUE(session.toolkit_criticals().empty());
}

TEST_F(CorsprSearchAsAUser, AFinishedSearchListsItsSignalsAndEnterOpensThePairsChartWithItsTriangles) {
    std::remove(gate_.c_str());
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_search(session);
    pause(2000);
    EXPECT_EQ(testing_support::compare_with_reference(main_shot(session, program), reference("corspr_search_ended")),
              "");

    // Down twice: the blank row above the first pair, then its first signal; Enter opens the pair.
    session.press_keys("Down Down Return");
    pause(2000);
    const Image chart = main_shot(session, program);
    int red = 0;
    for (std::size_t i = 0; i + 2 < chart.rgb.size(); i += 3)
        if (chart.rgb[i] == 0xFF && chart.rgb[i + 1] == 0 && chart.rgb[i + 2] == 0) ++red;
    EXPECT_GT(red, 0) << "the spread pane marks the pair's signals with red triangles";
    EXPECT_EQ(testing_support::compare_with_reference(chart, reference("corspr_search_pair_chart")), "");
    EXPECT_EQ(boxes(), "");

    choose_from_menu(session, program, "f", kExit);
    EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    EXPECT_TRUE(session.wx_assertions().empty());
    EXPECT_TRUE(session.toolkit_criticals().empty());
}

TEST_F(CorsprSearchAsAUser, ClosingEveryWindowOrEndingTheProgramStopsARunningSearchWithoutAsking) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_search(session);
    ASSERT_TRUE(eventually([&] { return dark_pixels(main_shot(session, program)) > 0; }));
    choose_from_menu(session, program, "w", kCloseAll);
    EXPECT_TRUE(eventually([&] { return !window_open(session, program); }));

    choose_from_menu(session, program, "a", kSearch);
    ASSERT_TRUE(program.wait_for_window(kPeriodDialog));
    pause(300);
    ASSERT_TRUE(session.click_control(program, kPeriodDialog, kOk));
    ASSERT_TRUE(program.wait_until_gone(kPeriodDialog));
    ASSERT_TRUE(eventually([&] { return dark_pixels(main_shot(session, program)) > 0; }));
    EXPECT_TRUE(window_open(session, program));
    choose_from_menu(session, program, "f", kExit);
    EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    EXPECT_EQ(boxes(), "") << "neither closes ask to stop";
    EXPECT_TRUE(session.wx_assertions().empty());
    EXPECT_TRUE(session.toolkit_criticals().empty());
}

} // namespace
