// lumet driven as a user drives it on a screen of the test's own: its menus, boxes and
// dialogs, second starts handing their files over, what it writes back at exit. Any wx
// assertion fails the test.
#include "model/binary_document_header.h"
#include "option_ledger_settings.h"
#include "search/views/tests/profit_report_texts.h"
#include "shell/lumet_templates.h"
#include "shell/start_up_files.h"
#include "spread_ledger_settings.h"

#include <platform/paths.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>
#include <testing/printout_check.h>
#include <testing/window_session.h>

#include "shell/tests/lumet_window_fixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

using namespace chart::test;

namespace {

const std::string kHelpGap = "ヘルプの不備";
const std::string kNewChooser = "新規";

// An empty search-condition list.
std::string condition_list_file() {
    chart::Archive ar;
    chart::BinaryDocumentHeader::write(ar, chart::DocumentKind::SearchConditions);
    return ar.bytes() + std::string(4, '\0');
}

std::string option_ledger_file() {
    chart::OptionLedgerSettings settings;
    settings.SetCode(ledra::StockCode("1001"));
    settings.delivery = ledra::Date(2008, 6, 13);
    chart::Archive ar;
    chart::BinaryDocumentHeader::write(ar, chart::DocumentKind::OptionLedger);
    settings.Write(ar);
    return ar.bytes();
}

std::string spread_ledger_file() {
    chart::SpreadLedgerSettings settings;
    settings.SetCode(0, ledra::StockCode("1001"));
    settings.SetCode(1, ledra::StockCode("1002"));
    settings.legCount = 2;
    chart::Archive ar;
    chart::BinaryDocumentHeader::write(ar, chart::DocumentKind::SpreadLedger);
    settings.Write(ar);
    return ar.bytes();
}

TEST_F(LumetAsAUser, FreshStartShowsItsMenusAndWritesItsSettingsAtExit) {
    WindowSession session;
    auto [lumet, main] = start_lumet(session);
    ASSERT_TRUE(main);

    struct Menu {
        std::string key;
        std::vector<std::string> expected;
    };
    const Menu menus[] = {
        {"v", {"フォント"}},
        {"t", {"玉帳", "設定", "既定の色"}},
        {"w", {"すべて閉じる"}},
        {"h", {"トピックの検索", "バージョン情報"}},
    };
    for (const Menu& menu : menus) {
        auto items = open_menu(session, lumet, menu.key);
        EXPECT_EQ(labels_of(items), menu.expected) << menu.key;
        session.press_keys("Escape");
        ASSERT_TRUE(lumet.wait_until_idle());
    }
    auto file = open_menu(session, lumet, "f");
    for (const std::string label : {"新規作成", "開く", "一括検索", "一括検証", "プリンタの設定", kExit.c_str()})
        EXPECT_TRUE(testing_support::item_reading(file, label)) << platform::text::cp932_to_utf8(label);
    session.press_keys("Escape");

    // No help book beside the program: the finder reports it in a real box.
    auto help = open_menu(session, lumet, "h");
    choose(session, lumet, help, "トピックの検索");
    ASSERT_TRUE(lumet.wait_for_window(kHelpGap));
    const std::string book = platform::text::utf8_to_cp932(
        platform::paths::join(std::getenv("CORVANE_BIN_DIR") ? std::getenv("CORVANE_BIN_DIR") : "", "lumet.htb"));
    EXPECT_NE(lumet.text(kHelpGap).find("その項目にはヘルプがありません。"), std::string::npos);
    EXPECT_NE(lumet.text(kHelpGap).find(": 11, 0x0"), std::string::npos) << lumet.text(kHelpGap) << book;
    session.press_keys("Return");
    ASSERT_TRUE(lumet.wait_until_gone(kHelpGap));

    exit_through_menu(session, lumet);
    for (const char* flag : {"AdjustExrights", "ConfirmModification", "ConfirmFailedReplacement", "NameOnPropertyPane"})
        EXPECT_EQ(user_number("Preferences", flag), 1u) << flag;
    for (const char* flag : {"UseBarchart", "ReplaceName", "ReplaceNameWithCode"})
        EXPECT_EQ(user_number("Preferences", flag), 0u) << flag;
    EXPECT_EQ(user_number("Preferences", "MaxHistogramTerm"), 250u);
    EXPECT_EQ(user_string("Preferences", "CurrentDirectory"), platform::text::utf8_to_cp932(home_));
    EXPECT_EQ(user_number("Geometry", "ChildMaximized"), 0u);
    EXPECT_EQ(user_number("Geometry", "Maximized"), 0u);
    for (const char* value : {"X", "Y", "Width", "Height"})
        EXPECT_TRUE(user_number("Geometry", value)) << value;
    EXPECT_GT(static_cast<int>(*user_number("Geometry", "Width")), 0);
    // The font is written only after the font command changed it.
    EXPECT_EQ(user_string("Font", "FaceName"), "<none>");
}

TEST_F(LumetAsAUser, NormalWindowKeepsItsSavedRectangle) {
    struct Case {
        int x, y, width, height;
        int shown_x;
    };
    const Case cases[] = {{100, 60, 700, 500, 100}, {5000, 60, 700, 500, 0}};
    for (const Case& c : cases) {
        const std::string geometry = std::string(kProfileKey) + "\\Geometry";
        platform::settings::set_number(platform::Hive::User, geometry, "X", c.x);
        platform::settings::set_number(platform::Hive::User, geometry, "Y", c.y);
        platform::settings::set_number(platform::Hive::User, geometry, "Width", c.width);
        platform::settings::set_number(platform::Hive::User, geometry, "Height", c.height);
        WindowSession session;
        ASSERT_TRUE(session.ready());
        WindowProgram& lumet = session.start("lumet");
        ASSERT_TRUE(wait_ready(lumet));
        exit_through_menu(session, lumet);
        EXPECT_EQ(user_number("Geometry", "X"), static_cast<std::uint32_t>(c.shown_x)) << c.x;
        EXPECT_EQ(user_number("Geometry", "Y"), static_cast<std::uint32_t>(c.y));
        EXPECT_EQ(user_number("Geometry", "Width"), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(user_number("Geometry", "Height"), static_cast<std::uint32_t>(c.height));
    }
}

TEST_F(LumetAsAUser, SplashEatsTheFirstKey) {
    ::setenv("CORVANE_TEST_SPLASH_MS", "30000", 1);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& lumet = session.start("lumet");
    auto splash = lumet.wait_for_window(kSplash);
    ASSERT_TRUE(splash);
    // Shown at its picture's size (mapped at 1 x 1 pixel before).
    EXPECT_EQ(splash->rect.width, 320);
    EXPECT_EQ(splash->rect.height, 240);
    session.focus_at(splash->rect.centre_x(), splash->rect.centre_y());
    session.press_keys("F1");
    ASSERT_TRUE(lumet.wait_until_gone(kSplash)) << lumet.errors().substr(0, 2000);
    // Once lumet has handled the key and all it led to, no help box has come.
    EXPECT_TRUE(testing_support::shows_no_window_once_idle(lumet, kHelpGap));
    auto main = lumet.wait_for_window(kMain);
    ASSERT_TRUE(main);
    session.focus_at(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("F1");
    ASSERT_TRUE(lumet.wait_for_window(kHelpGap));
    EXPECT_NE(lumet.text(kHelpGap).find(": 1, 0x2007f"), std::string::npos) << lumet.text(kHelpGap);
    session.press_keys("Return");
    ASSERT_TRUE(lumet.wait_until_gone(kHelpGap));
    exit_through_menu(session, lumet);
}

TEST_F(LumetAsAUser, SecondStartsHandTheirFilesToTheFirst) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& first = session.start("lumet");
    ASSERT_TRUE(wait_ready(first)) << first.errors().substr(0, 3000);

    const std::string p = write(dir_ / "P.lqg", demo_chart());
    WindowProgram& second = session.start("lumet", {p});
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_TRUE(second.windows().empty());

    // A relative path is taken from the folder the second start began in.
    const std::string q = write(dir_ / "sub" / "Q.lqg", demo_chart());
    const fs::path here = fs::current_path();
    fs::current_path(dir_);
    WindowProgram& relative = session.start("lumet", {"sub/Q.lqg"});
    fs::current_path(here);
    EXPECT_EQ(relative.wait_exit(), 0);

    // Two at once each hand over their own file; a path longer than 259 bytes goes over whole.
    const std::string r = write(dir_ / "R.lqs", condition_list_file());
    const std::string s = write(dir_ / "S.lqg", demo_chart());
    const std::string long_path =
        write(dir_ / std::string(120, 'a') / std::string(120, 'b') / std::string(40, 'c').append(".lqg"), demo_chart());
    ASSERT_GT(long_path.size(), 300u);
    WindowProgram& third = session.start("lumet", {r});
    WindowProgram& fourth = session.start("lumet", {s});
    WindowProgram& fifth = session.start("lumet", {long_path});
    EXPECT_EQ(third.wait_exit(), 0);
    EXPECT_EQ(fourth.wait_exit(), 0);
    EXPECT_EQ(fifth.wait_exit(), 0);
    // Without a file the first only comes to the front.
    EXPECT_EQ(session.start("lumet").wait_exit(), 0);

    exit_through_menu(session, first);
    std::vector<std::string> recent;
    for (int i = 1; i <= 10; ++i)
        recent.push_back(platform::text::cp932_to_utf8(user_string("Recent File List", "File" + std::to_string(i))));
    for (const std::string& opened : {p, q, r, s, long_path})
        EXPECT_NE(std::find(recent.begin(), recent.end(), opened), recent.end()) << opened;
    EXPECT_EQ(recent[4], p);

    // A first instance killed outright is never handed to: the next start is the first.
    WindowProgram& killed = session.start("lumet");
    ASSERT_TRUE(wait_ready(killed));
    ::kill(killed.pid(), SIGKILL);
    killed.wait_exit();
    WindowProgram& next = session.start("lumet", {p});
    ASSERT_TRUE(wait_ready(next)) << next.errors().substr(0, 3000);
    exit_through_menu(session, next);
}

// The performance report and the condition list print from the File menu's preview, every value
// whole, every page with its number.
TEST_F(LumetAsAUser, ReportsAndConditionListsPrintWholeValues) {
    use_database(ledgers_database_);
    const std::string report = write(dir_ / "R.lqi", chart::test::CurveText(2, 50, 1, 20, {{3, 10}, {4, 40}}, "3"));
    const std::string conditions = write(dir_ / "C.lqs", condition_list_file());
    WindowSession session;
    auto [lumet, main] = start_lumet(session);
    ASSERT_TRUE(main);
    // The list's pages are headed with their numbers; the report has the header too, and its
    // "n/m ページ" below its curves.
    const testing_support::PageMark headed = [](int page, int) { return "]  " + std::to_string(page); };
    for (const auto& [file, mark] : {std::pair{report, testing_support::PageMark{testing_support::page_of_pages}},
                                     std::pair{conditions, headed}}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(session.start("lumet", {file}).wait_exit(), 0);
        ASSERT_TRUE(lumet.wait_until_idle());
        const auto preview = testing_support::open_print_preview(session, lumet, *main, "f", "印刷プレビュー");
        ASSERT_TRUE(preview);
        testing_support::check_print_preview(session, lumet, *preview, mark);
        ASSERT_TRUE(testing_support::close_print_preview(session, lumet, *preview));
    }
    exit_through_menu(session, lumet);
}

TEST_F(LumetAsAUser, OpensLedgersReportsAndConditionLists) {
    use_database(ledgers_database_);
    const std::string option = write(dir_ / "O.lqg", option_ledger_file());
    const std::string spread = write(dir_ / "S.lqg", spread_ledger_file());
    const std::string report = write(dir_ / "R.lqi", chart::test::CurveText(2, 50, 1, 20, {{3, 10}, {4, 40}}, "3"));
    const std::string conditions = write(dir_ / "C.lqs", condition_list_file());
    WindowSession session;
    auto [lumet, main] = start_lumet(session);
    ASSERT_TRUE(main);
    // Each comes as a user's second start, the condition list last, on top; none needs a box.
    for (const std::string& file : {option, spread, report, conditions}) {
        EXPECT_EQ(session.start("lumet", {file}).wait_exit(), 0) << file;
        ASSERT_TRUE(lumet.wait_until_idle());
        for (const auto& window : lumet.windows())
            EXPECT_FALSE(window.modal) << file << ": " << window.title;
    }

    // The list's window has its edit menu, the same commands as its context menu.
    const std::vector<std::string> list_items{"設定", "追加", "挿入", "削除", "上へ", "下へ", "検索", "検証", "検索中止"};
    auto list_menu = open_menu(session, lumet, "e");
    EXPECT_EQ(labels_of(list_menu), list_items);
    // Its add command opens the condition dialog.
    choose(session, lumet, list_menu, "追加");
    ASSERT_TRUE(lumet.wait_for_window("検索条件"));
    ASSERT_TRUE(lumet.wait_until_idle());
    session.press_keys("Escape");
    ASSERT_TRUE(lumet.wait_until_gone("検索条件"));
    ASSERT_TRUE(lumet.wait_until_idle());

    // The empty list's menu: conditions may be added, nothing searched yet.
    session.right_click(main->rect.centre_x(), main->rect.centre_y());
    auto items = lumet.wait_for_menu();
    EXPECT_TRUE(testing_support::offers(items, "追加"));
    ASSERT_TRUE(testing_support::item_reading(items, "検索"));
    EXPECT_FALSE(testing_support::item_reading(items, "検索")->enabled);
    session.press_keys("Escape");

    exit_through_menu(session, lumet);
    std::vector<std::string> recent;
    for (int i = 1; i <= 10; ++i)
        recent.push_back(platform::text::cp932_to_utf8(user_string("Recent File List", "File" + std::to_string(i))));
    for (const std::string& opened : {option, spread, report, conditions})
        EXPECT_NE(std::find(recent.begin(), recent.end(), opened), recent.end()) << opened;
    EXPECT_TRUE(session.wx_assertions().empty());
}

TEST_F(LumetAsAUser, LedgerContextMenusRunTheirCommandsAndDialogs) {
    use_database(ledgers_database_);
    const std::string spread = write(dir_ / "S.lqg", spread_ledger_file());
    const std::string option = write(dir_ / "O.lqg", option_ledger_file());
    const std::string boxes = (dir_ / "boxes.txt").string();
    ::setenv("CORVANE_MESSAGE_BOX_LOG", boxes.c_str(), 1);
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {spread});
    ASSERT_TRUE(main);
    ASSERT_TRUE(lumet.wait_until_idle());
    // A right click opens the context menu over the cell it selects.
    auto popup = [&](int x, int y) {
        session.right_click(x, y);
        return lumet.wait_for_menu();
    };
    auto checked = [](const std::vector<testing_support::MenuItemState>& items) {
        std::vector<std::string> on;
        for (const auto& item : items)
            if (item.checked) on.push_back(testing_support::read_label(item.label));
        return on;
    };

    // The spread ledger's table is right of its month chart.
    const int x = main->rect.centre_x() + 100, y = main->rect.centre_y();
    auto items = popup(x, y);
    EXPECT_EQ(labels_of(items), (std::vector<std::string>{"ブロック", "銘柄1終値", "銘柄2終値", "翌日", "前日", "指定日",
                                                       "取引比率", "銘柄交換", "チャート"}));
    EXPECT_EQ(checked(items).size(), 1u);
    for (const auto& [item, dialog] :
         {std::pair<std::string, std::string>{"取引比率", "取引比率設定"}, {"指定日", "日付指定"}}) {
        choose(session, lumet, items, item);
        ASSERT_TRUE(lumet.wait_for_window(dialog)) << platform::text::cp932_to_utf8(dialog);
        ASSERT_TRUE(lumet.wait_until_idle());
        session.press_keys("Escape");
        ASSERT_TRUE(lumet.wait_until_gone(dialog)) << platform::text::cp932_to_utf8(dialog);
        ASSERT_TRUE(lumet.wait_until_idle());
        items = popup(x, y);
    }
    // The first leg's closes, then the day before and the legs swapped: the view choice stays.
    for (const char* item : {"銘柄1終値", "前日", "銘柄交換"}) {
        choose(session, lumet, items, item);
        ASSERT_TRUE(lumet.wait_until_idle());
        items = popup(x, y);
    }
    EXPECT_EQ(checked(items), std::vector<std::string>{"銘柄1終値"});
    session.press_keys("Escape");
    ASSERT_TRUE(lumet.wait_until_idle());

    // The option ledger, handed over by a second start: its date dialog, then its chart.
    EXPECT_EQ(session.start("lumet", {option}).wait_exit(), 0);
    ASSERT_TRUE(lumet.wait_until_idle());
    // The first strike's call price (rows of the view font's 12-pixel text).
    const int cx = main->rect.x + 28, cy = main->rect.y + 175;
    items = popup(cx, cy);
    EXPECT_EQ(labels_of(items), (std::vector<std::string>{"翌日", "前日", "指定日", "チャート"}));
    choose(session, lumet, items, "指定日");
    ASSERT_TRUE(lumet.wait_for_window("日付指定"));
    ASSERT_TRUE(lumet.wait_until_idle());
    session.press_keys("Escape");
    ASSERT_TRUE(lumet.wait_until_gone("日付指定"));
    ASSERT_TRUE(lumet.wait_until_idle());
    choose(session, lumet, popup(cx, cy), "チャート");
    ASSERT_TRUE(lumet.wait_until_idle());
    // The chart of the cell's instrument opened beside the ledgers, titled with its name.
    EXPECT_NE(lumet.text(kMain).find("甲指数"), std::string::npos) << lumet.text(kMain);
    EXPECT_EQ(lines_of(boxes), std::vector<std::string>{});
    EXPECT_TRUE(session.wx_assertions().empty());
    // The changed spread ledger asks before the program ends (the test build's boxes take their
    // default answer: save).
    exit_through_menu(session, lumet);
    const auto shown = lines_of(boxes);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("S.lqg への変更を保存しますか?"), std::string::npos);
}

