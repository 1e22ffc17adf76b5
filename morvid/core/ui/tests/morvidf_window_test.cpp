// morvidf driven as a user drives it on a screen of the test's own: start-up with its splash,
// the first favourite's chart drawn and its signal list, one copy per user (also when the launcher starts it), the
// action bar, the favourites menu, the display period, help, and what closing leaves in the profile. Any wx assertion
// fails the test.
#include "../../../../launcher/tests/cormenu_buttons.h"

#include <platform/paths.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>
#include <testing/window_session.h>

#include "morvid_window_user.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

using namespace morvid_window;

const std::string MAIN = "Morvid商品版";
const std::string BOX = "MorvidFutures";
const std::string HELP_GAP = "ヘルプの不備";
const std::string PERIOD = "表示期間設定";
const std::string INSTANCE = "_FM_morvidf";
const char* PROFILE_KEY = "Software\\Corvane\\MorvidFutures";
// The title of the method chart of 581 in mode 0.
const std::string CHART_581 = MAIN + " - 581  581 futures";
const std::string CHART_101 = MAIN + " - 101  甲先物";
constexpr int ACTION_BAR = 59616;

std::string Bin() {
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    return bin ? bin : ".";
}

int Stored(const std::string& section, const std::string& value) {
    auto number =
        platform::settings::get_number(platform::Hive::User, std::string(PROFILE_KEY) + "\\" + section, value);
    return number ? static_cast<int>(*number) : INT_MIN;
}

void Store(const std::string& section, const std::string& value, int number) {
    platform::settings::set_number(platform::Hive::User, std::string(PROFILE_KEY) + "\\" + section, value,
                                   static_cast<std::uint32_t>(number));
}

using testing_support::item_reading;
using testing_support::labels_of;

// Whether a pixel is the pure red of the method line's state and of its report's lines.
bool Red(const unsigned char* pixel) {
    return pixel[0] > 200 && pixel[1] < 60 && pixel[2] < 60;
}

bool Ink(const unsigned char* pixel) {
    return Red(pixel) || (pixel[0] < 90 && pixel[1] < 90 && pixel[2] < 90);
}

// What was drawn in a part of a capture (x0 <= x < x1, y0 <= y < y1): the red pixels, the
// columns and the rows holding them, and the bands of rows holding any ink (lines of text).
struct Drawn {
    int red = 0;
    int red_columns = 0;
    int red_top = INT_MAX, red_bottom = -1;
    int ink_bands = 0;
};

Drawn Look(const testing_support::Image& image, int x0, int y0, int x1, int y1) {
    Drawn drawn;
    std::vector<bool> red_column(static_cast<std::size_t>(image.width), false);
    bool in_band = false;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
        bool ink = false;
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            const unsigned char* pixel = &image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)];
            ink = ink || Ink(pixel);
            if (!Red(pixel)) continue;
            ++drawn.red;
            red_column[static_cast<std::size_t>(x)] = true;
            drawn.red_top = std::min(drawn.red_top, y);
            drawn.red_bottom = std::max(drawn.red_bottom, y);
        }
        if (ink && !in_band) ++drawn.ink_bands;
        in_band = ink;
    }
    for (bool column : red_column)
        drawn.red_columns += column;
    return drawn;
}

// The rows (top, bottom) of the lines of text in a part of a capture: the bands of rows with ink.
std::vector<std::pair<int, int>> TextLines(const testing_support::Image& image, int x0, int y0, int x1, int y1) {
    std::vector<std::pair<int, int>> lines;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
        bool ink = false;
        for (int x = std::max(0, x0); x < std::min(image.width, x1) && !ink; ++x)
            ink = Ink(&image.rgb[3 * (static_cast<std::size_t>(y) * image.width + x)]);
        if (!ink) continue;
        if (!lines.empty() && lines.back().second == y - 1)
            lines.back().second = y;
        else
            lines.emplace_back(y, y);
    }
    return lines;
}

class MorvidfAsAUser : public MorvidUser<MAIN> {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, PROFILE_KEY);
        // The settings folder holds only the trading parameters of 581 and 101.
        settings_ = std::getenv("CORVANE_SETTINGS_DIR");
        std::ofstream(settings_ + "/futures.ini", std::ios::binary)
            << "[Params]\r\n101=1,1000,0,32767,1,0,15\r\n581=1,1000,0,32767,1,0,15\r\n";
    }

    // Started, its splash gone and its main window shown (titled after the prefix). The splash
    // comes with the main window: the start has to be that far before its going means anything.
    static std::optional<WindowState> Ready(WindowProgram& program, const std::string& prefix = MAIN) {
        if (!MainWindow(program, prefix) || !program.wait_until_idle() || !program.wait_until_gone(SPLASH))
            return std::nullopt;
        return MainWindow(program, prefix);
    }
    // morvidf started on the session, once Ready.
    static testing_support::ShownProgram StartShown(WindowSession& session, const std::string& prefix = MAIN,
                                                    const std::vector<std::string>& args = {}) {
        return testing_support::start_shown(
            session, "morvidf", [&prefix](WindowProgram& program) { return Ready(program, prefix); }, args);
    }

    std::string settings_;
};

TEST_F(MorvidfAsAUser, AFreshStartShowsTheSplashThenTheFirstFavouritesChart) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvidf = session.start("morvidf");
    // A loaded machine may take long to show the first window; the splash stays its 3000 ms from then.
    auto splash = morvidf.wait_for_window(SPLASH, 60000);
    ASSERT_TRUE(splash) << morvidf.errors().substr(0, 3000);
    const auto seen = std::chrono::steady_clock::now();
    // Its picture at its size on the screen: the warm gradient over most of its area.
    EXPECT_EQ(splash->rect.width, 400);
    EXPECT_EQ(splash->rect.height, 240);
    EXPECT_TRUE(SplashShown(session, splash->rect));
    ASSERT_TRUE(morvidf.wait_until_gone(SPLASH));
    // At least its 3000 ms, counted from its start a little before it was seen.
    EXPECT_GE(std::chrono::steady_clock::now() - seen, std::chrono::milliseconds(2000));
    auto main = MainWindow(morvidf, CHART_581);
    ASSERT_TRUE(main) << morvidf.errors().substr(0, 3000);
    Exit(session, morvidf);
    for (const char* value : {"X", "Y", "Width", "Height"})
        EXPECT_NE(Stored("WindowInfo-Summary", value), INT_MIN) << value;
    EXPECT_EQ(Stored("WindowInfo-Summary", "Width"), main->rect.width);
    EXPECT_EQ(Stored("WindowInfo-Summary", "Maximized"), 5);
    EXPECT_EQ(Stored("WindowInfo-Summary", "ChildMaximized"), 5);
    EXPECT_EQ(Stored("WindowInfo-Summary", "ActionBar"), 1);
}

