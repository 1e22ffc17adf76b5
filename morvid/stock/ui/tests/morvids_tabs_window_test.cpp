// morvids' document windows close one by one as a user closes them: by the close button on a
// window's tab and by Ctrl+F4. The daily sheet and the candle chart of one code are two windows of
// one document: either goes alone, the other staying; the document goes with its last window.
#include "morvids_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace morvids_window;

TEST_F(MorvidsAsAUser, OneOfTwoWindowsOfADocumentClosesAloneByItsTabsButtonAndCtrlF4) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvids = session.start("morvids");
    const std::string chart = MAIN + " - 7203";
    ASSERT_TRUE(MainWindow(morvids, chart)) << morvids.errors().substr(0, 3000);
    const auto active = [&] {
        auto window = MainWindow(morvids);
        return window ? window->title : std::string();
    };
    // The main window's title names the active document: the tabs are asked of it as it is now.
    const auto tabs = [&](std::size_t count) { return testing_support::wait_for_tabs(morvids, active, count); };
    ASSERT_EQ(tabs(1).size(), 1u);
    const std::string chart_tab = tabs(1)[0].title;

    // The code's daily sheet, and from it the candle chart of the same document.
    RunFromMenu(session, morvids, "w", 32773);
    const std::string sheet = MAIN + " - 7203  トヨタ自動車";
    ASSERT_TRUE(eventually([&] { return active() == sheet; })) << active();
    ASSERT_EQ(tabs(2).size(), 2u);
    const std::string sheet_tab = tabs(2)[1].title;
    RunFromMenu(session, morvids, "w", 32796);
    auto shown = tabs(3);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].title, shown[2].title);

    // The candle chart's button: the sheet stays, its document with it, and the method chart.
    session.click(shown[2].close->centre_x(), shown[2].close->centre_y());
    shown = tabs(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, chart_tab);
    EXPECT_EQ(shown[1].title, sheet_tab);
    EXPECT_TRUE(eventually([&] { return active() == sheet; })) << active();
    EXPECT_TRUE(testing_support::read_as_screen_reader(morvids));
    // The sheet's window menu still offers the candle chart of its document: it comes back.
    RunFromMenu(session, morvids, "w", 32796);
    ASSERT_EQ(tabs(3).size(), 3u);

    // Ctrl+F4 in the candle chart, then in the sheet: the document goes with its last window; the
    // method chart of the other document stays.
    auto main = MainWindow(morvids);
    ASSERT_TRUE(main);
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+F4");
    ASSERT_EQ(tabs(2).size(), 2u);
    ASSERT_TRUE(eventually([&] { return active() == sheet; })) << active();
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+F4");
    shown = tabs(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, chart_tab);
    EXPECT_TRUE(eventually([&] { return active().rfind(chart, 0) == 0; })) << active();
    Exit(session, morvids);
}

} // namespace