TEST_F(LumetAsAUser, EndsWhenAskedWithADialogOpen) {
    struct Case {
        std::string menu;
        std::string item;
        // Empty: the toolkit's own font dialog, which the window probe does not see, known by its
        // window on the screen.
        std::string dialog;
        std::vector<std::string> files = {};
    };
    // A name group's insert sheet, over the group's window.
    const std::string group = write(dir_ / "G.lqn", "1001\t1\t0\t\n");
    for (const Case& c :
         {Case{"f", "新規作成", kNewChooser}, Case{"v", "フォント", ""}, Case{"e", "挿入", "銘柄選択", {group}}}) {
        WindowSession session;
        ASSERT_TRUE(session.ready());
        WindowProgram& lumet = session.start("lumet", c.files);
        ASSERT_TRUE(wait_ready(lumet));
        const auto before = session.screen_windows();
        choose(session, lumet, open_menu(session, lumet, c.menu), c.item);
        if (c.dialog.empty())
            ASSERT_TRUE(session.wait_for_new_window(before));
        else
            ASSERT_TRUE(lumet.wait_for_window(c.dialog));
        auto running = platform::find_program_by_name(chart::kInstanceName);
        ASSERT_TRUE(running);
        EXPECT_TRUE(platform::ask_to_quit(*running));
        EXPECT_EQ(lumet.wait_exit(), 0) << platform::text::cp932_to_utf8(c.item) << lumet.errors().substr(0, 3000);
    }
    // The font is written only after a change.
    EXPECT_EQ(user_string("Font", "FaceName"), "<none>");
}