TEST_F(MorvidfAsAUser, TheFirstChartIsDrawnAndItsReportListsItsSignals) {
    WindowSession session;
    auto [morvidf, main] = StartShown(session, CHART_581);
    ASSERT_TRUE(main);
    // Below the tool bar and the window's tab, above the status bar.
    const int top = 110, bottom = main->rect.height - 40;
    // The method line of 581 runs in its states' colours over three months of prices, well
    // over a hundred pixels high.
    Drawn chart;
    EXPECT_TRUE(eventually([&] {
        chart = Look(session.capture(main->rect), 0, top, main->rect.width, bottom);
        return chart.red_columns >= 40;
    })) << chart.red
        << " red pixels in " << chart.red_columns << " columns";
    EXPECT_GE(chart.red_bottom - chart.red_top, 150);
    // The point under the cursor is read out in the status bar.
    EXPECT_GE(Look(session.capture(main->rect), 0, main->rect.height - 24, 300, main->rect.height).ink_bands, 1);
    ExpectMainTextsFit(morvidf);

    // The chart's signal list: a line a signal, the buying ones in red.
    ChooseByLabel(session, morvidf, "w", "法示");
    std::optional<WindowState> report;
    ASSERT_TRUE(eventually([&] {
        report = MainWindow(morvidf);
        return report && report->title.find("法示一覧") != std::string::npos;
    })) << (report ? report->title : "");
    Drawn lines;
    EXPECT_TRUE(eventually([&] {
        lines = Look(session.capture(report->rect), 0, top, 200, bottom);
        return lines.ink_bands >= 20 && lines.red > 0;
    })) << lines.ink_bands
        << " lines, " << lines.red << " red pixels";
    ExpectMainTextsFit(morvidf);
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, WithoutAutoOpenTheMainWindowStandsAloneAndMatchesItsReference) {
    Store("General", "AutoOpen", 0);
    WindowSession session;
    // A file named on the command line is not opened either: the program reads no argument.
    std::ofstream("a.txt") << "581\n";
    auto [morvidf, main] = StartShown(session, MAIN, {"a.txt"});
    ASSERT_TRUE(main);
    EXPECT_EQ(main->title, MAIN);
    ASSERT_TRUE(morvidf.wait_until_idle());
    const std::string reference =
        std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/morvid/core/ui/tests/references/morvidf_main.png";
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(main->rect), reference), "");
    ExpectMainTextsFit(morvidf);

    // The menus of the main window.
    struct Menu {
        std::string key;
        std::vector<std::string> items;
    } menus[] = {
        {"f", {"開く", "プリンタの設定", "アプリケーションの終了"}},
        {"v", {"ツール バー", "ステータス バー", "アクションバー", "フォント"}},
        {"t", {"バッチ処理", "銘柄のプロパティ", "オプション", "チャート表示・印刷設定"}},
        {"a", {"お気に入り銘柄の設定", "581  581 futures 標準モード"}}, // the fresh profile's one favourite
        {"b", {"全銘柄日足", "お気に入り銘柄日足"}},
        {"w", {"すべて閉じる"}},
        {"h", {"トピックの検索", "建玉法の解説", "バージョン情報"}},
    };
    for (const Menu& menu : menus) {
        EXPECT_EQ(labels_of(OpenMenu(session, morvidf, menu.key)), menu.items) << menu.key;
        session.press_keys("Escape");
        ASSERT_TRUE(morvidf.wait_until_idle());
    }
    Exit(session, morvidf);
    EXPECT_EQ(Stored("WindowInfo-Summary", "Maximized"), 5);
}

TEST_F(MorvidfAsAUser, TheActionBarRunsItsCommandsAndCanBeHidden) {
    Store("General", "AutoOpen", 0);
    WindowSession session;
    auto [morvidf, main] = StartShown(session);
    ASSERT_TRUE(main);
    auto bar = morvidf.control(MAIN, ACTION_BAR);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->shown);
    EXPECT_EQ(bar->label, "実行する機能をここから選べます。");
    // At least its 200 pixels, wide enough for its whole caption in the face shown.
    EXPECT_GE(bar->rect.width, 200);

    // "バッチ処理" opens the batch dialog; the bar goes back to its first item. The bar is a
    // drop-down list whose text is its chosen item: clicked by its id.
    ASSERT_TRUE(session.click_control(morvidf, MAIN, ACTION_BAR));
    ASSERT_TRUE(morvidf.wait_until_idle());
    session.press_keys("Down Down Down Down Return");
    ASSERT_TRUE(morvidf.wait_for_window("バッチ処理")) << morvidf.errors().substr(0, 3000);
    EXPECT_EQ(morvidf.control(MAIN, ACTION_BAR)->label, "実行する機能をここから選べます。");
    testing_support::expect_texts_fit(morvidf, "バッチ処理");
    testing_support::expect_texts_fit(morvidf, MAIN);
    ASSERT_TRUE(session.click_button(morvidf, "バッチ処理", "キャンセル"));
    ASSERT_TRUE(morvidf.wait_until_gone("バッチ処理"));

    // The first item does nothing: once the key and all it led to are handled, no window has come.
    ASSERT_TRUE(session.click_control(morvidf, MAIN, ACTION_BAR));
    ASSERT_TRUE(morvidf.wait_until_idle());
    session.press_keys("Return");
    ASSERT_TRUE(morvidf.wait_until_idle());
    EXPECT_EQ(morvidf.windows().size(), 1u);

    // 34103 hides and shows it; checked while shown.
    auto view = OpenMenu(session, morvidf, "v");
    const std::string ACTION_BAR_ITEM = "アクションバー";
    ASSERT_TRUE(item_reading(view, ACTION_BAR_ITEM));
    EXPECT_TRUE(item_reading(view, ACTION_BAR_ITEM)->checked && item_reading(view, ACTION_BAR_ITEM)->enabled);
    ASSERT_TRUE(session.choose_menu_item(morvidf, ACTION_BAR_ITEM));
    EXPECT_TRUE(eventually([&] { return !morvidf.control(MAIN, ACTION_BAR)->shown; }));
    view = OpenMenu(session, morvidf, "v");
    ASSERT_TRUE(item_reading(view, ACTION_BAR_ITEM));
    EXPECT_FALSE(item_reading(view, ACTION_BAR_ITEM)->checked);
    session.press_keys("Escape");
    Exit(session, morvidf);
    EXPECT_EQ(Stored("WindowInfo-Summary", "ActionBar"), 0);
}

