// corspr's signal search driven as a user drives it: started from the menu with its two dates,
// asked to close while it runs (the boxes answer as their default, OK, and are logged; or the
// question is shown and answered Cancel), its rows opening the pair's chart, stopped by closing
// every window and by ending the program. The search holds after each row it finds
// while the gate file exists, so the test meets it running; removing the file lets it go on.
#include "corspr_user.h"

#include <cstdio>
#include <fstream>

namespace {

using namespace corspr_user;
using testing_support::Image;

const std::string kPeriodDialog = "日付指定";
const std::string kSearch = "検索", kCloseAll = "すべて閉じる";
constexpr int kFirstDate = corspr::ids::FirstDate, kLastDate = corspr::ids::LastDate;

class CorsprSearchAsAUser : public CorsprUser {
protected:
    void SetUp() override {
        CorsprUser::SetUp();
        std::remove(boxLog_.c_str());
        std::ofstream(gate_) << "held\n";
        ::setenv("CORVANE_MESSAGE_BOX_LOG", boxLog_.c_str(), 1);
        ::setenv("CORVANE_TEST_SEARCH_GATE", gate_.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("CORVANE_MESSAGE_BOX_LOG");
        ::unsetenv("CORVANE_TEST_SEARCH_GATE");
        std::remove(gate_.c_str());
        CorsprUser::TearDown();
    }

    // Starts the program and a search over the whole test calendar from the menu.
    WindowProgram& start_search(WindowSession& session) {
        WindowProgram& program = session.start("corspr");
        EXPECT_TRUE(program.wait_for_window(kMain)) << program.errors().substr(0, 3000);
        EXPECT_TRUE(program.wait_for_window(kActionList));
        EXPECT_TRUE(session.click_button(program, kActionList, "閉じる"));
        EXPECT_TRUE(program.wait_until_gone(kActionList));
        choose_from_menu(session, program, "a", kSearch);
        EXPECT_TRUE(program.wait_for_window(kPeriodDialog));
        EXPECT_TRUE(program.wait_until_idle());
        EXPECT_TRUE(session.click_control(program, kPeriodDialog, kFirstDate)); // a field: clicked for the keys
        session.press_keys("ctrl+a 2 5 slash 0 1 slash 0 6");
        EXPECT_TRUE(session.click_control(program, kPeriodDialog, kLastDate));
        session.press_keys("ctrl+a 2 6 slash 0 2 slash 2 7");
        EXPECT_TRUE(session.click_button(program, kPeriodDialog, "OK"));
        EXPECT_TRUE(program.wait_until_gone(kPeriodDialog));
        return program;
    }

    Image main_shot(WindowSession& session, WindowProgram& program) {
        auto main = program.wait_for_window(kMain);
        return session.capture(main ? main->rect : testing_support::Rect{});
    }

    // Whether the main window shows the reference: the whole window, or its tabs and the table's
    // first rows (left of where a scroll bar fades in and out).
    bool shows(WindowSession& session, WindowProgram& program, const std::string& name, bool whole) {
        auto main = program.wait_for_window(kMain);
        if (!main) return false;
        const Image shot =
            whole ? session.capture(main->rect) : session.capture({main->rect.x, main->rect.y, 400, 140});
        return testing_support::compare_with_reference(shot, reference(name)).empty();
    }

    std::string boxes() const { return read_whole_file(boxLog_); }

    std::string boxLog_ = platform::paths::temp_dir() + "/corspr-search-boxes";
    std::string gate_ = platform::paths::temp_dir() + "/corspr-search-gate";
};

TEST_F(CorsprSearchAsAUser, AStopAgreedToClosesTheWindowOnceTheSearchHasEnded) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_search(session);
    // The header says the search runs.
    ASSERT_TRUE(eventually([&] { return shows(session, program, "corspr_search_running", false); }));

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

    exit_through_menu(session, program);
    no_faults(session);
}

TEST_F(CorsprSearchAsAUser, CancelInTheQuestionLetsTheSearchRunOnToItsEnd) {
    ::unsetenv("CORVANE_MESSAGE_BOX_LOG"); // the box itself, answered with its own button
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_search(session);
    ASSERT_TRUE(eventually([&] { return shows(session, program, "corspr_search_running", false); }));
    choose_from_menu(session, program, "f", kFileClose);
    std::optional<testing_support::WindowState> box;
    ASSERT_TRUE(eventually([&] {
        for (const auto& window : program.windows())
            if (window.shown && window.modal) box = window;
        return box.has_value();
    }));
    EXPECT_NE(program.text(box->title).find("検索を中断しますか。"), std::string::npos) << program.text(box->title);
    ASSERT_TRUE(session.click_button(program, box->title, "キャンセル"));
    ASSERT_TRUE(eventually([&] {
        for (const auto& window : program.windows())
            if (window.shown && window.modal) return false;
        return true;
    }));
    EXPECT_TRUE(shows(session, program, "corspr_search_running", false));

    // Let go, the search ends and its window stays, its header saying so.
    std::remove(gate_.c_str());
    EXPECT_TRUE(eventually([&] { return shows(session, program, "corspr_search_ended", true); }));
    EXPECT_TRUE(window_open(session, program));
    exit_through_menu(session, program);
    no_faults(session);
}

TEST_F(CorsprSearchAsAUser, AFinishedSearchListsItsSignalsAndEnterOpensThePairsChartWithItsTriangles) {
    std::remove(gate_.c_str());
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_search(session);
    EXPECT_TRUE(eventually([&] { return shows(session, program, "corspr_search_ended", true); }));

    // Down twice: the blank row above the first pair, then its first signal; Enter opens the pair.
    session.press_keys("Down Down Return");
    EXPECT_TRUE(eventually([&] { return shows(session, program, "corspr_search_pair_chart", true); }));
    const Image chart = main_shot(session, program);
    int red = 0;
    for (std::size_t i = 0; i + 2 < chart.rgb.size(); i += 3)
        if (chart.rgb[i] == 0xFF && chart.rgb[i + 1] == 0 && chart.rgb[i + 2] == 0) ++red;
    EXPECT_GT(red, 0) << "the spread pane marks the pair's signals with red triangles";
    EXPECT_EQ(boxes(), "");

    exit_through_menu(session, program);
    no_faults(session);
}

TEST_F(CorsprSearchAsAUser, ClosingEveryWindowOrEndingTheProgramStopsARunningSearchWithoutAsking) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_search(session);
    ASSERT_TRUE(eventually([&] { return shows(session, program, "corspr_search_running", false); }));
    choose_from_menu(session, program, "w", kCloseAll);
    EXPECT_TRUE(eventually([&] { return !window_open(session, program); }));

    choose_from_menu(session, program, "a", kSearch);
    ASSERT_TRUE(program.wait_for_window(kPeriodDialog));
    ASSERT_TRUE(program.wait_until_idle());
    ASSERT_TRUE(session.click_button(program, kPeriodDialog, "OK"));
    ASSERT_TRUE(program.wait_until_gone(kPeriodDialog));
    ASSERT_TRUE(eventually([&] { return shows(session, program, "corspr_search_running", false); }));
    exit_through_menu(session, program);
    EXPECT_EQ(boxes(), "") << "neither closes ask to stop";
    no_faults(session);
}

} // namespace