TEST_F(LumetAsAUser, NewUserGetsTheSamplesAndAMissingStartUpFileIsExplained) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    // The samples lie beside the test's database, which the machine's "Path" names.
    const fs::path database = std::getenv("STOCKDATAPATH");
    const fs::path db = database.parent_path();
    write(db / platform::text::cp932_to_utf8(chart::kSampleNameGroup), "name group");
    write(db / platform::text::cp932_to_utf8(chart::kSampleChart), demo_chart());
    platform::settings::set_string(platform::Hive::Machine, "Software\\Corvane\\Database", "Path", database.string());
    const fs::path copied_group = fs::path(home_) / platform::text::cp932_to_utf8(chart::kSampleNameGroup);
    const fs::path copied_chart = fs::path(home_) / platform::text::cp932_to_utf8(chart::kSampleChart);
    fs::remove(copied_group);
    fs::remove(copied_chart);
    const std::string boxes = (dir_ / "boxes.txt").string();
    ::setenv("CORVANE_MESSAGE_BOX_LOG", boxes.c_str(), 1);

    WindowSession session;
    ASSERT_TRUE(session.ready());
    {
        WindowProgram& lumet = session.start("lumet");
        ASSERT_TRUE(wait_ready(lumet)) << lumet.errors().substr(0, 3000);
        exit_through_menu(session, lumet);
    }
    EXPECT_TRUE(fs::exists(copied_group));
    EXPECT_TRUE(fs::exists(copied_chart));
    EXPECT_EQ(platform::text::cp932_to_utf8(user_string("Preferences", "PathLqn")), copied_group.string());
    // Both opened, the name group first.
    EXPECT_EQ(platform::text::cp932_to_utf8(user_string("Recent File List", "File1")), copied_chart.string());
    EXPECT_EQ(platform::text::cp932_to_utf8(user_string("Recent File List", "File2")), copied_group.string());
    EXPECT_EQ(lines_of(boxes), std::vector<std::string>{});

    // A start-up chart that has gone: the chart document's error, then the hint once.
    fs::remove(copied_chart);
    {
        WindowProgram& lumet = session.start("lumet");
        ASSERT_TRUE(wait_ready(lumet));
        exit_through_menu(session, lumet);
    }
    auto shown = lines_of(boxes);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find(" が見つかりません。"), std::string::npos);
    EXPECT_NE(shown[1].find("起動時に開くファイルは「ツール」メニューの「設定」コマンドから指定できます。"),
              std::string::npos);

    // A file on the command line that is no document of the program: the box, and the start fails.
    fs::remove(boxes);
    WindowProgram& refused = session.start("lumet", {write(dir_ / "x.lqg", "not a document")});
    EXPECT_EQ(refused.wait_exit(), 1);
    shown = lines_of(boxes);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Lumetraのファイルではありません。"), std::string::npos);
}