TEST_F(MorvidfAsAUser, TheSplashStaysOverEveryWindowForItsWholeTime) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvidf = session.start("morvidf");
    // Looked at every 50 ms or so while the main window and the first favourite's chart come up.
    const SplashWatch watch = WatchSplash(session, morvidf);
    EXPECT_GE(watch.looks, 10);
    EXPECT_EQ(watch.on_top, watch.looks);
    // At least its 3000 ms, counted from its start a little before its picture was seen.
    EXPECT_GE(watch.seen, std::chrono::milliseconds(2000));
    ASSERT_TRUE(MainWindow(morvidf, CHART_581)) << morvidf.errors().substr(0, 3000);
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, ASecondStartBringsTheFirstForwardAndEnds) {
    Store("General", "AutoOpen", 0);
    WindowSession session;
    auto [first, main] = StartShown(session);
    ASSERT_TRUE(main);
    ASSERT_TRUE(first.iconize(MAIN, true));

    // No splash: with a splash of a minute the second start still ends long before it.
    ::setenv("CORVANE_TEST_SPLASH_MS", "60000", 1);
    const auto started = std::chrono::steady_clock::now();
    WindowProgram& second = session.start("morvidf");
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(50));
    ::unsetenv("CORVANE_TEST_SPLASH_MS");
    EXPECT_TRUE(first.wait_for_window(MAIN));
    // Restored: closing it now stores a normal window, not an iconised one.
    Exit(session, first);
    EXPECT_EQ(Stored("WindowInfo-Summary", "Maximized"), 5);

    // A copy killed outright blocks no later start.
    WindowProgram& third = session.start("morvidf");
    ASSERT_TRUE(Ready(third));
    ::kill(third.pid(), SIGKILL);
    third.wait_exit();
    WindowProgram& fourth = session.start("morvidf");
    ASSERT_TRUE(Ready(fourth)) << fourth.errors().substr(0, 3000);
    Exit(session, fourth);
}

TEST_F(MorvidfAsAUser, ClosingAnIconisedWindowStoresItMinimized) {
    Store("General", "AutoOpen", 0);
    WindowSession session;
    auto [morvidf, main] = StartShown(session);
    ASSERT_TRUE(main);
    ASSERT_TRUE(morvidf.iconize(MAIN, true));
    Exit(session, morvidf);
    EXPECT_EQ(Stored("WindowInfo-Summary", "Maximized"), 2);
}

TEST_F(MorvidfAsAUser, TheLaunchersButtonStartsItAndThenRaisesIt) {
    Store("General", "AutoOpen", 0);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& menu = session.start("CorMenu");
    const std::string launcher = "Corvane ﾒﾆｭｰ";
    auto launcher_window = eventually([&] { return !menu.windows().empty(); });
    ASSERT_TRUE(launcher_window);
    const std::string launcher_title = menu.windows().front().title;
    ASSERT_TRUE(session.click_button(menu, launcher_title, cormenu_test::kProgramButtons[2]));
    std::optional<platform::LinkPeer> morvidf;
    ASSERT_TRUE(eventually([&] { return (morvidf = platform::find_program_by_name(INSTANCE)).has_value(); }));
    // Its window, through the probe of the program the launcher started.
    auto probe = [&](const std::string& request) {
        return testing_support::ask_window_probe(morvidf->pid, request).value_or("");
    };
    ASSERT_TRUE(eventually([&] { return probe("windows").find(MAIN + "\t") != std::string::npos; }));
    ASSERT_TRUE(eventually([&] { return probe("windows").find(SPLASH) == std::string::npos; }));
    ASSERT_EQ(probe("iconize\t1\t" + MAIN), "1\n");

    // Pressed again: the running copy comes forward, no other starts.
    ASSERT_TRUE(session.click_button(menu, launcher_title, cormenu_test::kProgramButtons[2]));
    ASSERT_TRUE(menu.wait_until_idle());
    ASSERT_TRUE(testing_support::wait_until_idle(morvidf->pid));
    int copies = 0;
    for (const auto& peer : platform::list_programs())
        copies += peer.name == INSTANCE ? 1 : 0;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(platform::find_program_by_name(INSTANCE)->pid, morvidf->pid);
    ASSERT_TRUE(platform::ask_to_quit(*morvidf));
    ASSERT_TRUE(eventually([&] { return !platform::find_program_by_name(INSTANCE); }));
    EXPECT_EQ(Stored("WindowInfo-Summary", "Maximized"), 5);
}

