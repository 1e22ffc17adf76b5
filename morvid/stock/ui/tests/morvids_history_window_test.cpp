// morvids' charts over the demo's whole history, as a user shows them: the method chart of a
// stock that split once (its ex-rights day marked beside the line) and the stock's candles, each
// over the View menu's shortest period ("３ヶ月表示") and over the whole history ("全体表示"), on the
// screen where the chart opens and in the print preview from the File menu, whose pages run from
// the history's start. The bars have the one width the program draws them in; what changes is
// how many there are. No date or value label stands over another, runs into it, covers a mark or
// is cut by the window or the page, also in a window made low.
#include "morvids_window_fixture.h"

#include <testing/printout_check.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace morvids_window;

// The demo's stock 1409 halves its price on one day of its history.
const std::string STOCK = "1409";

class MorvidsOverTheDemoHistory : public MorvidsAsAUser {
protected:
    void SetUp() override {
        MorvidsAsAUser::SetUp();
        platform::settings::set_string(platform::Hive::User, std::string(PROFILE_KEY) + "\\Favorites", "Codes", STOCK);
    }
};

TEST_F(MorvidsOverTheDemoHistory, TheMethodChartAndItsCandlesReadOnScreenAndOnPaper) {
    testing_support::fix_print_time();
    WindowSession session;
    auto [morvids, chart] = StartShown(session, MAIN + " - " + STOCK);
    ASSERT_TRUE(chart);
    ASSERT_TRUE(morvids.wait_until_idle());
    ReadsOverBothSpans(session, morvids);

    // The stock's candles take the chart's place: the title or the picture changes.
    chart = MainWindow(morvids);
    ASSERT_TRUE(chart);
    const auto before = session.capture(chart->rect);
    ChooseByLabel(session, morvids, "w", "ローソク足");
    ASSERT_TRUE(eventually([&] {
        const auto shown = MainWindow(morvids);
        return shown && (shown->title != chart->title || session.capture(shown->rect).rgb != before.rgb);
    }));
    ASSERT_TRUE(morvids.wait_until_idle());
    ReadsOverBothSpans(session, morvids);
    Exit(session, morvids);
}

} // namespace
