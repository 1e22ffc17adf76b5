// corspr's chart windows driven as a user drives them: the candle chart of a typed contract in its
// two panes, the cursor moved by the arrow keys and by a click, drawn in the cursor pen's colour
// at the chosen column of both panes; the trade ratios of a two-contract chart set in their
// dialog. Any wx assertion or GTK critical fails the test.
#include "corspr_user.h"

#include <testing/printout_check.h>

namespace {

using namespace corspr_user;
using testing_support::Image;

const std::string kContractDialog = "銘柄選択";
const std::string kPairDialog = "2銘柄選択";
const std::string kRatioDialog = "取引比率設定";
const std::string kCandleChart = "ﾛｰｿｸ足", kDualChart = "2銘柄ｻﾔ", kTradeRatios = "取引比率", kFont = "ﾌｫﾝﾄ";
constexpr int kCode = corspr::ids::Code1, kFutures = corspr::ids::Futures1, kMonth = corspr::ids::Month1;
constexpr int kCode2 = corspr::ids::Code2, kFutures2 = corspr::ids::Futures2, kMonth2 = corspr::ids::Month2,
              kRatio1 = corspr::ids::Ratio1, kRatio2 = corspr::ids::Ratio2;
constexpr int kTradeRatio1 = corspr::ids::TradeRatio1, kTradeRatio2 = corspr::ids::TradeRatio2;

// The x of every column of the capture's row band that holds the cursor pen's colour (0x601010:
// blue 0x60, green and red 0x10) in at least `rows` rows.
std::vector<int> cursor_columns(const Image& image, int top, int bottom, int rows) {
    std::vector<int> found;
    for (int x = 0; x < image.width; ++x) {
        int hits = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, image.height); ++y) {
            const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            if (p[0] == 0x10 && p[1] == 0x10 && p[2] == 0x60) ++hits;
        }
        if (hits >= rows) found.push_back(x);
    }
    return found;
}

class CorsprChartsAsAUser : public CorsprUser {
protected:
    // The candle chart of the 2025-11 contract of code 512, from the menu and its dialog.
    void open_candle_chart(WindowSession& session, WindowProgram& program) {
        choose_from_menu(session, program, "t", kCandleChart);
        ASSERT_TRUE(program.wait_for_window(kContractDialog));
        ASSERT_TRUE(program.wait_until_idle());
        testing_support::expect_texts_fit(program, kContractDialog);
        type_into(session, program, kContractDialog, kCode, "5 1 2");
        ASSERT_TRUE(session.click_button(program, kContractDialog, "先物"));
        type_into(session, program, kContractDialog, kMonth, "2 5 slash 1 1");
        ASSERT_TRUE(session.click_button(program, kContractDialog, "OK"));
        ASSERT_TRUE(program.wait_until_gone(kContractDialog));
    }
};

TEST_F(CorsprChartsAsAUser, TheCandleChartsCursorFollowsKeysAndClicksInBothPanes) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = session.start("corspr");
    ASSERT_TRUE(program.wait_for_window(kMain)) << program.errors().substr(0, 3000);
    ASSERT_TRUE(program.wait_for_window(kActionList));
    ASSERT_TRUE(session.click_button(program, kActionList, "閉じる"));
    ASSERT_TRUE(program.wait_until_gone(kActionList));

    open_candle_chart(session, program);
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    ASSERT_TRUE(program.wait_until_idle());

    // The cursor stands on the last day in both panes: one column of the pen's colour each.
    const int h = main->rect.height;
    Image shot = session.capture(main->rect);
    std::vector<int> upper = cursor_columns(shot, 0, h / 2, 40);
    std::vector<int> lower = cursor_columns(shot, h / 2, h, 40);
    ASSERT_EQ(upper.size(), 1u);
    ASSERT_EQ(lower, upper) << "the lower pane's cursor on the same day";
    const int last = upper[0];

    // Two steps left with the keys: 16 pixels, both panes.
    session.click(main->rect.x + last - 3 * 8, main->rect.y + h / 3);
    ASSERT_TRUE(program.wait_until_idle());
    shot = session.capture(main->rect);
    upper = cursor_columns(shot, 0, h / 2, 40);
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_EQ(upper[0], last - 3 * 8) << "a click takes the column under the pointer";
    session.press_keys("Left Left");
    ASSERT_TRUE(program.wait_until_idle());
    shot = session.capture(main->rect);
    upper = cursor_columns(shot, 0, h / 2, 40);
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_EQ(upper[0], last - 5 * 8);
    EXPECT_EQ(cursor_columns(shot, h / 2, h, 40), upper);
    session.press_keys("Right");
    ASSERT_TRUE(program.wait_until_idle());
    shot = session.capture(main->rect);
    EXPECT_EQ(cursor_columns(shot, 0, h / 2, 40), std::vector<int>{last - 4 * 8});

    // The panes and the status line's read-out of that day ("25/11/04 ..." with the volume).
    EXPECT_EQ(testing_support::compare_with_reference(shot, reference("corspr_candle_chart")), "");
    testing_support::expect_texts_fit(program, kMain);

    exit_through_menu(session, program);
    no_faults(session);
}

