// morvids' first start over the demo database a newcomer gets: its default favourite "1001" is
// the demo's index, whose chart opens with the method's line in its states' colours and the
// signal list the method document computes; a favourite without stock prices (the demo's bond
// futures) says why nothing opens instead of opening an empty window; many windows in a narrowed
// frame draw their tabs without a toolkit complaint. Any wx assertion or GTK critical fails a test.
#include "morvids_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace morvids_window;

class MorvidsOnTheDemo : public MorvidsAsAUser {
protected:
    void SetUp() override {
        MorvidsAsAUser::SetUp();
        // A newcomer: no favourites stored, so the default "1001".
        platform::settings::delete_tree(platform::Hive::User, PROFILE_KEY);
    }
};

// Per column of a picture, whether it holds a pixel near a colour (0xRRGGBB) between its top
// rows (menus, tool bar, tabs) and its bottom rows (date labels, status bar).
std::vector<bool> ColumnsWith(const testing_support::Image& image, unsigned rgb) {
    std::vector<bool> columns(static_cast<std::size_t>(image.width));
    for (int x = 0; x < image.width; ++x)
        for (int y = 110; y < image.height - 40 && !columns[x]; ++y) {
            const unsigned char* p = &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
            columns[x] = std::abs(p[0] - static_cast<int>(rgb >> 16)) < 60 &&
                         std::abs(p[1] - static_cast<int>((rgb >> 8) & 0xFF)) < 60 &&
                         std::abs(p[2] - static_cast<int>(rgb & 0xFF)) < 60;
        }
    return columns;
}

TEST_F(MorvidsOnTheDemo, AFirstStartOpensTheDefaultFavouritesChartWithItsSignals) {
    WindowSession session;
    auto [morvids, chart] = StartShown(session, MAIN + " - 1001");
    ASSERT_TRUE(chart);
    // The close line drawn in the pens of the method's states: red while it holds the buying side,
    // black while it holds the selling side (the value labels beside the plot are black too, so
    // black counts only between the first and the last red column). The standard step turns the
    // index's moves into both sides within the chart's three months.
    int red = 0, black = 0;
    EXPECT_TRUE(eventually([&] {
        const testing_support::Image image = session.capture(chart->rect);
        const std::vector<bool> reds = ColumnsWith(image, 0xFF0000), blacks = ColumnsWith(image, 0x000000);
        const auto first = std::find(reds.begin(), reds.end(), true) - reds.begin();
        const auto last = reds.rend() - std::find(reds.rbegin(), reds.rend(), true);
        red = static_cast<int>(std::count(reds.begin(), reds.end(), true));
        black = first < last ? static_cast<int>(std::count(blacks.begin() + first, blacks.begin() + last, true)) : 0;
        return red >= 40 && black >= 40;
    })) << red
        << " red and " << black << " black columns";
    // Its signal list: the first day of the chart's three months, then the days of the method's
    // signals, as the method document computes them without a window.
    ChooseByLabel(session, morvids, "w", "法示");
    ASSERT_TRUE(eventually([&] {
        auto shown = MainWindow(morvids);
        return shown && shown->title.find("法示一覧") != std::string::npos;
    }));
    const std::string saved = std::string(std::getenv("CORVANE_SETTINGS_DIR")) + "/report.txt";
    const std::vector<std::string> lines = SavedLines(session, morvids, saved);
    EXPECT_GE(lines.size(), 3u);
    EXPECT_EQ(lines, DriveLines("stock-report 1001 --days 70"));
    Exit(session, morvids);
}

TEST_F(MorvidsOnTheDemo, AFavouriteWithoutStockPricesSaysWhyNothingOpens) {
    platform::settings::set_string(platform::Hive::User, std::string(PROFILE_KEY) + "\\Favorites", "Codes", "581");
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvids = session.start("morvids");
    ASSERT_TRUE(morvids.wait_for_window(BOX, 60000)) << morvids.errors().substr(0, 3000);
    Answer(session, morvids, "銘柄[581]の株価がデータベースにありません。");
    // The main window stands alone once the answer and all it led to are handled, and a stock of
    // the demo opens from the open dialog.
    ASSERT_TRUE(morvids.wait_until_idle());
    EXPECT_EQ(MainWindow(morvids)->title, MAIN);
    ChooseByLabel(session, morvids, "f", "開く");
    ASSERT_TRUE(morvids.wait_for_window("開く"));
    testing_support::expect_texts_fit(morvids, "開く");
    session.press_keys("1 3 0 1");
    ASSERT_TRUE(session.click_button(morvids, "開く", "OK"));
    EXPECT_TRUE(MainWindow(morvids, MAIN + " - 1301")) << MainWindow(morvids)->title;
    ExpectMainTextsFit(morvids);
    Exit(session, morvids);
}

// Twenty-one windows, more tabs than the frame shows at once, each made and each switched to while
// the status bar takes its text: the notebook is never drawn before its tabs are laid out.
TEST_F(MorvidsOnTheDemo, ManyWindowsInANarrowingFrameDrawTheirTabsWithoutComplaint) {
    std::string favourites;
    for (int k = 0; k < 16; ++k)
        favourites += (k ? "," : "") + std::to_string(1301 + 27 * k);
    platform::settings::set_string(platform::Hive::User, std::string(PROFILE_KEY) + "\\Favorites", "Codes", favourites);
    WindowSession session;
    auto [morvids, main] = StartShown(session, MAIN + " - 1301");
    ASSERT_TRUE(main);
    for (int k = 1; k < 16; ++k) {
        ChooseFavourite(session, morvids, std::to_string(1301 + 27 * k));
        ASSERT_TRUE(MainWindow(morvids, MAIN + " - " + std::to_string(1301 + 27 * k))) << k;
        if (k % 3 == 0) ChooseByLabel(session, morvids, "w", "法示");
    }
    for (int width : {900, 640, 800}) {
        // The frame's title names the active window and follows it a moment after a switch.
        std::string title;
        ASSERT_TRUE(eventually([&] {
            const auto main = MainWindow(morvids);
            title = main ? main->title : "";
            return main && session.resize_window(main->title, width, 500);
        })) << width
            << " " << title;
        for (const char* keys : {"ctrl+Next", "ctrl+Next", "ctrl+Prior", "ctrl+Next"}) {
            auto now = MainWindow(morvids);
            ASSERT_TRUE(now);
            session.focus_at(now->rect.centre_x(), now->rect.centre_y());
            session.press_keys(keys);
            ASSERT_TRUE(morvids.wait_until_idle());
        }
    }
    const auto tabs = morvids.tabs(MainWindow(morvids)->title);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->size(), 21u);
    EXPECT_EQ(morvids.errors().find("Gtk-WARNING"), std::string::npos) << morvids.errors().substr(0, 3000);
    Exit(session, morvids);
}

} // namespace
