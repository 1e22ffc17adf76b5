// morvidf's document windows close one by one as a user closes them: by the close button on a
// window's tab and by Ctrl+F4, each document going with its window while the other document's
// window stays, and a window that holds results not yet kept asking first, as its close command
// does. A contract's daily sheet and candle chart, two documents of one title, read as two tabs.
#include <platform/settings_store.h>

#include "morvid_window_user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

using namespace morvid_window;

const std::string MAIN = "Morvid商品版";
const std::string BOX = "MorvidFutures";
const char* PROFILE_KEY = "Software\\Corvane\\MorvidFutures";
const std::string CHART_581 = MAIN + " - 581  581 futures";
const std::string MONTH = "限月の指定";

class MorvidfTabs : public MorvidUser<MAIN> {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, PROFILE_KEY);
        // The trading parameters of 581, the first favourite.
        std::ofstream(std::string(std::getenv("CORVANE_SETTINGS_DIR")) + "/futures.ini", std::ios::binary)
            << "[Params]\r\n101=1,1000,0,32767,1,0,15\r\n581=1,1000,0,32767,1,0,15\r\n";
        // A short optimiser run: N from 100 to 200 by 50 over three years.
        platform::settings::set_binary(platform::Hive::User, std::string(PROFILE_KEY) + "\\KizamiOptimize", "Options",
                                       {100, 0, 0, 0, 200, 0, 0, 0, 50, 0, 3, 0});
    }
};

TEST_F(MorvidfTabs, EachDocumentsWindowClosesByItsTabsButtonOrCtrlF4AskingWhatItHoldsAndTheOtherStays) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvidf = session.start("morvidf");
    ASSERT_TRUE(SplashCameAndWent(morvidf));
    auto main = MainWindow(morvidf, CHART_581);
    ASSERT_TRUE(main) << morvidf.errors().substr(0, 3000);
    const auto active = [&] { return ActiveTitle(morvidf); };
    const auto tabs = [&](std::size_t count) { return Tabs(morvidf, count); };
    ASSERT_EQ(tabs(1).size(), 1u);
    const std::string chart_tab = tabs(1)[0].title;

    // The chart's signal report, a document of its own, closed by its tab's button.
    session.right_click(main->rect.centre_x(), main->rect.centre_y());
    ChooseFromContextMenu(session, morvidf, "法示をテキスト表示");
    ASSERT_TRUE(eventually([&] { return active().find("法示一覧") != std::string::npos; })) << active();
    auto shown = tabs(2);
    ASSERT_EQ(shown.size(), 2u);
    session.click(shown[1].close->centre_x(), shown[1].close->centre_y());
    shown = tabs(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, chart_tab);
    EXPECT_TRUE(testing_support::read_as_screen_reader(morvidf));
    EXPECT_TRUE(eventually([&] {
        const std::string title = active();
        return title.rfind(CHART_581, 0) == 0 && title.find("法示一覧") == std::string::npos;
    })) << active();

    // The optimiser's sheet, whose steps are not kept yet: Ctrl+F4 asks, as its close command
    // does, and Yes keeps them before the window goes.
    const std::string BATCH = "バッチ処理", SUMMARY = "キザミ最適化", RUN = "全お気に入り銘柄の最適キザミの計算";
    ChooseByLabel(session, morvidf, "t", "バッチ処理");
    ASSERT_TRUE(morvidf.wait_for_window(BATCH));
    ASSERT_TRUE(session.click_button(morvidf, BATCH, "全お気に入り銘柄の最適キザミを計算"));
    ASSERT_TRUE(morvidf.wait_for_window(SUMMARY));
    ASSERT_TRUE(session.click_button(morvidf, SUMMARY, "OK"));
    ASSERT_TRUE(morvidf.wait_for_window(BOX));
    // While it asks whether to run, its window is there with no title yet, never a name of the
    // toolkit's own; the run names it.
    shown = tabs(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, chart_tab);
    EXPECT_EQ(shown[1].title, "");
    ASSERT_TRUE(session.click_button(morvidf, BOX, "はい"));
    ASSERT_TRUE(eventually([&] { return active() == MAIN + " - " + RUN; })) << active();
    ASSERT_TRUE(morvidf.wait_until_gone(RUN, 120000));
    shown = tabs(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, RUN);
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+F4");
    ASSERT_TRUE(morvidf.wait_for_window(BOX));
    EXPECT_NE(morvidf.text(BOX).find("最適キザミが設定されていません。"), std::string::npos) << morvidf.text(BOX);
    ASSERT_TRUE(session.click_button(morvidf, BOX, "はい"));
    Answer(session, morvidf, BOX, "計算結果どおりに設定しました。");
    shown = tabs(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, chart_tab);
    EXPECT_TRUE(platform::settings::get_binary(platform::Hive::User, std::string(PROFILE_KEY) + "\\Kizami", "581"));
    Exit(session, morvidf);
}

// The daily sheet of the favourite's contract, then from it the same contract's candle chart: their
// documents share the contract's title (as the main window shows it), while their tabs are
// numbered apart; with the sheet closed the candle chart's tab reads the plain title again.
TEST_F(MorvidfTabs, TheDailySheetAndTheCandleChartOfOneContractReadAsTwoTabs) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvidf = session.start("morvidf");
    ASSERT_TRUE(SplashCameAndWent(morvidf));
    ASSERT_TRUE(MainWindow(morvidf, CHART_581)) << morvidf.errors().substr(0, 3000);
    const auto active = [&] { return ActiveTitle(morvidf); };
    const auto tabs = [&](std::size_t count) { return Tabs(morvidf, count); };
    ASSERT_EQ(tabs(1).size(), 1u);
    const std::string chart_tab = tabs(1)[0].title;

    ChooseByLabel(session, morvidf, "w", "場帳");
    ASSERT_TRUE(morvidf.wait_for_window(MONTH)) << morvidf.errors().substr(0, 3000);
    ASSERT_TRUE(session.click_button(morvidf, MONTH, "OK"));
    ASSERT_TRUE(morvidf.wait_until_gone(MONTH));
    // The main window names the sheet's document once it has opened, as its tab reads.
    const std::string named = MAIN + " - ";
    ASSERT_TRUE(eventually([&] {
        const std::string title = active();
        return title.rfind(named, 0) == 0 && title != named + chart_tab;
    })) << active();
    const std::string contract = active().substr(named.size());
    EXPECT_EQ(contract.rfind("581", 0), 0u) << contract;
    auto shown = tabs(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].title, contract);

    ChooseByLabel(session, morvidf, "w", "ローソク足");
    shown = tabs(3);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, chart_tab);
    EXPECT_EQ(shown[1].title, contract + ":1");
    EXPECT_EQ(shown[2].title, contract + ":2");
    // The candle chart's document keeps the contract's title.
    EXPECT_TRUE(eventually([&] { return active() == MAIN + " - " + contract; })) << active();

    session.click(shown[1].close->centre_x(), shown[1].close->centre_y());
    shown = tabs(2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, chart_tab);
    EXPECT_EQ(shown[1].title, contract);
    Exit(session, morvidf);
}

} // namespace
