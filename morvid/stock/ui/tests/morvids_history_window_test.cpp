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

    // The active chart over the shortest period and over the whole history: its labels read on
    // the screen and on every printed page; the whole history prints on more pages.
    static void ReadsOverBothSpans(WindowSession& session, WindowProgram& program) {
        int pages[2] = {0, 0};
        int k = 0;
        const std::string title = MainWindow(program)->title;
        for (const char* period : {"３ヶ月表示", "全体表示"}) {
            SCOPED_TRACE(period);
            ChooseByLabel(session, program, "v", period);
            ASSERT_TRUE(program.wait_until_idle());
            const auto main = MainWindow(program);
            ASSERT_TRUE(main);
            EXPECT_TRUE(ExpectChartTextsRead(program, main->title)) << main->title << " shows no chart";
            // In a low window the value labels have little room: those that would touch are left out.
            ASSERT_TRUE(session.resize_window(main->title, main->rect.width, 220));
            ASSERT_TRUE(program.wait_until_idle());
            EXPECT_TRUE(testing_support::expect_drawn_texts_read(program, main->title)) << "in a low window";
            ASSERT_TRUE(session.resize_window(main->title, main->rect.width, main->rect.height));
            ASSERT_TRUE(program.wait_until_idle());
            pages[k++] = CheckPrintPreview(session, program);
        }
        EXPECT_GT(pages[1], pages[0]) << title;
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