TEST_F(CorsprChartsAsAUser, TheChartsDrawInTheProgramsFontAndRedrawAfterTheFontCommand) {
    // A large bold font: the value labels and the margins beside them grow with it, and so does
    // the status bar, whose ready text shows whole.
    platform::Profile("Cor Spread").write_int("Font", "PointSize", 160); // tenths of a point
    platform::Profile("Cor Spread").write_int("Font", "Weight", 700);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_quietly(session);
    open_candle_chart(session, program);
    ASSERT_TRUE(program.wait_until_idle());
    // The font command: the toolkit's own dialog, which the window probe does not see; its OK
    // keeps the font, and every chart is laid out and drawn again in it.
    ASSERT_TRUE(testing_support::answer_toolkit_dialog(session, program, "Return",
                                                       [&] { choose_from_menu(session, program, "v", kFont); }));
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    EXPECT_EQ(
        testing_support::compare_with_reference(session.capture(main->rect), reference("corspr_chart_large_font")), "");
    testing_support::expect_texts_fit(program, kMain);

    exit_through_menu(session, program);
    no_faults(session);
}

TEST_F(CorsprChartsAsAUser, ThePrintPreviewShowsBothPanesOnThePage) {
    testing_support::fix_print_time();
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_quietly(session);
    open_candle_chart(session, program);
    ASSERT_TRUE(program.wait_until_idle());
    const auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    const auto preview = testing_support::open_print_preview(session, program, *main, "f", "印刷ﾌﾟﾚﾋﾞｭｰ");
    ASSERT_TRUE(preview);
    // Both panes' value labels on the page: the price pane's and the lower pane's.
    const auto printed = testing_support::read_printout(program, preview->title, 600, 1.0);
    ASSERT_TRUE(printed);
    ASSERT_FALSE(printed->drawn.empty());
    int left_labels = 0, lowest = 0, highest = printed->height;
    for (const auto& run : printed->drawn[0].runs)
        if (run.box_left < printed->width / 8 && run.text.find('/') == std::string::npos) {
            ++left_labels;
            lowest = std::max(lowest, run.top);
            highest = std::min(highest, run.top);
        }
    EXPECT_GE(left_labels, 4);
    EXPECT_GT(lowest - highest, printed->height / 8) << "the labels of one pane only";
    EXPECT_EQ(testing_support::compare_page_with_reference(session, *preview, reference("corspr_chart_preview")), "");
    testing_support::check_print_preview(session, program, *preview,
                                         [](int page, int) { return "Cor Spread   " + std::to_string(page); });
    ASSERT_TRUE(testing_support::close_print_preview(session, program, *preview));

    exit_through_menu(session, program);
    no_faults(session);
}

// The trade ratios of a two-contract chart: its dialog shows the ratios the chart was opened with,
// and the ratios set there are the chart's from then on (the dialog opened again shows them).
TEST_F(CorsprChartsAsAUser, TheTradeRatiosOfATwoContractChartAreSetInTheirDialog) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_quietly(session);
    choose_from_menu(session, program, "t", kDualChart);
    ASSERT_TRUE(program.wait_for_window(kPairDialog));
    type_into(session, program, kPairDialog, kCode, "5 1 2");
    // Each instrument's row has a radio button reading 先物: the row's own id tells them apart.
    ASSERT_TRUE(session.click_control(program, kPairDialog, kFutures));
    type_into(session, program, kPairDialog, kMonth, "2 5 slash 1 1");
    type_into(session, program, kPairDialog, kCode2, "5 1 2");
    ASSERT_TRUE(session.click_control(program, kPairDialog, kFutures2));
    type_into(session, program, kPairDialog, kMonth2, "2 5 slash 1 2");
    type_into(session, program, kPairDialog, kRatio1, "2");
    type_into(session, program, kPairDialog, kRatio2, "3");
    ASSERT_TRUE(session.click_button(program, kPairDialog, "OK"));
    ASSERT_TRUE(program.wait_until_gone(kPairDialog));
    ASSERT_EQ(testing_support::wait_for_tabs(program, kMain, 1).size(), 1u);

    // The chart window's view menu opens the dialog with the chart's ratios.
    auto open_ratios = [&] {
        choose_from_menu(session, program, "v", kTradeRatios);
        return program.wait_for_window(kRatioDialog).has_value();
    };
    ASSERT_TRUE(open_ratios());
    std::string shown = program.text(kRatioDialog);
    EXPECT_NE(shown.find("\n2\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\n3\n"), std::string::npos) << shown;
    testing_support::expect_texts_fit(program, kRatioDialog);
    type_into(session, program, kRatioDialog, kTradeRatio1, "4");
    type_into(session, program, kRatioDialog, kTradeRatio2, "5");
    ASSERT_TRUE(session.click_button(program, kRatioDialog, "OK"));
    ASSERT_TRUE(program.wait_until_gone(kRatioDialog));

    ASSERT_TRUE(open_ratios());
    shown = program.text(kRatioDialog);
    EXPECT_NE(shown.find("\n4\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\n5\n"), std::string::npos) << shown;
    ASSERT_TRUE(session.click_button(program, kRatioDialog, "キャンセル"));
    ASSERT_TRUE(program.wait_until_gone(kRatioDialog));

    exit_through_menu(session, program);
    no_faults(session);
}

} // namespace
