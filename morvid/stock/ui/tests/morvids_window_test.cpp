// morvids driven as a user drives it on a screen of the test's own: start-up opening the first
// favourite's chart by its code text, one copy per user, the daily sheet and candle chart of a
// code opened from its windows, the code settings of all codes and of one chart, the open
// dialog's letter codes, the favourites by code text, a chart's signal list, the daily list of
// favourites that hold no code, and the scans of the batch dialog.
#include "../../../../launcher/tests/cormenu_buttons.h"
#include "morvids_window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace morvids_window;

TEST_F(MorvidsAsAUser, StartsOnTheFirstFavouriteAndRunsOnce) {
    WindowSession session;
    auto [morvids, chart] = StartShown(session, MAIN + " - 7203");
    ASSERT_TRUE(chart);
    // A second copy only brings the first forward and ends.
    WindowProgram& second = session.start("morvids");
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_TRUE(MainWindow(morvids, MAIN + " - 7203"));
    ExpectMainTextsFit(morvids);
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
    ASSERT_TRUE(morvids.wait_until_idle());
    EXPECT_EQ(MainWindow(morvids)->title, MAIN);
    // A click on the picture closes it; then the first favourite's chart opens.
    std::optional<WindowState> splash;
    for (const WindowState& w : morvids.windows())
        if (w.title == SPLASH) splash = w;
    ASSERT_TRUE(splash);
    // Its picture at its size, over the main window.
    EXPECT_EQ(splash->rect.width, 400);
    EXPECT_EQ(splash->rect.height, 240);
    EXPECT_TRUE(SplashShown(session, splash->rect));
    session.click(splash->rect.centre_x(), splash->rect.centre_y());
    EXPECT_TRUE(morvids.wait_until_gone(SPLASH));
    EXPECT_TRUE(MainWindow(morvids, MAIN + " - 7203"));
    ExpectMainTextsFit(morvids);
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, TheSplashStaysOverEveryWindowForItsWholeTime) {
    // Its own time, not the fixture's short one.
    ::unsetenv("CORVANE_TEST_SPLASH_MS");
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvids = session.start("morvids");
    const SplashWatch watch = WatchSplash(session, morvids);
    EXPECT_GE(watch.looks, 10);
    EXPECT_EQ(watch.on_top, watch.looks);
    // Its 5000 ms, counted from its start a little before its picture was seen.
    EXPECT_GE(watch.seen, std::chrono::milliseconds(3500));
    ASSERT_TRUE(MainWindow(morvids, MAIN + " - 7203")) << morvids.errors().substr(0, 3000);
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, TheSheetAndCandlesOfACodeOpenFromItsChart) {
    WindowSession session;
    auto [morvids, main] = StartShown(session, MAIN + " - 7203");
    ASSERT_TRUE(main);
    ExpectMainTextsFit(morvids);
    // The window menu's daily sheet, then from the sheet its candle chart.
    ChooseByLabel(session, morvids, "w", "場帳");
    std::optional<WindowState> sheet;
    ASSERT_TRUE(eventually([&] {
        sheet = MainWindow(morvids);
        return sheet && sheet->title == MAIN + " - 7203  トヨタ自動車";
    })) << (sheet ? sheet->title : "");
    ExpectMainTextsFit(morvids);
    const auto sheet_picture = session.capture(sheet->rect);
    ChooseByLabel(session, morvids, "w", "ローソク足");
    // The candle chart of the sheet's document: the same title over a chart instead of rows.
    std::optional<WindowState> candles;
    EXPECT_TRUE(eventually([&] {
        candles = MainWindow(morvids);
        return candles && candles->title == sheet->title && session.capture(sheet->rect).rgb != sheet_picture.rgb;
    })) << (candles ? candles->title : "");
    // Its cursor's day is in the status bar at once (the window's own, not the sheet's).
    EXPECT_TRUE(eventually([&] { return morvids.text(candles->title).find(" 出来高 ") != std::string::npos; }))
        << morvids.text(candles->title);
    ExpectMainTextsFit(morvids);
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, TheCodeSettingsKeepTheFavouritesWhileAStepIsRefusedAndStoreNothingOnTheWayToTheBatch) {
    NoAutoOpen();
    WindowSession session;
    auto [morvids, main] = StartShown(session);
    ASSERT_TRUE(main);
    ChooseByLabel(session, morvids, "t", "銘柄のプロパティ");
    ASSERT_TRUE(morvids.wait_for_window(SETTINGS)) << morvids.errors().substr(0, 3000);
    testing_support::expect_texts_fit(morvids, SETTINGS);
    // The favourites' list first, the standard step's seven bands shown but not editable.
    ASSERT_TRUE(eventually([&] { return morvids.text(SETTINGS).find("7203  トヨタ自動車") != std::string::npos; }))
        << morvids.text(SETTINGS);
    EXPECT_TRUE(Shown(morvids, SETTINGS, 1008));
    EXPECT_FALSE(Shown(morvids, SETTINGS, 1007));
    EXPECT_FALSE(Enabled(morvids, SETTINGS, 1103));
    EXPECT_FALSE(Shown(morvids, SETTINGS, 32774));
    // A band step of 0 keeps the dialog on the favourites when all codes are asked for.
    ASSERT_TRUE(session.click_button(morvids, SETTINGS, "固定"));
    ASSERT_TRUE(eventually([&] { return Enabled(morvids, SETTINGS, 1103); }));
    // The first band's step: a field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(morvids, SETTINGS, 1103));
    session.press_keys("ctrl+a 0");
    ASSERT_TRUE(session.click_button(morvids, SETTINGS, "全銘柄"));
    Answer(session, morvids, "項目[固定キザミ値]に入力できる数の範囲は 1～ 1000000です。");
    EXPECT_TRUE(Shown(morvids, SETTINGS, 1008));
    EXPECT_FALSE(Shown(morvids, SETTINGS, 1007));
    // With the step mended the list of all codes comes.
    ASSERT_TRUE(session.click_control(morvids, SETTINGS, 1103));
    session.press_keys("ctrl+a 2");
    ASSERT_TRUE(session.click_button(morvids, SETTINGS, "全銘柄"));
    ASSERT_TRUE(eventually([&] { return Shown(morvids, SETTINGS, 1007); }));
    EXPECT_FALSE(Shown(morvids, SETTINGS, 1008));
    // The batch button leaves for the batch dialog, and the edit is dropped.
    ASSERT_TRUE(session.click_button(morvids, SETTINGS, "バッチ処理ダイアログに移動"));
    ASSERT_TRUE(morvids.wait_until_gone(SETTINGS));
    ASSERT_TRUE(morvids.wait_for_window("バッチ処理")) << morvids.errors().substr(0, 3000);
    testing_support::expect_texts_fit(morvids, "バッチ処理");
    ASSERT_TRUE(session.click_button(morvids, "バッチ処理", "キャンセル"));
    ASSERT_TRUE(morvids.wait_until_gone("バッチ処理"));
    EXPECT_FALSE(platform::settings::get_binary(platform::Hive::User, std::string(PROFILE_KEY) + "\\Kizami", "7203"));
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, AChartsOwnStepSettingsAndDisplayPeriod) {
    WindowSession session;
    auto [morvids, chart] = StartShown(session, MAIN + " - 7203");
    ASSERT_TRUE(chart);
    session.right_click(chart->rect.centre_x(), chart->rect.centre_y());
    ChooseFromContextMenu(session, morvids, "別キザミで表示");
    ASSERT_TRUE(morvids.wait_for_window(SETTINGS)) << morvids.errors().substr(0, 3000);
    testing_support::expect_texts_fit(morvids, SETTINGS);
    EXPECT_NE(morvids.text(SETTINGS).find("7203  トヨタ自動車"), std::string::npos) << morvids.text(SETTINGS);
    const auto buttons = morvids.button_texts(SETTINGS);
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), "別ウィンドウで開く"), 1);
    EXPECT_EQ(std::count(buttons.begin(), buttons.end(), "同じウィンドウに表示"), 1);
    EXPECT_FALSE(Shown(morvids, SETTINGS, 1024));
    EXPECT_FALSE(Shown(morvids, SETTINGS, 1025));
    EXPECT_TRUE(Shown(morvids, SETTINGS, 1045));
    ASSERT_TRUE(session.click_button(morvids, SETTINGS, "キャンセル"));
    ASSERT_TRUE(morvids.wait_until_gone(SETTINGS));

    // The display period offers three months, a year or two dates of the code's own bars.
    const std::string PERIOD = "表示期間設定";
    session.right_click(chart->rect.centre_x(), chart->rect.centre_y());
    ChooseFromContextMenu(session, morvids, "任意指定");
    ASSERT_TRUE(morvids.wait_for_window(PERIOD)) << morvids.errors().substr(0, 3000);
    testing_support::expect_texts_fit(morvids, PERIOD);
    EXPECT_EQ(morvids.text(PERIOD).find("6ヶ月"), std::string::npos) << morvids.text(PERIOD);
    ASSERT_TRUE(morvids.control(PERIOD, 1022));
    EXPECT_NE(morvids.control(PERIOD, 1022)->label.find("指定"), std::string::npos);
    EXPECT_EQ(morvids.control(PERIOD, 1022)->label.back(), ':') << morvids.control(PERIOD, 1022)->label;
    EXPECT_NE(morvids.text(PERIOD).find("06/02/27"), std::string::npos) << morvids.text(PERIOD);
    ASSERT_TRUE(session.click_button(morvids, PERIOD, "キャンセル"));
    ASSERT_TRUE(morvids.wait_until_gone(PERIOD));
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, TheOpenDialogTakesLetterCodesAndRefusesUnknownOnes) {
    NoAutoOpen();
    WindowSession session;
    auto [morvids, main] = StartShown(session);
    ASSERT_TRUE(main);
    // The splash shows over the main window for its time: the picture is taken once it is gone
    // and the window has drawn itself again.
    ASSERT_TRUE(morvids.wait_until_gone(SPLASH));
    ASSERT_TRUE(morvids.wait_until_idle());
    // The main window as a new user first sees it: menus, tool bar, action bar and status bar.
    const std::string reference =
        std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/morvid/stock/ui/tests/references/morvids_main.png";
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(main->rect), reference), "");
    const std::string OPEN = "開く";
    ChooseByLabel(session, morvids, "f", "開く");
    ASSERT_TRUE(morvids.wait_for_window(OPEN));
    testing_support::expect_texts_fit(morvids, OPEN);
    // Lower-case letters find the code in upper case.
    session.press_keys("a 1");
    ASSERT_TRUE(eventually([&] { return morvids.text(OPEN).find("外国株") != std::string::npos; }))
        << morvids.text(OPEN);
    // The code field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(morvids, OPEN, 1037));
    session.press_keys("ctrl+a z z");
    ASSERT_TRUE(session.click_button(morvids, OPEN, "OK"));
    Answer(session, morvids, "銘柄コードが不正です。");
    ASSERT_TRUE(morvids.wait_for_window(OPEN));
    testing_support::expect_texts_fit(morvids, OPEN);
    ASSERT_TRUE(session.click_control(morvids, OPEN, 1037));
    session.press_keys("ctrl+a 7 2 0 3");
    ASSERT_TRUE(eventually([&] { return morvids.text(OPEN).find("トヨタ自動車") != std::string::npos; }));
    ASSERT_TRUE(session.click_button(morvids, OPEN, "OK"));
    EXPECT_TRUE(MainWindow(morvids, MAIN + " - 7203")) << morvids.errors().substr(0, 3000);
    ExpectMainTextsFit(morvids);
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, TheLaunchersButtonStartsItBesideTheFuturesEditionAndThenRaisesIt) {
    NoAutoOpen();
    platform::settings::set_number(platform::Hive::User, "Software\\Corvane\\MorvidFutures\\General", "AutoOpen", 0);
    const std::string STOCK = "_FM_morvids", FUTURES = "_FM_morvidf";
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& menu = session.start("CorMenu");
    ASSERT_TRUE(eventually([&] { return !menu.windows().empty(); }));
    const std::string launcher = menu.windows().front().title;
    ASSERT_TRUE(session.click_button(menu, launcher, cormenu_test::kProgramButtons[1]));
    std::optional<platform::LinkPeer> morvids;
    ASSERT_TRUE(eventually([&] { return (morvids = platform::find_program_by_name(STOCK)).has_value(); }));
    // Its main window, through the probe of the program the launcher started.
    auto probe = [&](const std::string& request) {
        return testing_support::ask_window_probe(morvids->pid, request).value_or("");
    };
    ASSERT_TRUE(eventually([&] { return probe("windows").find(MAIN + "\t") != std::string::npos; }));
    // The futures edition runs beside it.
    ASSERT_TRUE(session.click_button(menu, launcher, cormenu_test::kProgramButtons[2]));
    std::optional<platform::LinkPeer> morvidf;
    ASSERT_TRUE(eventually([&] { return (morvidf = platform::find_program_by_name(FUTURES)).has_value(); }));

    // Pressed again: the running copy comes forward, no other starts.
    ASSERT_TRUE(session.click_button(menu, launcher, cormenu_test::kProgramButtons[1]));
    ASSERT_TRUE(menu.wait_until_idle());
    ASSERT_TRUE(testing_support::wait_until_idle(morvids->pid));
    int copies = 0;
    for (const auto& peer : platform::list_programs())
        copies += peer.name == STOCK ? 1 : 0;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(platform::find_program_by_name(STOCK)->pid, morvids->pid);
    for (const auto& running : {*morvids, *morvidf})
        EXPECT_TRUE(platform::ask_to_quit(running));
    EXPECT_TRUE(
        eventually([&] { return !platform::find_program_by_name(STOCK) && !platform::find_program_by_name(FUTURES); }));
}

