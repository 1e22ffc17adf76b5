// lumet as a new user meets it, over the demo database, with real clicks and keys: a new chart
// drawn at once, its series in the tree, Save As and Ctrl+F4 through the document window's own
// menu and keys, the chart back from the recent files, a print preview that fills the page, a
// name group stepping the chart from the chart's own keys, both ledgers; and the column-width
// commands redrawing the chart at once. Every wx assertion and GTK critical fails the test.
#include "lumet_window_fixture.h"

#include <platform/text_encoding.h>
#include <testing/pixels.h>
#include <testing/printout_check.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread> // std::chrono without <chrono>, whose µs literal has no CP932 form
#include <vector>

using namespace chart::test;

namespace {

using testing_support::Image;
using testing_support::Rect;

// Menu items as the user reads them.
const std::string kSaveAs = "名前を付けて保存", kNewSpreadLedger = "全限月サヤ場帳",
                  kNewOptionLedger = "オプション場帳", kNewConditionList = "検索・検証条件", kPreferences = "設定";
constexpr int kCode = 1000;
constexpr int kIndicator = 1043;
constexpr int kDelivery = 1057;

const std::string kStepSheet = "新規チャート";
const std::string kSeriesSheet = "銘柄選択";

using testing_support::eventually;

// The page header of page n: the program, the document in brackets and the page's number.
std::string header_mark(int page, int) {
    return "]  " + std::to_string(page);
}

using testing_support::count_near;
using testing_support::near;
using testing_support::pixel;
using testing_support::settled_capture;
using testing_support::white;

// The series lines of the chart's tree in the window's texts: the tree lists its panes
// unindented and their series indented by two blanks.
std::vector<std::string> tree_series(const std::string& texts) {
    std::vector<std::string> series;
    std::istringstream in(texts);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("  ", 0) == 0 && line.rfind("    ", 0) != 0) series.push_back(line.substr(2));
    return series;
}

// Where the chart draws: the main window's part right of the tree and below the bars, as a
// share of the main window (the tree is 100 pixels wide by default, the scale on the right).
Rect chart_area(const Rect& main) {
    return {main.width * 20 / 100, main.height * 25 / 100, main.width * 68 / 100, main.height * 50 / 100};
}

// Candles: the series' black bodies and wicks in most of the chart's columns.
int candle_columns(const Image& shot, const Rect& area) {
    int columns = 0;
    for (int x = area.x; x < area.x + area.width; ++x) {
        bool dark = false;
        for (int y = area.y; y < area.y + area.height && !dark; ++y)
            dark = near(pixel(shot, x, y), {0, 0, 0}, 40);
        if (dark) ++columns;
    }
    return columns;
}

// The distances between the date grid's month lines (the scale pen's colour from the top of the
// area to its bottom): the drawn column width times the days of a month.
std::vector<int> month_line_distances(const Image& shot, const Rect& area) {
    std::vector<int> lines;
    for (int x = area.x; x < area.x + area.width; ++x) {
        int cyan = 0;
        for (int y = area.y; y < area.y + area.height; ++y)
            if (near(pixel(shot, x, y), {128, 255, 255}, 40)) ++cyan;
        if (cyan > area.height * 6 / 10 && (lines.empty() || x > lines.back() + 1)) lines.push_back(x);
    }
    std::vector<int> distances;
    for (std::size_t i = 1; i < lines.size(); ++i)
        distances.push_back(lines[i] - lines[i - 1]);
    return distances;
}