TEST_F(MorvidfAsAUser, TheFavouritesMenuOpensEachFavourite) {
    // 581, 101 and 635 (which has no trading parameters).
    platform::settings::set_binary(platform::Hive::User, std::string(PROFILE_KEY) + "\\Favorites", "Codes",
                                   {0x45, 0x02, 0x65, 0x00, 0x7B, 0x02});
    WindowSession session;
    auto [morvidf, main] = StartShown(session, CHART_581);
    ASSERT_TRUE(main);
    auto favourites = OpenMenu(session, morvidf, "a");
    ASSERT_EQ(labels_of(favourites),
              (std::vector<std::string>{"お気に入り銘柄の設定", "581  581 futures 標準モード", "101  甲先物 標準モード",
                                        "635  635 futures 標準モード"}));
    ASSERT_TRUE(session.choose_menu_item(morvidf, "101  甲先物 標準モード"));
    ASSERT_TRUE(MainWindow(morvidf, CHART_101));
    ExpectMainTextsFit(morvidf);

    // 635 cannot open: its document says why, and no window of its own is left.
    favourites = OpenMenu(session, morvidf, "a");
    ASSERT_TRUE(session.choose_menu_item(morvidf, "635  635 futures 標準モード"));
    Answer(session, morvidf, BOX, "銘柄のプロパティを読み込めませんでした。");
    EXPECT_TRUE(testing_support::shows_no_window_once_idle(morvidf, BOX));
    EXPECT_TRUE(MainWindow(morvidf, CHART_101));
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, ThePeriodOfAChartIsChosenFromItsMenus) {
    WindowSession session;
    auto [morvidf, main] = StartShown(session, CHART_581);
    ASSERT_TRUE(main);
    struct Case {
        const char* period;
        int choice;
    } cases[] = {{"６ヶ月表示", 1024}, {"１年表示", 1021}, {"３ヶ月表示", 1020}, {"全体表示", 1022}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        ChooseByLabel(session, morvidf, "v", c.period);
        ASSERT_TRUE(morvidf.wait_until_idle());
        ChooseByLabel(session, morvidf, "v", "任意指定");
        ASSERT_TRUE(morvidf.wait_for_window(PERIOD));
        EXPECT_EQ(morvidf.control(PERIOD, c.choice)->value, "1");
        EXPECT_EQ(morvidf.control(PERIOD, 1023)->enabled, c.choice == 1022);
        testing_support::expect_texts_fit(morvidf, PERIOD);
        ASSERT_TRUE(session.click_button(morvidf, PERIOD, "キャンセル"));
        ASSERT_TRUE(morvidf.wait_until_gone(PERIOD));
    }

    // A date that is none is refused and the dialog stays; a good range is taken.
    ChooseByLabel(session, morvidf, "v", "任意指定");
    ASSERT_TRUE(morvidf.wait_for_window(PERIOD));
    // The from date: a field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(morvidf, PERIOD, 1023));
    session.press_keys("ctrl+a 0 5 slash 1 3 slash 4 0");
    ASSERT_TRUE(session.click_button(morvidf, PERIOD, "OK"));
    Answer(session, morvidf, BOX, "日付の指定が誤っています。");
    ASSERT_TRUE(morvidf.wait_for_window(PERIOD));
    ASSERT_TRUE(session.click_control(morvidf, PERIOD, 1023));
    session.press_keys("ctrl+a 0 5 slash 0 1 slash 0 4");
    ASSERT_TRUE(session.click_button(morvidf, PERIOD, "OK"));
    ASSERT_TRUE(morvidf.wait_until_gone(PERIOD));
    ChooseByLabel(session, morvidf, "v", "任意指定");
    ASSERT_TRUE(morvidf.wait_for_window(PERIOD));
    EXPECT_EQ(morvidf.control(PERIOD, 1022)->value, "1");
    EXPECT_NE(morvidf.text(PERIOD).find("05/01/04"), std::string::npos) << morvidf.text(PERIOD);
    ASSERT_TRUE(session.click_button(morvidf, PERIOD, "キャンセル"));
    ASSERT_TRUE(morvidf.wait_until_gone(PERIOD));
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, APeriodChosenOnTheChartReachesItsOpenSignalList) {
    WindowSession session;
    auto [morvidf, main] = StartShown(session, CHART_581);
    ASSERT_TRUE(main);
    const auto active_title = [&] {
        auto active = MainWindow(morvidf);
        return active ? active->title : std::string();
    };
    const auto report_shown = [&] { return active_title().find("法示一覧") != std::string::npos; };
    const std::string saved = std::string(std::getenv("CORVANE_SETTINGS_DIR")) + "/report.txt";
    // The status bar reads out the chart's cursor: a day's line.
    const auto status = [&] {
        const std::string texts = morvidf.text(active_title());
        for (std::size_t start = 0; start < texts.size();) {
            const std::size_t end = std::min(texts.find('\n', start), texts.size());
            const std::string line = texts.substr(start, end - start);
            if (line == "レディ" || (line.size() > 8 && line[2] == '/' && line[5] == '/')) return line;
            start = end + 1;
        }
        return std::string();
    };
    std::string cursor;
    ASSERT_TRUE(eventually([&] { return (cursor = status()).rfind("05/", 0) == 0; })) << cursor;
    // The list opens over the chart's three months; the status bar has no line of it yet.
    ChooseByLabel(session, morvidf, "w", "法示");
    ASSERT_TRUE(eventually(report_shown)) << active_title();
    EXPECT_TRUE(eventually([&] { return status() == "レディ"; })) << status();
    const std::vector<std::string> three_months = DriveLines("report 581 --days 70");
    const std::vector<std::string> one_year = DriveLines("report 581 --days 256");
    ASSERT_FALSE(three_months.empty());
    ASSERT_NE(three_months, one_year);
    EXPECT_EQ(SavedLines(session, morvidf, saved), three_months);

    // Back on the chart, a year from its view menu; the open list follows.
    ChooseByLabel(session, morvidf, "w", "Morvid");
    ASSERT_TRUE(eventually([&] { return active_title().rfind(CHART_581, 0) == 0 && !report_shown(); }))
        << active_title();
    // The chart's own line is back in the status bar.
    EXPECT_TRUE(eventually([&] { return status() == cursor; })) << status();
    ChooseByLabel(session, morvidf, "v", "１年表示");
    session.press_keys("ctrl+Next");
    ASSERT_TRUE(eventually(report_shown)) << active_title();
    EXPECT_EQ(SavedLines(session, morvidf, saved), one_year);
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, EveryPeriodOfTheViewMenuReachesTheOpenSignalListWithItsDays) {
    WindowSession session;
    auto [morvidf, main] = StartShown(session, CHART_581);
    ASSERT_TRUE(main);
    EXPECT_EQ(MenuLabels(session, morvidf, "v", 2),
              (std::vector<std::string>{"３ヶ月表示", "６ヶ月表示", "１年表示", "全体表示", "任意指定"}));
    const auto active_title = [&] {
        auto active = MainWindow(morvidf);
        return active ? active->title : std::string();
    };
    const auto report_shown = [&] { return active_title().find("法示一覧") != std::string::npos; };
    const auto chart_shown = [&] { return active_title().rfind(CHART_581, 0) == 0 && !report_shown(); };
    const std::string saved = std::string(std::getenv("CORVANE_SETTINGS_DIR")) + "/report.txt";
    ChooseByLabel(session, morvidf, "w", "法示");
    ASSERT_TRUE(eventually(report_shown)) << active_title();
    struct Case {
        std::string label;
        int days;
        const char* dialog_choice; // the range dialog's button, for "任意指定"
    } cases[] = {{"６ヶ月表示", 128, nullptr},
                 {"１年表示", 256, nullptr},
                 {"３ヶ月表示", 70, nullptr},
                 {"全体表示", 0, nullptr},
                 {"任意指定", 128, "6ヶ月"}};
    for (const Case& c : cases) {
        ChooseByLabel(session, morvidf, "w", "Morvid");
        ASSERT_TRUE(eventually(chart_shown)) << active_title();
        ChooseByLabel(session, morvidf, "v", c.label);
        if (c.dialog_choice) {
            ASSERT_TRUE(morvidf.wait_for_window(PERIOD)) << c.label;
            ASSERT_TRUE(session.click_button(morvidf, PERIOD, c.dialog_choice));
            ASSERT_TRUE(session.click_button(morvidf, PERIOD, "OK"));
            ASSERT_TRUE(morvidf.wait_until_gone(PERIOD));
        }
        session.press_keys("ctrl+Next");
        ASSERT_TRUE(eventually(report_shown)) << active_title();
        EXPECT_EQ(SavedLines(session, morvidf, saved), DriveLines("report 581 --days " + std::to_string(c.days)))
            << c.label;
    }
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, MissingHelpBooksAreReported) {
    Store("General", "AutoOpen", 0);
    WindowSession session;
    auto [morvidf, main] = StartShown(session);
    ASSERT_TRUE(main);
    struct Case {
        const char* item;
        std::string text;
    } cases[] = {
        {"トピックの検索", platform::paths::join(Bin(), "morvidf.htb") + ": 11, 0x0"},
        {"建玉法の解説", platform::paths::join(Bin(), "morvida.htb") + ": 3, 0x0"},
    };
    for (const Case& c : cases) {
        ChooseByLabel(session, morvidf, "h", c.item);
        ASSERT_TRUE(morvidf.wait_for_window(HELP_GAP)) << c.item;
        const std::string text = morvidf.text(HELP_GAP);
        EXPECT_NE(text.find("その項目にはヘルプがありません。"), std::string::npos) << text;
        EXPECT_NE(text.find(platform::text::utf8_to_cp932(c.text)), std::string::npos) << text;
        testing_support::expect_texts_fit(morvidf, HELP_GAP);
        ASSERT_TRUE(session.click_button(morvidf, HELP_GAP, "OK"));
        ASSERT_TRUE(morvidf.wait_until_gone(HELP_GAP));
    }
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, TheOpenDialogOpensACodeAndAFailedOpenLeavesTheOtherWindowsAsTheyWere) {
    WindowSession session;
    auto [morvidf, main] = StartShown(session, CHART_581);
    ASSERT_TRUE(main);
    const std::string OPEN = "開く";
    // 635 has no trading parameters: its document says so and goes, while 581's window keeps
    // its menus (a failed open once attached its menu bar a second time).
    ChooseByLabel(session, morvidf, "f", "開く");
    ASSERT_TRUE(morvidf.wait_for_window(OPEN));
    session.press_keys("6 3 5");
    ASSERT_TRUE(eventually([&] { return morvidf.text(OPEN).find("635 futures") != std::string::npos; }))
        << morvidf.text(OPEN);
    testing_support::expect_texts_fit(morvidf, OPEN);
    ASSERT_TRUE(session.click_button(morvidf, OPEN, "OK"));
    Answer(session, morvidf, BOX, "銘柄のプロパティを読み込めませんでした。");
    ASSERT_TRUE(MainWindow(morvidf, CHART_581));
    // The daily list of all codes asks its date; cancelled, it opens nothing.
    ChooseByLabel(session, morvidf, "b", "全銘柄日足");
    ASSERT_TRUE(morvidf.wait_for_window("場帳－全銘柄日足"));
    EXPECT_NE(morvidf.text("場帳－全銘柄日足").find("2005"), std::string::npos);
    testing_support::expect_texts_fit(morvidf, "場帳－全銘柄日足");
    ASSERT_TRUE(session.click_button(morvidf, "場帳－全銘柄日足", "キャンセル"));
    ASSERT_TRUE(morvidf.wait_until_gone("場帳－全銘柄日足"));
    ASSERT_TRUE(MainWindow(morvidf, CHART_581));
    // A code the table does not hold is refused in the dialog, which stays.
    ChooseByLabel(session, morvidf, "f", "開く");
    ASSERT_TRUE(morvidf.wait_for_window(OPEN));
    session.press_keys("9 9 9");
    ASSERT_TRUE(session.click_button(morvidf, OPEN, "OK"));
    Answer(session, morvidf, BOX, "銘柄コードが不正です。");
    ASSERT_TRUE(morvidf.wait_for_window(OPEN));
    // The code field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(morvidf, OPEN, 1037));
    session.press_keys("ctrl+a 1 0 1");
    ASSERT_TRUE(eventually([&] { return morvidf.text(OPEN).find("甲先物") != std::string::npos; }))
        << morvidf.text(OPEN);
    ASSERT_TRUE(session.click_button(morvidf, OPEN, "OK"));
    ASSERT_TRUE(MainWindow(morvidf, CHART_101)) << morvidf.errors().substr(0, 3000);
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, TheCodeSettingsRefuseAZeroMultiplierAndStayOpen) {
    Store("General", "AutoOpen", 0);
    WindowSession session;
    auto [morvidf, main] = StartShown(session);
    ASSERT_TRUE(main);
    const std::string SETTINGS = "銘柄のプロパティ";
    ChooseByLabel(session, morvidf, "t", "銘柄のプロパティ");
    auto dialog = morvidf.wait_for_window(SETTINGS);
    ASSERT_TRUE(dialog);
    // The list of codes, the step, trading, month and mode groups, as the user first sees them.
    ASSERT_TRUE(eventually([&] { return morvidf.text(SETTINGS).find("32767") != std::string::npos; }));
    const std::string reference =
        std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/morvid/core/ui/tests/references/code_settings.png";
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(dialog->rect), reference), "");
    EXPECT_NE(morvidf.text(SETTINGS).find("32767"), std::string::npos) << morvidf.text(SETTINGS);
    testing_support::expect_texts_fit(morvidf, SETTINGS);
    const auto buttons = morvidf.button_texts(SETTINGS);
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), "同じウィンドウに表示"), 0);
    // The multiplier field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(morvidf, SETTINGS, 1102));
    session.press_keys("ctrl+a 0");
    ASSERT_TRUE(session.click_button(morvidf, SETTINGS, "OK"));
    Answer(session, morvidf, BOX, "項目[倍率]に入力できる数の範囲は 1～ 1000000です。");
    ASSERT_TRUE(morvidf.wait_for_window(SETTINGS));
    ASSERT_TRUE(session.click_button(morvidf, SETTINGS, "キャンセル"));
    ASSERT_TRUE(morvidf.wait_until_gone(SETTINGS));
    Exit(session, morvidf);
    std::ifstream ini(settings_ + "/futures.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(ini), {}),
              "[Params]\r\n101=1,1000,0,32767,1,0,15\r\n581=1,1000,0,32767,1,0,15\r\n");
}