TEST_F(MorvidsAsAUser, TheFavouritesAreSortedAndStoredAsCodeTexts) {
    NoAutoOpen();
    WindowSession session;
    auto [morvids, main] = StartShown(session);
    ASSERT_TRUE(main);
    const std::string FAVOURITES = "お気に入り銘柄設定";
    ChooseByLabel(session, morvids, "a", "お気に入り銘柄の設定");
    ASSERT_TRUE(morvids.wait_for_window(FAVOURITES)) << morvids.errors().substr(0, 3000);
    testing_support::expect_texts_fit(morvids, FAVOURITES);
    ASSERT_TRUE(eventually([&] { return morvids.text(FAVOURITES).find("表示されます。") != std::string::npos; }));
    ASSERT_TRUE(session.click_button(morvids, FAVOURITES, "整列"));
    ASSERT_TRUE(session.click_button(morvids, FAVOURITES, "OK"));
    ASSERT_TRUE(morvids.wait_until_gone(FAVOURITES));
    EXPECT_EQ(platform::settings::get_string(platform::Hive::User, std::string(PROFILE_KEY) + "\\Favorites", "Codes"),
              "130,7203");
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, EveryPeriodOfTheViewMenuReachesTheOpenSignalListWithItsDays) {
    WindowSession session;
    auto [morvids, main] = StartShown(session, MAIN + " - 7203");
    ASSERT_TRUE(main);
    ExpectMainTextsFit(morvids);
    // This edition's periods: three months, a year, all and the range dialog; no six months.
    EXPECT_EQ(MenuLabels(session, morvids, "v", 2),
              (std::vector<std::string>{"３ヶ月表示", "１年表示", "全体表示", "任意指定"}));
    const auto active_title = [&] {
        auto active = MainWindow(morvids);
        return active ? active->title : std::string();
    };
    const auto list_shown = [&] { return active_title().find("法示一覧") != std::string::npos; };
    const auto chart_shown = [&] { return active_title().rfind(MAIN + " - 7203", 0) == 0 && !list_shown(); };
    const std::string saved = std::string(std::getenv("CORVANE_SETTINGS_DIR")) + "/report.txt";
    // The list opens over the chart's three months.
    ChooseByLabel(session, morvids, "w", "法示");
    ASSERT_TRUE(eventually(list_shown)) << active_title();
    EXPECT_EQ(SavedLines(session, morvids, saved), DriveLines("stock-report 7203 --days 70"));
    ASSERT_NE(DriveLines("stock-report 7203 --days 70"), DriveLines("stock-report 7203 --days 256"));
    // Each period chosen on the chart by its label while the list stays open: the list follows
    // with the days the method document computes for that period.
    struct Case {
        std::string label;
        int days;
        const char* dialog_choice; // the range dialog's button, for "任意指定"
    } cases[] = {
        {"１年表示", 256, nullptr}, {"３ヶ月表示", 70, nullptr}, {"全体表示", 0, nullptr}, {"任意指定", 256, "1年"}};
    const std::string PERIOD = "表示期間設定";
    for (const Case& c : cases) {
        ChooseByLabel(session, morvids, "w", "Morvid");
        ASSERT_TRUE(eventually(chart_shown)) << active_title();
        ChooseByLabel(session, morvids, "v", c.label);
        if (c.dialog_choice) {
            ASSERT_TRUE(morvids.wait_for_window(PERIOD)) << c.label;
            ASSERT_TRUE(session.click_button(morvids, PERIOD, c.dialog_choice));
            ASSERT_TRUE(session.click_button(morvids, PERIOD, "OK"));
            ASSERT_TRUE(morvids.wait_until_gone(PERIOD));
        }
        session.press_keys("ctrl+Next");
        ASSERT_TRUE(eventually(list_shown)) << active_title();
        EXPECT_EQ(SavedLines(session, morvids, saved), DriveLines("stock-report 7203 --days " + std::to_string(c.days)))
            << c.label;
    }
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, AChartsSignalListClosesWithTheChart) {
    WindowSession session;
    auto [morvids, main] = StartShown(session, MAIN + " - 7203");
    ASSERT_TRUE(main);
    ExpectMainTextsFit(morvids);
    ChooseByLabel(session, morvids, "w", "法示");
    std::optional<WindowState> list;
    ASSERT_TRUE(eventually([&] {
        list = MainWindow(morvids);
        return list && list->title.find("法示一覧") != std::string::npos;
    })) << (list ? list->title : "");
    ExpectMainTextsFit(morvids);
    // The list's window menu offers its chart and related windows, no second list.
    session.focus_at(list->rect.centre_x(), list->rect.centre_y());
    session.press_keys("alt+w");
    const auto window = morvids.wait_for_menu();
    for (int command : {33001, 33003, 32773, 32796}) {
        const auto item = std::find_if(window.begin(), window.end(), [command](const MenuItemState& i) {
            return !i.separator && i.command == command;
        });
        ASSERT_NE(item, window.end()) << command;
        EXPECT_EQ(item->enabled, command != 33003) << command;
    }
    session.press_keys("Escape");
    ASSERT_TRUE(morvids.wait_until_idle());
    // Back to the chart (the list's context menu), whose window closes with its list.
    session.right_click(list->rect.centre_x(), list->rect.centre_y());
    ChooseFromContextMenu(session, morvids, "Morvid");
    ASSERT_TRUE(eventually([&] {
        list = MainWindow(morvids);
        return list && list->title.find("法示一覧") == std::string::npos;
    }));
    ChooseByLabel(session, morvids, "f", "閉じる");
    EXPECT_TRUE(eventually([&] { return MainWindow(morvids)->title == MAIN; })) << MainWindow(morvids)->title;
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, AFavouritesDailyListWithoutCodesStaysOpenEmptyWithoutABox) {
    NoAutoOpen();
    platform::settings::set_string(platform::Hive::User, std::string(PROFILE_KEY) + "\\Favorites", "Codes", "");
    WindowSession session;
    auto [morvids, main] = StartShown(session);
    ASSERT_TRUE(main);
    const std::string DATE = "場帖－お気に入り銘柄日足";
    ChooseByLabel(session, morvids, "b", "お気に入り銘柄日足");
    ASSERT_TRUE(morvids.wait_for_window(DATE)) << morvids.errors().substr(0, 3000);
    testing_support::expect_texts_fit(morvids, DATE);
    ASSERT_TRUE(session.click_button(morvids, DATE, "OK"));
    ASSERT_TRUE(morvids.wait_until_gone(DATE));
    std::optional<WindowState> list;
    EXPECT_TRUE(eventually([&] {
        list = MainWindow(morvids);
        return list && list->title.find("日足  2006/02/27") != std::string::npos;
    })) << (list ? list->title : "");
    ExpectMainTextsFit(morvids);
    EXPECT_TRUE(testing_support::shows_no_window_once_idle(morvids, BOX));
    Exit(session, morvids);
}