int median(std::vector<int> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using testing_support::preview_page;

bool ink_in_row(const Image& shot, const Rect& page, int y) {
    for (int x = page.x; x < page.x + page.width; ++x)
        if (!white(pixel(shot, x, y))) return true;
    return false;
}

class NewUser : public LumetAsAUser {
protected:
    // The print preview of the active document from the File menu, checked and closed.
    void check_preview_from_menu(WindowSession& session, WindowProgram& lumet) {
        const auto main = lumet.wait_for_window(kMain);
        ASSERT_TRUE(main);
        const auto preview = testing_support::open_print_preview(session, lumet, *main, "f", "印刷プレビュー");
        ASSERT_TRUE(preview);
        testing_support::check_print_preview(session, lumet, *preview, header_mark);
        ASSERT_TRUE(testing_support::close_print_preview(session, lumet, *preview));
    }

    // The first page of the chart's preview: the header line at the top in the view font (9
    // points) at the printer's resolution, the first strip from a sixteenth of the page's width
    // to its printable right edge.
    static void check_preview_page(const Image& shot) {
        const Rect page = preview_page(shot);
        ASSERT_GT(page.width, 100);
        ASSERT_GT(page.height, page.width);
        int header_top = page.y;
        while (header_top < page.y + page.height / 4 && !ink_in_row(shot, page, header_top))
            ++header_top;
        int header_bottom = header_top;
        while (header_bottom < page.y + page.height / 4 && ink_in_row(shot, page, header_bottom))
            ++header_bottom;
        // A4 (or Letter, the wider) paper: the page's width in inches by its proportions.
        const double inches = static_cast<double>(page.height) / page.width > 1.36 ? 8.27 : 8.5;
        const double pixels_per_inch = page.width / inches;
        // The line of a 9-point font holds its ink: brackets and letters reach over most of it.
        const double line = 9.0 / 72 * pixels_per_inch;
        EXPECT_NEAR(header_bottom - header_top, line, line * 0.45)
            << "header " << header_bottom - header_top << " pixels high, page " << page.width << " wide";

        // The first strip: from the first row below the header whose ink reaches the right tenth of
        // the page (the value scale; the legend above stays left) down to the page's middle. Its
        // columns start at a sixteenth of the page's width; its scale and the volume histogram
        // beside it end at the page's printable right edge, not past it.
        int strip_top = -1;
        for (int y = header_bottom; y < page.y + page.height / 2 && strip_top < 0; ++y)
            for (int x = page.x + page.width * 9 / 10; x < page.x + page.width - 1 && strip_top < 0; ++x)
                if (!white(pixel(shot, x, y))) strip_top = y;
        ASSERT_GE(strip_top, 0) << "no strip";
        int strip_left = page.x + page.width, strip_right = page.x;
        for (int y = strip_top; y < page.y + page.height / 2; ++y)
            for (int x = page.x + 2; x < page.x + page.width - 1; ++x)
                if (!white(pixel(shot, x, y))) {
                    strip_left = std::min(strip_left, x);
                    strip_right = std::max(strip_right, x + 1);
                }
        const double tolerance = page.width * 0.02;
        EXPECT_NEAR(strip_left - page.x, page.width / 16.0, tolerance);
        EXPECT_NEAR(strip_right - page.x, page.width, tolerance);
    }

    // Ctrl+N in the main window, the daily step, then 1301 typed in the series sheet's code.
    static void begin_daily_chart_of_1301(WindowSession& session, WindowProgram& lumet, const Rect& window) {
        session.focus_at(window.centre_x(), window.centre_y());
        session.press_keys("ctrl+n");
        ASSERT_TRUE(lumet.wait_for_window(kStepSheet));
        testing_support::expect_texts_fit(lumet, kStepSheet);
        ASSERT_TRUE(session.click_button(lumet, kStepSheet, "日足"));
        session.press_keys("Return");
        ASSERT_TRUE(lumet.wait_for_window(kSeriesSheet));
        testing_support::expect_texts_fit(lumet, kSeriesSheet);
        // The code field, clicked by its id for the keyboard.
        ASSERT_TRUE(session.click_control(lumet, kSeriesSheet, kCode));
        session.type_text("1301");
    }

    // Waits for a native (GTK) window by its title, which the window probe does not see.
    static bool wait_for_native_window(WindowSession& session, const std::string& title) {
        return eventually([&] { return session.raise_window(title); });
    }

    // The width submenu of the chart window's view menu: its checked item, as the user reads it.
    std::string checked_width(WindowSession& session, WindowProgram& lumet) {
        const auto items = open_submenu(session, lumet, "v");
        EXPECT_EQ(labels_of(items), (std::vector<std::string>{"最大", "大", "中", "小", "最小"}));
        std::string checked;
        for (const auto& item : items)
            if (item.checked) checked = testing_support::read_label(item.label);
        session.press_keys("Escape Escape");
        EXPECT_TRUE(eventually([&] { return !lumet.menu_open(); }));
        return checked;
    }
};

TEST_F(NewUser, ColumnWidthCommandsRedrawTheChartAtOnceAndMarkTheirItem) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string path = write(dir_ / "chart.lqg", demo_chart());
    // A main window as wide as the screen: at the widest columns a month takes some 340 pixels.
    const std::string geometry = std::string(kProfileKey) + "\\Geometry";
    for (const auto& [entry, value] :
         {std::pair<const char*, std::uint32_t>{"X", 0}, {"Y", 0}, {"Width", 1260}, {"Height", 980}})
        platform::settings::set_number(platform::Hive::User, geometry, entry, value);
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {path});
    ASSERT_TRUE(main);
    const Rect area = chart_area(main->rect);
    ASSERT_TRUE(eventually([&] { return candle_columns(session.capture(main->rect), area) > area.width / 4; }));

    struct Case {
        std::string keys;
        int pixels;
        std::string width; // the width submenu's item it checks
    };
    std::map<int, int> distance;
    for (const Case& c : {Case{"ctrl+5", 16, "最大"}, Case{"ctrl+1", 2, "最小"}}) {
        session.click(area.centre_x(), area.centre_y());
        session.press_keys(c.keys);
        // Redrawn at once: no other input comes before the picture changes.
        ASSERT_TRUE(eventually([&] {
            distance[c.pixels] = median(month_line_distances(session.capture(main->rect), area));
            return distance[c.pixels] > 0 && (c.pixels == 16 ? distance[c.pixels] > 200 : distance[c.pixels] < 60);
        })) << c.keys
            << ": month lines " << distance[c.pixels] << " apart";
        EXPECT_EQ(checked_width(session, lumet), c.width) << c.keys;
    }
    // About a month of trading days a month line, 16 and 2 pixels a day.
    EXPECT_NEAR(static_cast<double>(distance[16]) / distance[2], 8.0, 1.5);
    exit_through_menu(session, lumet);
}

