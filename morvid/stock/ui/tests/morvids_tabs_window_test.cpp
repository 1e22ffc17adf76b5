// morvids' document windows as their tabs read and as a user closes them: a tab reads its
// document's title from the moment it shows; the daily sheet and the candle chart of one code are
// two windows of one document, told apart by their numbers; either closes alone (by the close
// button on its tab or by Ctrl+F4), the other staying; the document goes with its last window.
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
    const auto active = [&] { return ActiveTitle(morvids); };
    const auto tabs = [&](std::size_t count) { return Tabs(morvids, count); };
    ASSERT_EQ(tabs(1).size(), 1u);
    const std::string chart_tab = tabs(1)[0].title;

    // The code's daily sheet, and from it the candle chart of the same document: each window
    // reads as its own, the main window naming their document.
    ChooseByLabel(session, morvids, "w", "場帳");
    const std::string sheet = MAIN + " - 7203  トヨタ自動車";
    ASSERT_TRUE(eventually([&] { return active() == sheet; })) << active();
    ASSERT_EQ(tabs(2).size(), 2u);
    const std::string sheet_tab = tabs(2)[1].title;
    EXPECT_EQ(sheet_tab, "7203  トヨタ自動車");
    ChooseByLabel(session, morvids, "w", "ローソク足");
    auto shown = tabs(3);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, chart_tab);
    EXPECT_EQ(shown[1].title, sheet_tab + ":1");
    EXPECT_EQ(shown[2].title, sheet_tab + ":2");
    EXPECT_TRUE(eventually([&] { return active() == sheet; })) << active();

    // The candle chart's button: the sheet stays, its document with it, and the method chart.
    session.click(shown[2].close->centre_x(), shown[2].close->centre_y());
    shown = tabs(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, chart_tab);
    EXPECT_EQ(shown[1].title, sheet_tab);
    EXPECT_TRUE(eventually([&] { return active() == sheet; })) << active();
    EXPECT_TRUE(testing_support::read_as_screen_reader(morvids));
    // The sheet's window menu still offers the candle chart of its document: it comes back.
    ChooseByLabel(session, morvids, "w", "ローソク足");
    shown = tabs(3);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].title, sheet_tab + ":1");
    EXPECT_EQ(shown[2].title, sheet_tab + ":2");

    // Ctrl+F4 in the candle chart, then in the sheet: the document goes with its last window; the
    // method chart of the other document stays.
    auto main = MainWindow(morvids);
    ASSERT_TRUE(main);
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+F4");
    shown = tabs(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, sheet_tab);
    ASSERT_TRUE(eventually([&] { return active() == sheet; })) << active();
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+F4");
    shown = tabs(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, chart_tab);
    EXPECT_TRUE(eventually([&] { return active().rfind(chart, 0) == 0; })) << active();
    Exit(session, morvids);
}

// While the scan over all codes asks its date and whether to run, its window is there with no
// title yet (its document names itself once it knows the date), never a name of the toolkit's
// own; cancelled, the window goes; run, its tab reads the scan's title.
TEST_F(MorvidsAsAUser, ATabReadsItsDocumentsTitleFromTheMomentItShows) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    auto [morvids, main] = StartShown(session, MAIN + " - 7203");
    ASSERT_TRUE(main) << morvids.errors().substr(0, 3000);
    const auto active = [&] { return ActiveTitle(morvids); };
    const auto tabs = [&](std::size_t count) { return Tabs(morvids, count); };
    ASSERT_EQ(tabs(1).size(), 1u);
    const std::string chart_tab = tabs(1)[0].title;
    const auto titles = [&](std::size_t count) {
        std::vector<std::string> read;
        for (const auto& tab : tabs(count))
            read.push_back(tab.title);
        return read;
    };

    const std::string BATCH = "バッチ処理", DATE = "全銘柄の法示：日付指定";
    for (const char* answer : {"いいえ", "はい"}) {
        SCOPED_TRACE(answer);
        ChooseByLabel(session, morvids, "t", "バッチ処理");
        ASSERT_TRUE(morvids.wait_for_window(BATCH)) << morvids.errors().substr(0, 3000);
        ASSERT_TRUE(session.click_button(morvids, BATCH, "全銘柄の法示を計算"));
        ASSERT_TRUE(morvids.wait_for_window(DATE));
        EXPECT_EQ(titles(2), (std::vector<std::string>{chart_tab, ""}));
        ASSERT_TRUE(session.click_button(morvids, DATE, "OK"));
        ASSERT_TRUE(morvids.wait_for_window(BOX));
        EXPECT_NE(morvids.text(BOX).find("この処理には大変な時間を要します。"), std::string::npos) << morvids.text(BOX);
        EXPECT_EQ(titles(2), (std::vector<std::string>{chart_tab, ""}));
        // Nor does the main window name a document with no title.
        EXPECT_TRUE(active() == MAIN || active().rfind(MAIN + " - 7203", 0) == 0) << active();
        ASSERT_TRUE(session.click_button(morvids, BOX, answer));
        ASSERT_TRUE(morvids.wait_until_gone(BOX));
        if (answer == std::string("いいえ")) {
            EXPECT_EQ(titles(1), std::vector<std::string>{chart_tab}) << "cancelled: the window goes";
        }
    }
    // Run: the scan's window reads its title, as the main window names it.
    const std::string scan = MAIN + " - 全銘柄について";
    ASSERT_TRUE(eventually([&] { return active().rfind(scan, 0) == 0; })) << active();
    const std::vector<std::string> shown = titles(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], chart_tab);
    EXPECT_EQ(MAIN + " - " + shown[1], active());
    // The scan's progress box bears the same title; while it runs, the program takes no Ctrl+Q.
    ASSERT_TRUE(morvids.wait_until_gone(shown[1], 120000));
    Exit(session, morvids);
}

} // namespace
