// morvids driven as a user drives it on a screen of the test's own: start-up opening the first
// favourite's chart by its code text, one copy per user, and the daily sheet and candle chart
// of a code opened from its windows.
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <thread>

namespace {

using testing_support::MenuItemState;
using testing_support::WindowProgram;
using testing_support::WindowSession;
using testing_support::WindowState;

const std::string MAIN = "Morvid株式版";
const std::string SPLASH = "Morvid Splash";
const char* PROFILE_KEY = "Software\\Corvane\\morvid";

template <typename Check> bool Eventually(Check check, int timeout_ms = 15000) {
    for (int waited = 0; waited < timeout_ms; waited += 20) {
        if (check()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class MorvidsAsAUser : public ::testing::Test {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, PROFILE_KEY);
        // A lettered code first: the favourites are code texts.
        platform::settings::set_string(platform::Hive::User, std::string(PROFILE_KEY) + "\\Favorites", "Codes",
                                       "7203,130");
        ::setenv("CORVANE_TEST_SPLASH_MS", "300", 1);
    }
    void TearDown() override {
        ::unsetenv("CORVANE_TEST_SPLASH_MS");
        for (const auto& peer : platform::list_programs())
            if (peer.pid != ::getpid() && peer.name != "corvane-window-probe") ::kill(peer.pid, SIGKILL);
    }

    // The main window whose title starts with `prefix`, once shown.
    static std::optional<WindowState> MainWindow(WindowProgram& program, const std::string& prefix = MAIN) {
        std::optional<WindowState> found;
        Eventually([&] {
            for (const WindowState& w : program.windows())
                if (w.shown && w.title.rfind(prefix, 0) == 0 && w.title != SPLASH) found = w;
            return found.has_value();
        });
        return found;
    }

    static void RunFromMenu(WindowSession& session, WindowProgram& program, const std::string& key, int command) {
        auto main = MainWindow(program);
        ASSERT_TRUE(main);
        session.focus_at(main->rect.centre_x(), main->rect.centre_y());
        session.press_keys("alt+" + key);
        const std::vector<MenuItemState> items = program.wait_for_menu();
        std::string keys;
        bool found = false;
        for (const MenuItemState& item : items) {
            if (item.separator || !item.enabled) continue;
            if (item.command == command) {
                found = true;
                break;
            }
            keys += "Down ";
        }
        ASSERT_TRUE(found) << key << " " << command;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        session.press_keys(keys + "Return");
    }

    static void Exit(WindowSession& session, WindowProgram& program) {
        auto main = MainWindow(program);
        ASSERT_TRUE(main);
        session.focus_at(main->rect.centre_x(), main->rect.centre_y());
        session.press_keys("ctrl+q");
        EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    }
};

TEST_F(MorvidsAsAUser, StartsOnTheFirstFavouriteAndRunsOnce) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvids = session.start("morvids");
    auto chart = MainWindow(morvids, MAIN + " - 7203");
    ASSERT_TRUE(chart) << morvids.errors().substr(0, 3000);
    // A second copy only brings the first forward and ends.
    WindowProgram& second = session.start("morvids");
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_TRUE(MainWindow(morvids, MAIN + " - 7203"));
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, TheSplashWaitsOverTheMainWindowThenTheFirstFavouriteOpens) {
    ::setenv("CORVANE_TEST_SPLASH_MS", "60000", 1);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvids = session.start("morvids");
    ASSERT_TRUE(morvids.wait_for_window(SPLASH, 60000)) << morvids.errors().substr(0, 3000);
    // The main window is up, and no chart opens while the splash stays.
    auto main = MainWindow(morvids);
    ASSERT_TRUE(main);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(MainWindow(morvids)->title, MAIN);
    // A click on the picture closes it; then the first favourite's chart opens.
    std::optional<WindowState> splash;
    for (const WindowState& w : morvids.windows())
        if (w.title == SPLASH) splash = w;
    ASSERT_TRUE(splash);
    session.click(splash->rect.centre_x(), splash->rect.centre_y());
    EXPECT_TRUE(morvids.wait_until_gone(SPLASH));
    EXPECT_TRUE(MainWindow(morvids, MAIN + " - 7203"));
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, TheSheetAndCandlesOfACodeOpenFromItsChart) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvids = session.start("morvids");
    ASSERT_TRUE(MainWindow(morvids, MAIN + " - 7203")) << morvids.errors().substr(0, 3000);
    // The window menu's daily sheet, then from the sheet its candle chart.
    RunFromMenu(session, morvids, "w", 32773);
    std::optional<WindowState> sheet;
    ASSERT_TRUE(Eventually([&] {
        sheet = MainWindow(morvids);
        return sheet && sheet->title == MAIN + " - 7203  トヨタ自動車";
    })) << (sheet ? sheet->title : "");
    const auto sheet_picture = session.capture(sheet->rect);
    RunFromMenu(session, morvids, "w", 32796);
    // The candle chart of the sheet's document: the same title over a chart instead of rows.
    std::optional<WindowState> candles;
    EXPECT_TRUE(Eventually([&] {
        candles = MainWindow(morvids);
        return candles && candles->title == sheet->title && session.capture(sheet->rect).rgb != sheet_picture.rgb;
    })) << (candles ? candles->title : "");
    Exit(session, morvids);
}

} // namespace