// Every file of the settings folder with its bytes.
std::map<std::string, std::string> SettingsFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST_F(MorvidfAsAUser, EntriesThatCannotWorkAreRefusedInTheirDialogsWhichStayOpenAndStoreNothing) {
    Store("General", "AutoOpen", 0);
    WindowSession session;
    auto [morvidf, main] = StartShown(session);
    ASSERT_TRUE(main);
    const auto before = SettingsFiles(settings_);
    const std::string OPTIONS = "オプション設定", SETTINGS = "銘柄のプロパティ";
    const auto refuse = [&](const std::string& dialog, int field, const std::string& keys, const std::string& message) {
        // A field, clicked by its id for the keyboard.
        ASSERT_TRUE(session.click_control(morvidf, dialog, field)) << field;
        session.press_keys(keys);
        ASSERT_TRUE(session.click_button(morvidf, dialog, "OK"));
        Answer(session, morvidf, BOX, message);
        EXPECT_TRUE(morvidf.wait_for_window(dialog)) << message;
    };

    // The defaults page: an empty width.
    ChooseByLabel(session, morvidf, "t", "オプション");
    ASSERT_TRUE(morvidf.wait_for_window(OPTIONS));
    testing_support::expect_texts_fit(morvidf, OPTIONS);
    refuse(OPTIONS, 1016, "ctrl+a BackSpace", "項目[表示幅]には整数を入力してください。");
    // The width field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(morvidf, OPTIONS, 1016));
    session.press_keys("7 0");
    // The optimiser's page: an increment beyond its range, then one that is no number.
    ASSERT_TRUE(session.click_control(morvidf, OPTIONS, 1016));
    session.press_keys("ctrl+Next");
    ASSERT_TRUE(eventually([&] {
        auto increment = morvidf.control(OPTIONS, 1067);
        return increment && increment->shown;
    }));
    testing_support::expect_texts_fit(morvidf, OPTIONS);
    // The largest N below the smallest beeps and says so.
    refuse(OPTIONS, 1066, "ctrl+a 3 0", "項目[変動キザミ(最大)]が項目[変動キザミ(最小)]より小さくなっています。");
    ASSERT_TRUE(session.click_control(morvidf, OPTIONS, 1066));
    session.press_keys("ctrl+a 1 0 0 0 0");
    refuse(OPTIONS, 1067, "ctrl+a 7 0 0 0 0", "項目[変動キザミの増分]に入力できる数の範囲は 1～ 10000です。");
    refuse(OPTIONS, 1067, "ctrl+a x", "項目[変動キザミの増分]には整数を入力してください。");
    ASSERT_TRUE(session.click_button(morvidf, OPTIONS, "キャンセル"));
    ASSERT_TRUE(morvidf.wait_until_gone(OPTIONS));

    // A fixed step of -1, then one that is text.
    ChooseByLabel(session, morvidf, "t", "銘柄のプロパティ");
    ASSERT_TRUE(morvidf.wait_for_window(SETTINGS));
    ASSERT_TRUE(eventually([&] { return morvidf.text(SETTINGS).find("32767") != std::string::npos; }));
    ASSERT_TRUE(session.click_button(morvidf, SETTINGS, "固定"));
    for (const char* keys : {"ctrl+a minus 1", "ctrl+a a b c"})
        refuse(SETTINGS, 1018, keys, "項目[固定キザミ]に入力できる数の範囲は 0.0001～ 1000000です。");
    ASSERT_TRUE(session.click_button(morvidf, SETTINGS, "キャンセル"));
    ASSERT_TRUE(morvidf.wait_until_gone(SETTINGS));
    EXPECT_EQ(SettingsFiles(settings_), before);
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, TheBatchDialogRunsTheOptimiserWhichEscapeAborts) {
    Store("General", "AutoOpen", 0);
    // Every N from 50 to 10000 (9,951 runs a code): a run that outlasts the Escape however fast
    // the optimiser gets. Stored as the options page stores them: lowest and highest N, the
    // increment, the years and the tax method.
    const std::vector<std::uint8_t> every_n = {50, 0, 0, 0, 0x10, 0x27, 0, 0, 1, 0, 3, 0};
    ASSERT_TRUE(platform::settings::set_binary(platform::Hive::User, std::string(PROFILE_KEY) + "\\KizamiOptimize",
                                               "Options", every_n));
    WindowSession session;
    auto [morvidf, main] = StartShown(session);
    ASSERT_TRUE(main);
    const std::string BATCH = "バッチ処理", SUMMARY = "キザミ最適化", RUN = "全銘柄の最適キザミの計算";
    ChooseByLabel(session, morvidf, "t", BATCH);
    ASSERT_TRUE(morvidf.wait_for_window(BATCH));
    ASSERT_TRUE(session.click_button(morvidf, BATCH, "全銘柄の最適キザミを計算"));
    // The optimiser's settings are summarised first.
    ASSERT_TRUE(morvidf.wait_for_window(SUMMARY));
    EXPECT_NE(morvidf.text(SUMMARY).find("変動キザミ  50分の１～10000分の１　1毎"), std::string::npos)
        << morvidf.text(SUMMARY);
    EXPECT_NE(morvidf.text(SUMMARY).find("3年分"), std::string::npos);
    testing_support::expect_texts_fit(morvidf, SUMMARY);
    ASSERT_TRUE(session.click_button(morvidf, SUMMARY, "OK"));
    ASSERT_TRUE(morvidf.wait_for_window(BOX));
    testing_support::expect_texts_fit(morvidf, BOX);
    ASSERT_TRUE(session.click_button(morvidf, BOX, "はい"));
    // The progress dialog, titled as the batch, counts the items; Escape aborts it and the
    // window of the run closes.
    ASSERT_TRUE(morvidf.wait_for_window(RUN)) << morvidf.errors().substr(0, 3000);
    EXPECT_TRUE(eventually([&] { return morvidf.text(RUN).find("処理中") != std::string::npos; })) << morvidf.text(RUN);
    testing_support::expect_texts_fit(morvidf, RUN);
    session.press_keys("Escape");
    EXPECT_TRUE(morvidf.wait_until_gone(RUN));
    // The aborted run left no sheet and wrote no step.
    EXPECT_TRUE(eventually([&] { return MainWindow(morvidf)->title == MAIN; })) << MainWindow(morvidf)->title;
    EXPECT_FALSE(platform::settings::get_binary(platform::Hive::User, std::string(PROFILE_KEY) + "\\Kizami", "581"));
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, AChartsOtherStepOpensTheSingleCodeSettings) {
    WindowSession session;
    auto [morvidf, main] = StartShown(session, CHART_581);
    ASSERT_TRUE(main);
    const std::string OTHER_STEP = "別キザミで表示";
    session.right_click(main->rect.centre_x(), main->rect.centre_y());
    ChooseFromContextMenu(session, morvidf, OTHER_STEP);
    ASSERT_TRUE(morvidf.wait_for_window(OTHER_STEP)) << morvidf.errors().substr(0, 3000);
    // The code is fixed and named; OK opens another window.
    EXPECT_NE(morvidf.text(OTHER_STEP).find("581  581 futures"), std::string::npos) << morvidf.text(OTHER_STEP);
    const auto buttons = morvidf.button_texts(OTHER_STEP);
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), "別ウィンドウで開く"), 1);
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), "同じウィンドウに表示"), 1);
    EXPECT_FALSE(morvidf.control(OTHER_STEP, 1105)->enabled);
    testing_support::expect_texts_fit(morvidf, OTHER_STEP);
    ASSERT_TRUE(session.click_button(morvidf, OTHER_STEP, "キャンセル"));
    ASSERT_TRUE(morvidf.wait_until_gone(OTHER_STEP));
    Exit(session, morvidf);
}