TEST_F(LumetAsAUser, OpensDrawsEditsAndSavesAChart) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string path = write(dir_ / "chart.lqg", demo_chart());
    const std::string boxes = (dir_ / "boxes.txt").string();
    ::setenv("CORVANE_MESSAGE_BOX_LOG", boxes.c_str(), 1);
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {path});
    ASSERT_TRUE(main);
    ASSERT_TRUE(lumet.wait_until_idle());

    // The tree and the chart are drawn: the window holds more than a few colours.
    const testing_support::Image shot = session.capture(main->rect);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
        colours.insert(shot.rgb[i] << 16 | shot.rgb[i + 1] << 8 | shot.rgb[i + 2]);
    EXPECT_GT(colours.size(), 8u);

    // The chart window's own menus: the edit menu of the tree, the lines, the time frame and the
    // stock; the view menu with the widths, the table and the font. The line mode chosen there
    // shows as chosen the next time.
    auto items = open_menu(session, lumet, "e");
    EXPECT_EQ(labels_of(items),
              (std::vector<std::string>{"設定", "非表示", "追加", "挿入", "削除", "名前の変更", "上へ", "下へ", "範囲選択",
                                        "線", "線を削除", "すべての線を削除", "時間枠変更", "銘柄置換", "次の銘柄",
                                        "前の銘柄"}));
    choose(session, lumet, items, "線");
    ASSERT_TRUE(lumet.wait_until_idle());
    items = open_menu(session, lumet, "e");
    ASSERT_TRUE(testing_support::item_reading(items, "範囲選択"));
    EXPECT_FALSE(testing_support::item_reading(items, "範囲選択")->checked);
    ASSERT_TRUE(testing_support::item_reading(items, "線"));
    EXPECT_TRUE(testing_support::item_reading(items, "線")->checked);
    choose(session, lumet, items, "範囲選択");
    items = open_menu(session, lumet, "v");
    EXPECT_TRUE(testing_support::item_reading(items, "フォント"));
    // "表形式(&B)" opens the chart's table, whose own view menu brings the chart back.
    choose(session, lumet, items, "表形式");
    ASSERT_TRUE(lumet.wait_until_idle());
    items = open_menu(session, lumet, "v");
    ASSERT_TRUE(testing_support::item_reading(items, "チャート"));
    choose(session, lumet, items, "チャート");
    ASSERT_TRUE(lumet.wait_until_idle());

    // The cursor moves with the keys; Tab gives the tree the keyboard, where Delete takes away
    // the first pane's first series; the chart is saved without a question.
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("Left Left Right Tab Home Down Delete");
    ASSERT_TRUE(lumet.wait_until_idle());
    session.press_keys("ctrl+s");
    ASSERT_TRUE(lumet.wait_until_idle());
    EXPECT_LT(fs::file_size(path), demo_chart().size());
    EXPECT_EQ(lines_of(boxes), std::vector<std::string>{});
    exit_through_menu(session, lumet);
}