// The demo's whole history charted at the narrowest and the widest columns: on the screen and in
// the print preview from the File menu, every date and scale label reads, none over another or
// run into it, none over a mark, none cut by the window.
TEST_F(NewUser, TheDemoHistoryReadsAtTheNarrowestAndWidestColumnsOnScreenAndOnPaper) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string path = write(dir_ / "chart.lqg", demo_chart());
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {path});
    ASSERT_TRUE(main);
    const Rect area = chart_area(main->rect);
    ASSERT_TRUE(eventually([&] { return candle_columns(session.capture(main->rect), area) > area.width / 4; }));
    for (const auto& [keys, width] : {std::pair<const char*, const char*>{"ctrl+1", "最小"}, {"ctrl+5", "最大"}}) {
        SCOPED_TRACE(keys);
        session.click(area.centre_x(), area.centre_y());
        session.press_keys(keys);
        ASSERT_TRUE(lumet.wait_until_idle());
        EXPECT_EQ(checked_width(session, lumet), width);
        // The right end, where the chart opens, and the start of the history.
        EXPECT_TRUE(testing_support::expect_drawn_texts_read(lumet, kMain));
        session.click(area.centre_x(), area.centre_y());
        session.press_keys("Home");
        ASSERT_TRUE(lumet.wait_until_idle());
        EXPECT_TRUE(testing_support::expect_drawn_texts_read(lumet, kMain));
        // The whole history, as the range question offers it.
        const auto preview = testing_support::open_print_preview(session, lumet, *main, "f", "印刷プレビュー", [&] {
            ASSERT_TRUE(lumet.wait_for_window("印刷範囲の確認"));
            session.press_keys("Return");
            ASSERT_TRUE(lumet.wait_until_gone("印刷範囲の確認"));
        });
        ASSERT_TRUE(preview);
        testing_support::check_print_preview(session, lumet, *preview, header_mark);
        // The preview's own texts in Japanese, as the rest of the window reads.
        const std::string texts = lumet.text(preview->title);
        EXPECT_EQ(texts.find("Page "), std::string::npos) << texts;
        EXPECT_EQ(texts.find(" of "), std::string::npos) << texts;
        ASSERT_TRUE(testing_support::close_print_preview(session, lumet, *preview));
    }
    exit_through_menu(session, lumet);
}