// A context menu as shown: no separator at its top, its bottom, or twice in a row.
void ExpectTidySeparators(const std::vector<MenuItemState>& items) {
    ASSERT_FALSE(items.empty());
    EXPECT_FALSE(items.front().separator);
    EXPECT_FALSE(items.back().separator);
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_FALSE(items[i].separator && items[i - 1].separator) << i;
}

TEST_F(MorvidfAsAUser, TheChartsReportIsOpenedFromItsContextMenuAndFollowsTheChart) {
    WindowSession session;
    auto [morvidf, main] = StartShown(session, CHART_581);
    ASSERT_TRUE(main);
    const auto report_shown = [&] {
        auto active = MainWindow(morvidf);
        return active && active->title.find("法示一覧") != std::string::npos;
    };

    // The chart's menu: its report, other step and related windows, no list commands.
    session.right_click(main->rect.centre_x(), main->rect.centre_y());
    auto chart_menu = morvidf.wait_for_menu();
    ExpectTidySeparators(chart_menu);
    for (const char* absent : {"選択した銘柄のみ設定", "すべて設定", "テキストファイルへ出力", "コピー"})
        EXPECT_FALSE(item_reading(chart_menu, absent)) << platform::text::cp932_to_utf8(absent);
    ASSERT_TRUE(session.choose_menu_item(morvidf, "法示をテキスト表示"));
    ASSERT_TRUE(eventually(report_shown)) << MainWindow(morvidf)->title;

    // The report's menu, with no line selected: no copy, no report, no period, no Morvid.
    session.right_click(main->rect.centre_x(), main->rect.centre_y());
    auto report_menu = morvidf.wait_for_menu();
    ExpectTidySeparators(report_menu);
    for (const char* absent :
         {"コピー", "Morvid", "法示をテキスト表示", "選択した銘柄のみ設定", "すべて設定", "３ヶ月表示", "任意指定"})
        EXPECT_FALSE(item_reading(report_menu, absent)) << platform::text::cp932_to_utf8(absent);
    EXPECT_TRUE(item_reading(report_menu, "すべてコピー"));
    EXPECT_TRUE(item_reading(report_menu, "場帳"));
    session.press_keys("Escape");
    ASSERT_TRUE(morvidf.wait_until_idle());

    // The chart's tab brings it forward: while its report is open it offers no second one.
    session.click(main->rect.x + 100, main->rect.y + 90);
    ASSERT_TRUE(MainWindow(morvidf, CHART_581));
    auto window = OpenMenu(session, morvidf, "w");
    ASSERT_TRUE(item_reading(window, "法示"));
    EXPECT_FALSE(item_reading(window, "法示")->enabled);
    session.press_keys("Escape");
    ASSERT_TRUE(morvidf.wait_until_idle());

    // Closing the chart closes its report.
    session.press_keys("ctrl+w");
    EXPECT_TRUE(eventually([&] { return MainWindow(morvidf)->title == MAIN; })) << MainWindow(morvidf)->title;

    // Closing a report gives its chart the report command back.
    ChooseByLabel(session, morvidf, "a", "581  581 futures 標準モード");
    ASSERT_TRUE(MainWindow(morvidf, CHART_581));
    ChooseByLabel(session, morvidf, "w", "法示");
    ASSERT_TRUE(eventually(report_shown));
    session.press_keys("ctrl+w");
    ASSERT_TRUE(MainWindow(morvidf, CHART_581));
    window = OpenMenu(session, morvidf, "w");
    ASSERT_TRUE(item_reading(window, "法示"));
    EXPECT_TRUE(item_reading(window, "法示")->enabled);
    session.press_keys("Escape");
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, TheReportsWindowMenuBringsItsChartForward) {
    WindowSession session;
    auto [morvidf, main] = StartShown(session, CHART_581);
    ASSERT_TRUE(main);
    const auto active_title = [&] {
        auto active = MainWindow(morvidf);
        return active ? active->title : std::string();
    };
    session.right_click(main->rect.centre_x(), main->rect.centre_y());
    ChooseFromContextMenu(session, morvidf, "法示をテキスト表示");
    ASSERT_TRUE(eventually([&] { return active_title().find("法示一覧") != std::string::npos; })) << active_title();

    // The report's period follows its chart: the view menu lists the periods, none usable.
    auto view = OpenMenu(session, morvidf, "v");
    for (const char* period : {"３ヶ月表示", "６ヶ月表示", "１年表示", "全体表示", "任意指定"}) {
        ASSERT_TRUE(item_reading(view, period)) << platform::text::cp932_to_utf8(period);
        EXPECT_FALSE(item_reading(view, period)->enabled) << platform::text::cp932_to_utf8(period);
    }
    session.press_keys("Escape");
    ASSERT_TRUE(morvidf.wait_until_idle());

    // Its window menu: Morvid and the related windows, no second report.
    auto window = OpenMenu(session, morvidf, "w");
    for (const char* item : {"Morvid", "場帳", "ローソク足"}) {
        ASSERT_TRUE(item_reading(window, item)) << platform::text::cp932_to_utf8(item);
        EXPECT_TRUE(item_reading(window, item)->enabled) << platform::text::cp932_to_utf8(item);
    }
    ASSERT_TRUE(item_reading(window, "法示"));
    EXPECT_FALSE(item_reading(window, "法示")->enabled);
    // Morvid brings the chart forward; the report stays open behind it.
    ASSERT_TRUE(session.choose_menu_item(morvidf, "Morvid"));
    EXPECT_TRUE(eventually([&] {
        const std::string title = active_title();
        return title.rfind(CHART_581, 0) == 0 && title.find("法示一覧") == std::string::npos;
    })) << active_title();
    window = OpenMenu(session, morvidf, "w");
    ASSERT_TRUE(item_reading(window, "法示"));
    EXPECT_FALSE(item_reading(window, "法示")->enabled);
    session.press_keys("Escape");
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, TheChartsCandleCommandAsksTheContractMonthAtItsCursor) {
    WindowSession session;
    auto [morvidf, main] = StartShown(session, CHART_581);
    ASSERT_TRUE(main);
    const std::string MONTH = "限月の指定";
    session.right_click(main->rect.centre_x(), main->rect.centre_y());
    ChooseFromContextMenu(session, morvidf, "ローソク足");
    // The contract of the line under the cursor is offered; OK opens its candle chart.
    ASSERT_TRUE(morvidf.wait_for_window(MONTH))
        << morvidf.errors().substr(0, 3000)
        << testing_support::write_png("/tmp/candle.png", session.capture(main->rect)) << MainWindow(morvidf)->title;
    EXPECT_NE(morvidf.text(MONTH).find("限"), std::string::npos) << morvidf.text(MONTH);
    testing_support::expect_texts_fit(morvidf, MONTH);
    ASSERT_TRUE(session.click_button(morvidf, MONTH, "OK"));
    ASSERT_TRUE(morvidf.wait_until_gone(MONTH));
    std::optional<WindowState> candle;
    EXPECT_TRUE(eventually([&] {
        candle = MainWindow(morvidf);
        return candle && candle->title != CHART_581 && candle->title.find("581") != std::string::npos;
    })) << (candle ? candle->title : "");
    ExpectMainTextsFit(morvidf);
    Exit(session, morvidf);
}