TEST_F(LumetAsAUser, TabCloseButtonsCloseTheirDocumentAskingToSaveAChangedOne) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string first = write(dir_ / "first.lqg", demo_chart());
    const std::string second = write(dir_ / "second.lqg", demo_chart());
    const std::string boxes = (dir_ / "boxes.txt").string();
    ::setenv("CORVANE_MESSAGE_BOX_LOG", boxes.c_str(), 1);
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {first});
    ASSERT_TRUE(main);
    // The second chart comes as a second start hands it over.
    EXPECT_EQ(session.start("lumet", {second}).wait_exit(), 0);

    // Each tab has its button, inside the main window; the unchanged chart closes unasked.
    std::vector<testing_support::TabState> shown = wait_for_tabs(lumet, 2);
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& tab : shown) {
        ASSERT_TRUE(tab.close) << tab.title;
        EXPECT_GE(tab.close->x, main->rect.x);
        EXPECT_LE(tab.close->x + tab.close->width, main->rect.x + main->rect.width);
    }
    session.click(shown[1].close->centre_x(), shown[1].close->centre_y());
    shown = wait_for_tabs(lumet, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(lines_of(boxes), std::vector<std::string>{});

    // A change marks the title (the toolkit makes the tab's label anew): the button is still
    // there, and its chart asks to save before it goes.
    const std::string unchanged_title = shown[0].title;
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("Tab Home Down Delete");
    testing_support::eventually([&] {
        shown = wait_for_tabs(lumet, 1);
        return shown.size() != 1 || shown[0].title != unchanged_title;
    });
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_NE(shown[0].title, unchanged_title);
    ASSERT_TRUE(shown[0].close);
    // The button is placed again with the new label: clicked where the tab now shows it.
    EXPECT_TRUE(testing_support::eventually([&] {
        const auto now = lumet.tabs(kMain);
        if (now && now->size() == 1 && (*now)[0].close)
            session.click((*now)[0].close->centre_x(), (*now)[0].close->centre_y());
        shown = wait_for_tabs(lumet, 0);
        return shown.empty();
    }, 40000));
    const auto asked = lines_of(boxes);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("保存"), std::string::npos) << asked[0];
    exit_through_menu(session, lumet);
}