// A new condition list holds its default condition (出来高 > 1000); F5 runs it at once, and on
// the demo database it finds stocks: the result opens as a name group with them.
TEST_F(NewUser, ANewConditionListRunWithF5FindsStocks) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    // The result comes beside the list, in the folder the program works in.
    platform::settings::set_string(platform::Hive::User, std::string(kProfileKey) + "\\Preferences", "CurrentDirectory",
                                   dir_.string());
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {});
    ASSERT_TRUE(main);

    choose(session, lumet, open_submenu(session, lumet, "f"), kNewConditionList);
    ASSERT_EQ(wait_for_tabs(lumet, 1).size(), 1u);
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("F5");
    ASSERT_TRUE(lumet.wait_for_window("検索対象"));
    settled_capture(session, {0, 0, 1280, 1024});
    session.press_keys("Return");
    ASSERT_TRUE(lumet.wait_until_gone("検索対象"));

    // The tool's result, opened as the second window once the search over the whole demo
    // database is done (a while on a loaded machine).
    testing_support::eventually(
        [&] { return lumet.tabs(kMain).value_or(std::vector<testing_support::TabState>{}).size() == 2; }, 120000);
    const auto tabs = wait_for_tabs(lumet, 2);
    ASSERT_EQ(tabs.size(), 2u);
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().extension() == ".lqn") found = lines_of(entry.path().string());
    EXPECT_GT(found.size(), 5u) << "stocks with more than 1000 units traded on the last day";
    exit_through_menu(session, lumet);
}

// Enter on a focused choice box presses the sheet's OK button; GTK alone would open the box's list.
TEST_F(NewUser, EnterOnAChoiceBoxPressesTheDefaultButton) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {});
    ASSERT_TRUE(main);
    ASSERT_NO_FATAL_FAILURE(begin_daily_chart_of_1301(session, lumet, main->rect));
    // The indicator box has the keyboard once Down has stepped its choice.
    session.press_keys("alt+i");
    ASSERT_TRUE(eventually([&] {
        auto indicator = lumet.control(kSeriesSheet, kIndicator);
        if (indicator && indicator->value != "四本値") return true;
        session.press_keys("Down");
        return false;
    }));
    session.press_keys("Return");
    ASSERT_TRUE(lumet.wait_until_gone(kSeriesSheet));
    ASSERT_TRUE(eventually([&] { return tree_series(platform::text::cp932_to_utf8(lumet.text(kMain))).size() == 1; }));
}