TEST_F(MorvidfAsAUser, TheOptimisersSheetWritesAStepOnADoubleClickAndAsksBeforeClosing) {
    Store("General", "AutoOpen", 0);
    // A short run: N from 100 to 200 by 50 over three years.
    platform::settings::set_binary(platform::Hive::User, std::string(PROFILE_KEY) + "\\KizamiOptimize", "Options",
                                   {100, 0, 0, 0, 200, 0, 0, 0, 50, 0, 3, 0});
    WindowSession session;
    auto [morvidf, main] = StartShown(session);
    ASSERT_TRUE(main);
    const std::string BATCH = "バッチ処理", SUMMARY = "キザミ最適化", RUN = "全お気に入り銘柄の最適キザミの計算";
    const auto optimise = [&] {
        ChooseByLabel(session, morvidf, "t", BATCH);
        ASSERT_TRUE(morvidf.wait_for_window(BATCH));
        ASSERT_TRUE(session.click_button(morvidf, BATCH, "全お気に入り銘柄の最適キザミを計算"));
        ASSERT_TRUE(morvidf.wait_for_window(SUMMARY));
        ASSERT_TRUE(session.click_button(morvidf, SUMMARY, "OK"));
        ASSERT_TRUE(morvidf.wait_for_window(BOX));
        ASSERT_TRUE(session.click_button(morvidf, BOX, "はい"));
        ASSERT_TRUE(MainWindow(morvidf, MAIN + " - " + RUN)) << morvidf.errors().substr(0, 3000);
        ASSERT_TRUE(morvidf.wait_until_gone(RUN, 120000));
    };
    const auto stored_step = [] {
        return platform::settings::get_binary(platform::Hive::User, std::string(PROFILE_KEY) + "\\Kizami", "581");
    };

    // A double click on the unmarked line asks; No writes nothing. Closing asks again; No
    // closes without writing.
    optimise();
    main = MainWindow(morvidf);
    ASSERT_TRUE(main);
    // The line of 581 under the sheet's header (the first text below the tab left of the
    // centred header), chosen with the mouse and opened with Enter.
    const auto open_line = [&] {
        std::vector<std::pair<int, int>> lines;
        ASSERT_TRUE(eventually([&] {
            lines = TextLines(session.capture(main->rect), 0, 100, 150, 200);
            return !lines.empty();
        }));
        session.click(main->rect.x + 100, main->rect.y + (lines[0].first + lines[0].second) / 2);
        session.press_keys("Return");
    };
    ExpectMainTextsFit(morvidf);
    open_line();
    ASSERT_TRUE(morvidf.wait_for_window(BOX));
    EXPECT_NE(morvidf.text(BOX).find("581  581 futures"), std::string::npos) << morvidf.text(BOX);
    testing_support::expect_texts_fit(morvidf, BOX);
    ASSERT_TRUE(session.click_button(morvidf, BOX, "いいえ"));
    ASSERT_TRUE(morvidf.wait_until_gone(BOX));
    session.press_keys("ctrl+w");
    ASSERT_TRUE(morvidf.wait_for_window(BOX));
    EXPECT_NE(morvidf.text(BOX).find("1銘柄について最適キザミが設定されていません。"), std::string::npos)
        << morvidf.text(BOX);
    ASSERT_TRUE(session.click_button(morvidf, BOX, "いいえ"));
    EXPECT_TRUE(eventually([&] { return MainWindow(morvidf)->title == MAIN; }));
    EXPECT_FALSE(stored_step());

    // Yes on the line marks it and writes its step; closing then asks nothing.
    optimise();
    open_line();
    ASSERT_TRUE(morvidf.wait_for_window(BOX));
    ASSERT_TRUE(session.click_button(morvidf, BOX, "はい"));
    ASSERT_TRUE(morvidf.wait_until_gone(BOX));
    EXPECT_TRUE(eventually([&] { return stored_step().has_value(); }));
    session.press_keys("ctrl+w");
    EXPECT_TRUE(eventually([&] { return MainWindow(morvidf)->title == MAIN; }));
    EXPECT_TRUE(testing_support::shows_no_window_once_idle(morvidf, BOX));
    Exit(session, morvidf);
}

} // namespace