// With the preference that titles a chart by its stock: charts stepped through a name group
// (each step makes the tab's label anew), one closed by its tab's button and one by Ctrl+F4, and
// the end with three documents open. The toolkit complains of none of it (the session fails the
// test on any critical or warning).
TEST_F(LumetAsAUser, ChartsTitledByTheirStockStepCloseAndEndWithoutToolkitComplaints) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string group = write(dir_ / "g.lqn", "1301\t00/00/00\t0\t\n1328\t00/00/00\t0\t\n");
    const std::string boxes = (dir_ / "boxes.txt").string();
    ::setenv("CORVANE_MESSAGE_BOX_LOG", boxes.c_str(), 1);
    const std::string preferences = std::string(kProfileKey) + "\\Preferences";
    platform::settings::set_number(platform::Hive::User, preferences, "ConfirmModification", 0);
    platform::settings::set_number(platform::Hive::User, preferences, "ReplaceName", 1);
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {group});
    ASSERT_TRUE(main);
    auto open_chart = [&](const std::string& name) {
        EXPECT_EQ(session.start("lumet", {write(dir_ / name, demo_chart())}).wait_exit(), 0);
    };
    open_chart("first.lqg");
    open_chart("second.lqg");
    std::vector<testing_support::TabState> shown = wait_for_tabs(lumet, 3);
    ASSERT_EQ(shown.size(), 3u);

    // The newest chart steps to the group's next stock (after its first row) and back: its tab
    // takes each stock's name, and keeps its close button.
    const testing_support::Rect chart{main->rect.centre_x(), main->rect.centre_y(), 1, 1};
    for (const auto& [keys, name] : {std::pair{"shift+Down", u8"日本製薬"}, std::pair{"shift+Up", u8"東洋電機"}}) {
        session.click(chart.x, chart.y);
        session.press_keys(keys);
        const std::string wanted = reinterpret_cast<const char*>(name);
        ASSERT_TRUE(testing_support::eventually([&] {
            shown = wait_for_tabs(lumet, 3);
            return shown.size() == 3 && platform::text::cp932_to_utf8(shown[2].title).find(wanted) != std::string::npos;
        })) << (shown.size() == 3 ? platform::text::cp932_to_utf8(shown[2].title) : "");
    }
    // Its button closes it; Ctrl+F4 closes the first chart, the window then active.
    // The tab's button is placed again after a new title: clicked where the tabs now show it.
    ASSERT_TRUE(testing_support::eventually([&] {
        shown = wait_for_tabs(lumet, 3);
        if (shown.size() == 3 && shown[2].close) session.click(shown[2].close->centre_x(), shown[2].close->centre_y());
        shown = wait_for_tabs(lumet, 2);
        return shown.size() == 2;
    }, 30000));
    session.click(chart.x, chart.y);
    session.press_keys("ctrl+F4");
    shown = wait_for_tabs(lumet, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].title.find("g.lqn"), std::string::npos) << shown[0].title;

    // Three documents again, open when the program ends.
    open_chart("third.lqg");
    open_chart("fourth.lqg");
    ASSERT_EQ(wait_for_tabs(lumet, 3).size(), 3u);
    exit_through_menu(session, lumet);
    // Nor a warning (the session fails the test on a critical itself).
    EXPECT_EQ(lumet.errors().find("-WARNING **"), std::string::npos) << lumet.errors();
}

// The main window with three charts open, shrunk far below what its menu bar, tool bar and tabs
// need (320 x 240, 400 x 300 and a strip 20 high, as a user's drag reaches it without a window
// manager) and back: it keeps the least size it publishes, as a window manager would keep it,
// lays out its bars, tabs and charts there without a toolkit complaint, and takes its old size
// again.
TEST_F(LumetAsAUser, TheMainWindowShrunkBelowItsBarsAndBackKeepsItsLeastSizeWithoutToolkitComplaints) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {write(dir_ / "first.lqg", demo_chart())});
    ASSERT_TRUE(main);
    for (const char* name : {"second.lqg", "third.lqg"})
        EXPECT_EQ(session.start("lumet", {write(dir_ / name, demo_chart())}).wait_exit(), 0);
    ASSERT_EQ(wait_for_tabs(lumet, 3).size(), 3u);
    const auto least = session.minimum_size(kMain);
    ASSERT_TRUE(least);
    // The menu bar alone is wider than the smallest size asked for.
    EXPECT_GT(least->first, 320);

    for (const auto& [width, height] :
         {std::pair{320, 240}, std::pair{400, 300}, std::pair{900, 20}, std::pair{main->rect.width, main->rect.height}}) {
        SCOPED_TRACE(::testing::Message() << width << " x " << height);
        ASSERT_TRUE(session.resize_window(kMain, width, height));
        const int expected_width = std::max(width, least->first), expected_height = std::max(height, least->second);
        std::optional<testing_support::WindowState> now;
        EXPECT_TRUE(testing_support::eventually([&] {
            now = lumet.wait_for_window(kMain);
            return now && now->rect.width == expected_width && now->rect.height == expected_height;
        })) << (now ? std::to_string(now->rect.width) + " x " + std::to_string(now->rect.height) : "");
        // Laid out anew at that size: every tab with its close button on the screen.
        const auto tabs = wait_for_tabs(lumet, 3);
        ASSERT_EQ(tabs.size(), 3u);
        for (const auto& tab : tabs) {
            EXPECT_GE(tab.close->x, now->rect.x);
            EXPECT_LE(tab.close->x + tab.close->width, now->rect.x + now->rect.width);
        }
    }
    exit_through_menu(session, lumet);
    // Nor a warning (the session fails the test on a critical itself).
    EXPECT_EQ(lumet.errors().find("-WARNING **"), std::string::npos) << lumet.errors();
}

// The middle of the property tree's row `n` (0: the first pane), from the main window's top:
// below the menu bar, the tool bar and the tabs, in rows of the controls' face.
int tree_row_y(int n) {
    return 115 + 19 * n;
}

// The property tree of a chart's window: the first pane of the window's split.
constexpr int kPropertyTree = 0xE900;

// Dark pixels in the rectangle: a tip's box is drawn dark over the white tree.
int dark_pixels(WindowSession& session, const testing_support::Rect& rect) {
    const testing_support::Image shot = session.capture(rect);
    int dark = 0;
    for (std::size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
        if (shot.rgb[i] < 40 && shot.rgb[i + 1] < 40 && shot.rgb[i + 2] < 40) ++dark;
    return dark;
}

TEST_F(LumetAsAUser, TheTipOfADeletedSeriesDoesNotStayOrComeBack) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    // A tree the user has made narrow: it no longer grows to its series' names.
    platform::settings::set_number(platform::Hive::User, std::string(kProfileKey) + "\\Geometry",
                                   "ChartPropertyPaneWidth", 100);
    const std::string path = write(dir_ / "chart.lqg", demo_chart());
    WindowSession session;
    session.skip_fit_check("Lumetra", "the tree is made narrow on purpose, so that its cut labels show their tips");
    auto [lumet, main] = start_lumet(session, {path});
    ASSERT_TRUE(main);
    ASSERT_EQ(wait_for_tabs(lumet, 1).size(), 1u);

    // The sample chart's third series (its 75-day average): its label is cut by the narrow tree,
    // so resting the pointer on it shows the whole label in a tip below.
    const int x = main->rect.x + 60, y = main->rect.y + tree_row_y(3);
    const testing_support::Rect below{main->rect.x, y + 12, 100, 120};
    session.click(x, y);
    session.move_pointer(x + 2, y + 1);
    ASSERT_TRUE(testing_support::eventually([&] { return dark_pixels(session, below) >= 1000; }, 10000))
        << "no tip shown";

    // The toolkit shows the tip the tree carries: the series' label, whole.
    const auto tip = [&] {
        const auto tree = lumet.control(kMain, kPropertyTree);
        return tree ? tree->tooltip : std::string("<no tree>");
    };
    const std::string label = tip();
    EXPECT_FALSE(label.empty());
    EXPECT_NE(lumet.text(kMain).find("\n  " + label + "\n"), std::string::npos) << label;

    // Deleted: its tip goes, and resting in the tree's empty space where it was brings no tip
    // back, for the tree carries none to show, however long the pointer rests.
    session.press_keys("Delete");
    session.move_pointer(x, y + 4);
    session.move_pointer(x + 1, y + 5);
    EXPECT_TRUE(testing_support::eventually([&] { return dark_pixels(session, below) < 1000; }, 10000))
        << "the tip stayed";
    ASSERT_TRUE(lumet.wait_until_idle());
    EXPECT_EQ(tip(), "");
    EXPECT_LT(dark_pixels(session, below), 1000);
    EXPECT_TRUE(session.wx_assertions().empty());
}