TEST_F(NewUser, ChartsSavesReopensPrintsStepsAndOpensTheLedgers) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string references = std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/chart/ui/shell/tests/references/";
    WindowSession session;
    ASSERT_TRUE(session.ready());
    session.move_pointer(0, 0);
    auto [lumet, main] = start_lumet(session, {});
    ASSERT_TRUE(main);
    const Rect area = chart_area(main->rect);
    auto texts = [&] { return platform::text::cp932_to_utf8(lumet.text(kMain)); };

    // Ctrl+N: the step, then the instrument; the chart draws its candles at once, its series in
    // the tree.
    ASSERT_NO_FATAL_FAILURE(begin_daily_chart_of_1301(session, lumet, main->rect));
    session.press_keys("Return");
    ASSERT_TRUE(lumet.wait_until_gone(kSeriesSheet));
    ASSERT_TRUE(eventually([&] { return tree_series(texts()).size() == 1; })) << texts();
    EXPECT_NE(texts().find(reinterpret_cast<const char*>(u8"チャート1")), std::string::npos) << texts();
    ASSERT_TRUE(eventually([&] { return candle_columns(session.capture(main->rect), area) > area.width / 2; }));
    session.move_pointer(0, 0);
    EXPECT_EQ(
        testing_support::compare_with_reference(settled_capture(session, main->rect), references + "new_chart.png"),
        "");
    // The tree at its first width shows its series' names whole.
    testing_support::expect_texts_fit(lumet, kMain);

    // A 13-day average added from the tree: two series, its line in the second series' pen.
    session.click(main->rect.x + 40, main->rect.y + main->rect.height / 3);
    // The tree takes the keyboard a moment after the click: the keys again if they came early.
    ASSERT_TRUE(eventually(
        [&] {
            session.press_keys("Home Down Insert");
            return lumet.wait_for_window(kSeriesSheet, 3000).has_value();
        },
        12000));
    // The indicator box by its mnemonic; Down steps its choice with the list closed, Enter is OK.
    session.press_keys("alt+i");
    ASSERT_TRUE(eventually([&] {
        auto indicator = lumet.control(kSeriesSheet, kIndicator);
        if (indicator && indicator->value == "移動平均") return true;
        session.press_keys("Down");
        return false;
    }));
    session.press_keys("Return");
    ASSERT_TRUE(lumet.wait_until_gone(kSeriesSheet));
    ASSERT_TRUE(eventually([&] { return tree_series(texts()).size() == 2; })) << texts();
    ASSERT_TRUE(eventually([&] { return count_near(session.capture(main->rect), area, {128, 32, 0}, 50) > 100; }));

    // Save As through the document window's file menu, then Ctrl+F4 closes it unasked.
    const fs::path saved = dir_ / "a.lqg";
    choose(session, lumet, open_menu(session, lumet, "f"), kSaveAs);
    ASSERT_TRUE(wait_for_native_window(session, "名前を付けて保存"));
    // The dialog takes the keyboard once it is drawn.
    settled_capture(session, {0, 0, 1280, 1024});
    session.press_keys("ctrl+a");
    session.type_text(saved.string());
    session.press_keys("Return");
    ASSERT_TRUE(eventually([&] { return fs::exists(saved) && fs::file_size(saved) > 0; }));
    ASSERT_TRUE(eventually([&] { return texts().find("a.lqg") != std::string::npos; })) << texts();
    session.click(area.centre_x(), area.centre_y());
    session.press_keys("ctrl+F4");
    ASSERT_TRUE(eventually([&] { return texts().find("a.lqg") == std::string::npos; })) << texts();

    // The recent file stands above the exit item; chosen, the chart comes back with both series.
    auto file = open_menu(session, lumet, "f");
    auto recent = std::find_if(file.begin(), file.end(),
                               [](const auto& item) { return item.label.find("a.lqg") != std::string::npos; });
    ASSERT_NE(recent, file.end());
    auto exit = std::find_if(file.begin(), file.end(),
                             [](const auto& item) { return testing_support::read_label(item.label) == kExit; });
    ASSERT_NE(exit, file.end());
    EXPECT_LT(recent - file.begin(), exit - file.begin());
    EXPECT_TRUE((recent - 1)->separator);
    EXPECT_TRUE((exit - 1)->separator);
    choose(session, lumet, file, testing_support::read_label(recent->label));
    ASSERT_TRUE(eventually([&] { return tree_series(texts()).size() == 2; })) << texts();
    // The chart's menus take the menu bar once lumet has done with opening it.
    ASSERT_TRUE(lumet.wait_until_idle());

    // The preview: the range question, then pages whose first strip spans the printable width.
    const auto preview = testing_support::open_print_preview(session, lumet, *main, "f", "印刷プレビュー", [&] {
        ASSERT_TRUE(lumet.wait_for_window("印刷範囲の確認"));
        session.press_keys("Return");
        ASSERT_TRUE(lumet.wait_until_gone("印刷範囲の確認"));
    });
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->title, "a.lqg");
    const Image page_shot = testing_support::settled_preview(session, *preview);
    EXPECT_EQ(
        testing_support::compare_with_reference(testing_support::page_picture(page_shot), references + "preview.png"),
        "");
    ASSERT_NO_FATAL_FAILURE(check_preview_page(page_shot));
    testing_support::check_print_preview(session, lumet, *preview, header_mark);
    // Escape in the preview closes it.
    ASSERT_TRUE(testing_support::close_print_preview(session, lumet, *preview));

    // A name group, and with the preference to title charts by their stock, Shift+Down in the
    // chart steps it to the group's next stock: the tab's title follows.
    const std::string group = write(dir_ / "g.lqn", "1301\t00/00/00\t0\t\n1328\t00/00/00\t0\t\n");
    EXPECT_EQ(session.start("lumet", {group}).wait_exit(), 0);
    ASSERT_TRUE(eventually([&] { return texts().find("g.lqn") != std::string::npos; })) << texts();
    ASSERT_NO_FATAL_FAILURE(check_preview_from_menu(session, lumet));
    choose(session, lumet, open_menu(session, lumet, "t"), kPreferences);
    ASSERT_TRUE(lumet.wait_for_window("設定"));
    ASSERT_TRUE(session.click_button(lumet, "設定", "新規作成、銘柄置換時にタイトルに銘柄名を設定"));
    session.press_keys("Return");
    ASSERT_TRUE(lumet.wait_until_gone("設定"));
    // Back to the chart's tab, then into its chart.
    ASSERT_TRUE(eventually([&] {
        session.press_keys("ctrl+Tab");
        return texts().find("a.lqg") != std::string::npos;
    }));
    session.click(area.centre_x(), area.centre_y());
    session.press_keys("shift+Down");
    ASSERT_TRUE(eventually([&] { return texts().find("a.lqg") == std::string::npos; })) << texts();

    // The ledgers a new user opens from the file menu's new submenu.
    choose(session, lumet, open_submenu(session, lumet, "f"), kNewSpreadLedger);
    ASSERT_TRUE(lumet.wait_for_window("先物銘柄選択"));
    // The code field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(lumet, "先物銘柄選択", kCode));
    // The box shows the code chosen last (the chart's 1301): typed over with the index futures.
    session.press_keys("ctrl+a");
    session.type_text("1001");
    session.press_keys("Return");
    ASSERT_TRUE(lumet.wait_until_gone("先物銘柄選択"));
    session.move_pointer(0, 0);
    const Image spread_ledger = settled_capture(session, main->rect);
    // The month chart left of the table: its price line and markers in black between the axes
    // (the left fifth of the window below the tabs, right of the value labels).
    const Rect month_chart{main->rect.width * 8 / 100, main->rect.height * 20 / 100, main->rect.width * 11 / 100,
                           main->rect.height * 70 / 100};
    EXPECT_GT(count_near(spread_ledger, month_chart, {0, 0, 0}, 60), 10) << "no price line in the month chart";
    EXPECT_EQ(testing_support::compare_with_reference(spread_ledger, references + "spread_ledger.png"), "");
    ASSERT_NO_FATAL_FAILURE(check_preview_from_menu(session, lumet));

    choose(session, lumet, open_submenu(session, lumet, "f"), kNewOptionLedger);
    ASSERT_TRUE(lumet.wait_for_window("オプション銘柄選択"));
    // The code field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(lumet, "オプション銘柄選択", kCode));
    session.press_keys("ctrl+a");
    session.type_text("8301");
    // A delivery of its series: the delivery box by its mnemonic, Down steps it through the list.
    const std::string before =
        lumet.control("オプション銘柄選択", kDelivery).value_or(testing_support::ControlState{}).value;
    session.press_keys("alt+d");
    ASSERT_TRUE(eventually([&] {
        auto delivery = lumet.control("オプション銘柄選択", kDelivery);
        if (delivery && !delivery->value.empty() && delivery->value != before) return true;
        session.press_keys("Down");
        return false;
    }));
    session.press_keys("Return");
    ASSERT_TRUE(lumet.wait_until_gone("オプション銘柄選択"));
    session.move_pointer(0, 0);
    const Image option_ledger = settled_capture(session, main->rect);
    EXPECT_EQ(testing_support::compare_with_reference(option_ledger, references + "option_ledger.png"), "");
    ASSERT_NO_FATAL_FAILURE(check_preview_from_menu(session, lumet));

    EXPECT_TRUE(session.toolkit_faults().empty());
}

} // namespace