TEST_F(MorvidsAsAUser, TheScansAskTheDateFirstAndOpenTheChartOfALine) {
    NoAutoOpen();
    WindowSession session;
    auto [morvids, main] = StartShown(session);
    ASSERT_TRUE(main);
    const std::string BATCH = "バッチ処理";
    const char* const SCAN_FAVOURITES = "全お気に入り銘柄の法示を計算";
    const char* const SCAN_ALL = "全銘柄の法示を計算";
    struct Case {
        const char* button;
        std::string date_title, scan_title;
        bool asks_to_run;
        std::string first_code;
    };
    constexpr int FIRST_LINE_Y = 116;
    const Case cases[] = {
        {SCAN_ALL, "全銘柄の法示：日付指定", "全銘柄について2005年3月1日の法示を表示", true, "130"},
        {SCAN_FAVOURITES, "全お気に入り銘柄の法示：日付指定", "全お気に入り銘柄について2005年3月1日の法示を表示", false,
         "7203"},
    };
    // The second scan starts while the first one's chart is the active window: the batch dialog's
    // answer means the same there.
    for (const Case& scan : cases) {
        SCOPED_TRACE(scan.button);
        ChooseByLabel(session, morvids, "t", "バッチ処理");
        ASSERT_TRUE(morvids.wait_for_window(BATCH)) << morvids.errors().substr(0, 3000);
        testing_support::expect_texts_fit(morvids, BATCH);
        ASSERT_TRUE(session.click_button(morvids, BATCH, scan.button));
        // The date comes first, nothing asked before it.
        ASSERT_TRUE(morvids.wait_for_window(scan.date_title)) << morvids.errors().substr(0, 3000);
        testing_support::expect_texts_fit(morvids, scan.date_title);
        EXPECT_TRUE(testing_support::shows_no_window_once_idle(morvids, BOX));
        // The year, month and day fields, clicked by their ids for the keyboard.
        for (const auto& [field, value] : {std::pair{1011, "2005"}, std::pair{1012, "3"}, std::pair{1013, "1"}}) {
            ASSERT_TRUE(session.click_control(morvids, scan.date_title, field));
            session.press_keys("ctrl+a");
            session.type_text(value);
        }
        ASSERT_TRUE(session.click_button(morvids, scan.date_title, "OK"));
        ASSERT_TRUE(morvids.wait_until_gone(scan.date_title));
        // Only the run over all codes asks whether to go on; the favourites' scan starts at once.
        if (scan.asks_to_run) {
            ASSERT_TRUE(morvids.wait_for_window(BOX));
            EXPECT_NE(morvids.text(BOX).find("この処理には大変な時間を要します。"), std::string::npos)
                << morvids.text(BOX);
            ASSERT_TRUE(session.click_button(morvids, BOX, "はい"));
            ASSERT_TRUE(morvids.wait_until_gone(BOX));
        }
        std::optional<WindowState> list;
        ASSERT_TRUE(eventually([&] {
            list = MainWindow(morvids);
            return list && list->title.find(scan.scan_title) != std::string::npos;
        })) << (list ? list->title : "");
        ExpectMainTextsFit(morvids);
        EXPECT_TRUE(testing_support::shows_no_window_once_idle(morvids, BOX));
        // The first line (130 over all codes, 7203 among the favourites) lies just under the tab bar.
        const int line_x = list->rect.x + 40, first_line_y = list->rect.y + FIRST_LINE_Y;
        // The pointer comes to the line before the press, as a user's hand does: a press that
        // comes with the pointer into the just opened list is not seen as the list's.
        session.move_pointer(line_x, first_line_y);
        ASSERT_TRUE(morvids.wait_until_idle());
        session.right_click(line_x, first_line_y);
        const auto menu = morvids.wait_for_menu();
        EXPECT_FALSE(menu.empty());
        for (int hidden : {32801, 32802, 33005, 32793})
            EXPECT_FALSE(std::any_of(menu.begin(), menu.end(), [hidden](const MenuItemState& item) {
                return item.command == hidden;
            })) << hidden;
        session.press_keys("Escape");
        ASSERT_TRUE(eventually([&] { return !morvids.menu_open(); }));
        session.double_click(line_x, first_line_y);
        std::optional<WindowState> chart;
        EXPECT_TRUE(eventually([&] {
            chart = MainWindow(morvids);
            return chart && chart->title.rfind(MAIN + " - " + scan.first_code + " ", 0) == 0;
        })) << (chart ? chart->title : "");
        ExpectMainTextsFit(morvids);
    }
    Exit(session, morvids);
}

} // namespace
