// morvidf's charts over the demo's whole history, as a user shows them: the method chart of the
// first favourite and the candles of a contract a year long, each over the View menu's shortest period
// ("３ヶ月表示") and over the whole history ("全体表示"), on the screen where the chart opens and in
// the print preview from the File menu, whose pages run from the history's start. The bars have
// the one width the program draws them in; what changes is how many there are. No date or value
// label stands over another, runs into it, covers a mark or is cut by the window or the page, also
// in a window made low.
#include "morvid_window_user.h"

#include <platform/settings_store.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace morvid_window;

const std::string MAIN = "Morvid商品版";
const char* PROFILE_KEY = "Software\\Corvane\\MorvidFutures";
const std::string MONTH = "限月の指定";

class MorvidfOverTheDemoHistory : public MorvidUser<MAIN> {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, PROFILE_KEY);
        // The trading parameters `ledra-dbtool demo` writes beside the database, where a newcomer
        // has them.
        const std::string settings = std::getenv("CORVANE_SETTINGS_DIR");
        std::filesystem::remove(settings + "/futures.ini");
        const std::filesystem::path database = std::getenv("STOCKDATAPATH");
        std::ofstream(database.parent_path() / "futures.ini", std::ios::binary)
            << "[Params]\r\n581=1/100,1000000,0,32767,1,1,15\r\n635=1/2,1000,0,32767,1,1,15\r\n";
    }
};

TEST_F(MorvidfOverTheDemoHistory, TheMethodChartAndItsCandlesReadOnScreenAndOnPaper) {
    testing_support::fix_print_time();
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvidf = session.start("morvidf");
    ASSERT_TRUE(SplashCameAndWent(morvidf));
    auto chart = MainWindow(morvidf, MAIN + " - 581");
    ASSERT_TRUE(chart) << morvidf.errors().substr(0, 3000);
    ASSERT_TRUE(morvidf.wait_until_idle());
    ReadsOverBothSpans(session, morvidf);

    // The candles of a contract with a whole year's history: the cursor put half a year back
    // with a click near the chart's left edge (the newest contract has traded a few days), and
    // the month offered for it taken.
    chart = MainWindow(morvidf);
    ASSERT_TRUE(chart);
    session.click(chart->rect.x + 40, chart->rect.centre_y());
    ASSERT_TRUE(morvidf.wait_until_idle());
    const auto before = session.capture(chart->rect);
    ChooseByLabel(session, morvidf, "w", "ローソク足");
    ASSERT_TRUE(morvidf.wait_for_window(MONTH)) << morvidf.errors().substr(0, 3000);
    ASSERT_TRUE(session.click_button(morvidf, MONTH, "OK"));
    ASSERT_TRUE(morvidf.wait_until_gone(MONTH));
    // The candles take the chart's place: the title or the picture changes.
    ASSERT_TRUE(eventually([&] {
        const auto shown = MainWindow(morvidf);
        return shown && (shown->title != chart->title || session.capture(shown->rect).rgb != before.rgb);
    }));
    ASSERT_TRUE(morvidf.wait_until_idle());
    ReadsOverBothSpans(session, morvidf);
    Exit(session, morvidf);
}

} // namespace