TEST_F(LumetAsAUser, RemovingAPaneInLineModeSelectsRangesAgain) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string path = write(dir_ / "chart.lqg", demo_chart());
    ::setenv("CORVANE_MESSAGE_BOX_LOG", (dir_ / "boxes.txt").c_str(), 1);
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {path});
    ASSERT_TRUE(main);
    ASSERT_EQ(wait_for_tabs(lumet, 1).size(), 1u);
    const auto tree_shows = [&](const std::string& label, bool shown) {
        return testing_support::eventually(
            [&] { return (lumet.text(kMain).find(label) != std::string::npos) == shown; }, 10000);
    };

    // Ins on the first pane adds a second one below it, through the series sheet.
    const int tree_x = main->rect.x + 85;
    session.click(tree_x, main->rect.y + tree_row_y(0));
    session.press_keys("Insert");
    ASSERT_TRUE(testing_support::eventually(
        [&] {
            const auto windows = lumet.windows();
            return std::any_of(windows.begin(), windows.end(), [](const auto& w) { return w.shown && w.modal; });
        },
        10000));
    session.press_keys("Return");
    ASSERT_TRUE(tree_shows("2段目", true));

    // Line mode, the pointer over the second pane, then that pane deleted from the tree.
    auto items = open_menu(session, lumet, "e");
    choose(session, lumet, items, "線");
    const int lower_y = main->rect.y + main->rect.height - 80;
    session.move_pointer(main->rect.x + 400, lower_y);
    session.move_pointer(main->rect.x + 402, lower_y + 1);
    session.click(tree_x, main->rect.y + tree_row_y(4));
    session.press_keys("Delete");
    ASSERT_TRUE(tree_shows("2段目", false));

    // The edit menu shows range selection chosen again.
    items = open_menu(session, lumet, "e");
    ASSERT_TRUE(testing_support::item_reading(items, "範囲選択"));
    EXPECT_TRUE(testing_support::item_reading(items, "範囲選択")->checked);
    EXPECT_FALSE(testing_support::item_reading(items, "線")->checked);
    session.press_keys("Escape");
    EXPECT_TRUE(session.wx_assertions().empty());
}

TEST_F(LumetAsAUser, NameGroupsShareRowsAndStepTheChart) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    ASSERT_FALSE(demo().name_group.empty());
    const std::string a = write(dir_ / "A.lqn", demo().name_group);
    const std::string b = write(dir_ / "B.lqn", "1000\t00/00/00\t0\tlast\n");
    const std::string boxes = (dir_ / "boxes.txt").string();
    ::setenv("CORVANE_MESSAGE_BOX_LOG", boxes.c_str(), 1);
    // Replaced stocks title the chart with their code and name; the changed chart is not saved.
    const std::string preferences = std::string(kProfileKey) + "\\Preferences";
    platform::settings::set_number(platform::Hive::User, preferences, "ConfirmModification", 0);
    platform::settings::set_number(platform::Hive::User, preferences, "ReplaceName", 1);
    platform::settings::set_number(platform::Hive::User, preferences, "ReplaceNameWithCode", 1);
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {a});
    ASSERT_TRUE(main);
    ASSERT_TRUE(lumet.wait_until_idle());

    // The group's window has its edit menu after the file menu, and the same commands on the
    // keyboard's context menu; nothing on the clipboard yet, so nothing to paste.
    const std::vector<std::string> edit{"切り取り", "コピー", "全銘柄コピー", "貼り付け", "追加",     "挿入",     "削除",
                                        "上へ",     "下へ",   "並べ替え",     "銘柄置換", "次の銘柄", "前の銘柄", "銘柄情報"};
    auto items = open_menu(session, lumet, "e");
    EXPECT_EQ(labels_of(items), edit);
    ASSERT_TRUE(testing_support::item_reading(items, "貼り付け"));
    EXPECT_FALSE(testing_support::item_reading(items, "貼り付け")->enabled);
    session.press_keys("Escape");
    ASSERT_TRUE(lumet.wait_until_idle());
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("shift+F10");
    items = lumet.wait_for_menu();
    EXPECT_EQ(labels_of(items), edit);
    session.press_keys("Escape");
    ASSERT_TRUE(lumet.wait_until_idle());

    // Every row copied from A, B opened by a second start: pasted before B's entry, in order
    // (text from the clipboard names no continuous futures: those rows come back as the stock).
    session.press_keys("ctrl+shift+c");
    EXPECT_EQ(session.start("lumet", {b}).wait_exit(), 0);
    ASSERT_TRUE(lumet.wait_until_idle());
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+v");
    ASSERT_TRUE(lumet.wait_until_idle());
    session.press_keys("ctrl+s");
    ASSERT_TRUE(lumet.wait_until_idle());
    std::vector<std::string> expected = lines_of(a);
    expected[5] = expected[6] = "1001\t00/00/00\t0\t";
    expected.push_back("1000\t00/00/00\t0\tlast");
    EXPECT_EQ(lines_of(b), expected);

    // Enter on B's selected row (its own entry, after the pasted ones) with no chart open: the
    // box, then a new chart of that stock. The chart's context menu steps it through B past the
    // end (the box), its Shift+Down to the next entry.
    session.press_keys("Return");
    ASSERT_TRUE(lumet.wait_until_idle());
    auto shown = lines_of(boxes);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].find("新規作成の確認\t"), 0u);
    session.right_click(main->rect.centre_x() + 100, main->rect.centre_y());
    auto menu = lumet.wait_for_menu();
    choose(session, lumet, menu, "次の銘柄");
    ASSERT_TRUE(lumet.wait_until_idle());
    session.press_keys("shift+Down");
    ASSERT_TRUE(lumet.wait_until_idle());
    shown = lines_of(boxes);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].find("銘柄群の最後\t"), 0u);
    // The second step showed entry 1 (1301) in the same chart, the first one's chart.
    const std::string texts = platform::text::cp932_to_utf8(lumet.text(kMain));
    EXPECT_NE(texts.find("\n1301 "), std::string::npos) << texts;
    EXPECT_EQ(texts.find("unnamed"), std::string::npos) << texts;
    EXPECT_TRUE(session.wx_assertions().empty());
    exit_through_menu(session, lumet);
}


TEST_F(LumetAsAUser, ToolsAndHelpCommandsOpenTheirSheetsAndBoxes) {
    const std::string boxes = (dir_ / "boxes.txt").string();
    ::setenv("CORVANE_MESSAGE_BOX_LOG", boxes.c_str(), 1);
    // A program folder of the suite's programs without the position ledger's.
    const std::string bin = platform::paths::suite_bin_dir();
    const fs::path programs = dir_ / "bin";
    fs::create_directories(programs);
    for (const auto& entry : fs::directory_iterator(bin))
        if (entry.path().filename() != "tallybook") fs::create_symlink(entry.path(), programs / entry.path().filename());
    ::setenv("CORVANE_BIN_DIR", programs.c_str(), 1);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& lumet = session.start("lumet");
    ::setenv("CORVANE_BIN_DIR", bin.c_str(), 1);
    ASSERT_TRUE(wait_ready(lumet)) << lumet.errors().substr(0, 3000);

    // No position ledger program beside this one: the start's error number.
    choose(session, lumet, open_menu(session, lumet, "t"), "玉帳");
    testing_support::eventually([&] { return !lines_of(boxes).empty(); }, 5000);
    auto shown = lines_of(boxes);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("玉帳プログラムを実行できません。Status: 2"), std::string::npos) << shown[0];

    struct Case {
        std::string menu;
        std::string item;
        std::string dialog;
        std::string keys; // what closes it
    };
    for (const Case& c : {Case{"t", "設定", "設定", "Escape"}, Case{"t", "既定の色", "既定の色", "Return"},
                          Case{"h", "バージョン情報", "バージョン情報", "Return"}}) {
        choose(session, lumet, open_menu(session, lumet, c.menu), c.item);
        ASSERT_TRUE(lumet.wait_for_window(c.dialog)) << platform::text::cp932_to_utf8(c.dialog);
        ASSERT_TRUE(lumet.wait_until_idle());
        session.press_keys(c.keys);
        ASSERT_TRUE(lumet.wait_until_gone(c.dialog)) << platform::text::cp932_to_utf8(c.dialog);
    }
    // The spread chart's sheet from the file menu's "new" submenu.
    choose(session, lumet, open_submenu(session, lumet, "f"), "2銘柄サヤチャート");
    ASSERT_TRUE(lumet.wait_for_window("2銘柄選択"));
    ASSERT_TRUE(lumet.wait_until_idle());
    session.press_keys("Escape");
    ASSERT_TRUE(lumet.wait_until_gone("2銘柄選択"));

    // The default pens' OK wrote all of them.
    EXPECT_EQ(user_string("Chart", "AxisPen"), "-1 0 0 -1 0 0");
    EXPECT_EQ(user_string("Chart", "Series10Pen"), "-1 0 0 -1 0 0");
    EXPECT_TRUE(session.wx_assertions().empty());
    exit_through_menu(session, lumet);
}

// Sixteen charts handed over one by one, as a file manager hands them, more tabs than the frame
// shows at once, then stepped through: each made and each switched to while the status bar takes
// its text, the notebook is never drawn before its tabs are laid out.
TEST_F(LumetAsAUser, ManyChartsDrawTheirTabsWithoutComplaint) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    WindowSession session;
    auto [lumet, main] = start_lumet(session);
    ASSERT_TRUE(main);
    constexpr std::size_t kCharts = 16;
    for (std::size_t i = 1; i <= kCharts; ++i) {
        const std::string chart = write(dir_ / ("moving-average-chart-" + std::to_string(i) + ".lqg"), demo_chart());
        EXPECT_EQ(session.start("lumet", {chart}).wait_exit(), 0);
        ASSERT_TRUE(testing_support::eventually([&] {
            const auto tabs = lumet.tabs(kMain);
            return tabs && tabs->size() == i;
        })) << i;
    }
    session.focus_at(main->rect.centre_x(), main->rect.centre_y());
    for (const char* keys : {"ctrl+Prior", "ctrl+Prior", "ctrl+Next", "ctrl+Prior", "ctrl+Prior"}) {
        session.press_keys(keys);
        ASSERT_TRUE(lumet.wait_until_idle());
    }
    EXPECT_EQ(lumet.errors().find("Gtk-WARNING"), std::string::npos) << lumet.errors().substr(0, 3000);
    exit_through_menu(session, lumet);
}

} // namespace
