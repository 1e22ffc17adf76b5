// lumet as a user meets it the second time: a second chart and a second start keep every tree's
// names whole, a divider the user dragged is kept, a chart's table window closes alone, the
// status bar reads the window in front, and the scale dialog shows its values whole.
#include <platform/settings_store.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include "shell/tests/lumet_window_fixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace chart::test;

namespace {

// The right edge of the property tree on the main window's row `y`: where the first long run of
// white (the tree's empty space below its items) ends, at its border or the divider beside it.
std::optional<int> tree_right_edge(WindowSession& session, const testing_support::WindowState& main, int y) {
    const testing_support::Image row = session.capture({main.rect.x, y, main.rect.width, 1});
    int white = 0;
    for (int x = 0; x < row.width; ++x) {
        const unsigned char* p = &row.rgb[3 * static_cast<std::size_t>(x)];
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
            ++white;
            continue;
        }
        if (white >= 40) return main.rect.x + x;
        white = 0;
    }
    return std::nullopt;
}

// A row of the tree below the demo chart's few items, above the status bar.
int empty_tree_row(const testing_support::WindowState& main) {
    return main.rect.y + main.rect.height - 80;
}

// The status bar's read-out of a chart's cursor ("05/12/29 木 : 5845.41 ..."), or nothing.
std::string read_out_line(WindowProgram& lumet) {
    std::istringstream lines(lumet.text(kMain));
    static const std::regex day(R"(\d\d/\d\d/\d\d .*)");
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, day)) return line;
    return "";
}

// Whether the status bar shows the idle text.
bool shows_idle_text(WindowProgram& lumet) {
    return lumet.text(kMain).find("\nレディ\n") != std::string::npos;
}

// The line after `label` among a window's texts: the edit beside that label.
std::string text_after(const std::string& texts, const std::string& label) {
    std::istringstream lines(texts);
    for (std::string line; std::getline(lines, line);)
        if (line == label && std::getline(lines, line)) return line;
    return "<no " + label + ">";
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LumetTheSecondTime : public LumetAsAUser {
protected:
    // Shows each chart's window by a click on its tab's label (left of its button) and checks
    // that every text of the main window, the tree's series names among them, shows whole.
    void expect_every_tree_whole(WindowSession& session, WindowProgram& lumet, std::size_t charts) {
        const auto tabs = wait_for_tabs(lumet, charts);
        ASSERT_EQ(tabs.size(), charts);
        for (const auto& tab : tabs) {
            SCOPED_TRACE(tab.title);
            session.click(tab.close->x - 12, tab.close->centre_y());
            ASSERT_TRUE(lumet.wait_until_idle());
            // The tree grows to its names while the program is idle.
            testing_support::eventually([&] {
                const auto cut = lumet.cut_texts(kMain);
                return cut && cut->empty();
            });
            EXPECT_TRUE(testing_support::expect_texts_fit(lumet, kMain));
        }
    }

    // Brings a document's window to the front by a click on its tab's label.
    static void bring_to_front(WindowSession& session, WindowProgram& lumet, const testing_support::TabState& tab) {
        session.click(tab.close->x - 12, tab.close->centre_y());
        ASSERT_TRUE(lumet.wait_until_idle());
    }

    // lumet started on the first chart, with the second handed over by a second start.
    testing_support::ShownProgram start_on_two(WindowSession& session, const std::string& first,
                                               const std::string& second) {
        auto shown = start_lumet(session, {first});
        if (shown.main) {
            EXPECT_EQ(session.start("lumet", {second}).wait_exit(), 0);
        }
        return shown;
    }
};

TEST_F(LumetTheSecondTime, EveryTreeShowsItsNamesWholeUntilTheUserDragsTheDivider) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string first = write(dir_ / "first.lqg", demo_chart());
    const std::string second = write(dir_ / "second.lqg", demo_chart());
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        WindowSession session;
        auto [lumet, main] = start_on_two(session, first, second);
        ASSERT_TRUE(main);
        expect_every_tree_whole(session, lumet, 2);
        // Grown to its names, a tree's width stays its window's: nothing is written.
        EXPECT_FALSE(user_number("Geometry", "ChartPropertyPaneWidth"));
        exit_through_menu(session, lumet);
    }

    // The user drags the divider of one chart 40 pixels to the right: that width is written at
    // once, and at the next start every chart opens with it.
    int dragged = 0;
    {
        WindowSession session;
        auto [lumet, main] = start_on_two(session, first, second);
        ASSERT_TRUE(main);
        ASSERT_EQ(wait_for_tabs(lumet, 2).size(), 2u);
        ASSERT_TRUE(lumet.wait_until_idle());
        const int y = empty_tree_row(*main);
        const auto edge = tree_right_edge(session, *main, y);
        ASSERT_TRUE(edge);
        session.drag(*edge + 2, y, *edge + 42, y);
        ASSERT_TRUE(
            testing_support::eventually([&] { return user_number("Geometry", "ChartPropertyPaneWidth").has_value(); }));
        dragged = static_cast<int>(*user_number("Geometry", "ChartPropertyPaneWidth"));
        EXPECT_NEAR(dragged, *edge - main->rect.x + 40, 4);
        ASSERT_TRUE(lumet.wait_until_idle());
        EXPECT_NEAR(tree_right_edge(session, *main, y).value_or(0), *edge + 40, 2);
        exit_through_menu(session, lumet);
    }
    WindowSession session;
    auto [lumet, main] = start_on_two(session, first, second);
    ASSERT_TRUE(main);
    const auto tabs = wait_for_tabs(lumet, 2);
    ASSERT_EQ(tabs.size(), 2u);
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.title);
        session.click(tab.close->x - 12, tab.close->centre_y());
        ASSERT_TRUE(lumet.wait_until_idle());
        const auto edge = tree_right_edge(session, *main, empty_tree_row(*main));
        ASSERT_TRUE(edge);
        EXPECT_NEAR(*edge - main->rect.x, dragged, 4);
    }
    EXPECT_EQ(user_number("Geometry", "ChartPropertyPaneWidth"), static_cast<std::uint32_t>(dragged));
    exit_through_menu(session, lumet);
}

// A chart's table is one more window of the chart: closed by its tab's button or by Ctrl+F4 it
// goes alone, the chart staying as it was and asking nothing, also when changed. The chart's own
// window is its last: closing it closes the document, with the question to save the change.
TEST_F(LumetTheSecondTime, TheTableOfAChartClosesAlone) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string path = write(dir_ / "chart.lqg", demo_chart());
    const std::string boxes = (dir_ / "boxes.txt").string();
    ::setenv("CORVANE_MESSAGE_BOX_LOG", boxes.c_str(), 1);
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {path});
    ASSERT_TRUE(main);
    ASSERT_EQ(wait_for_tabs(lumet, 1).size(), 1u);

    // A change: the tree takes the keyboard and deletes the first pane's first series.
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("Tab Home Down Delete");
    ASSERT_TRUE(lumet.wait_until_idle());
    const std::string chart_title = wait_for_tabs(lumet, 1).at(0).title;
    const std::string tree = lumet.text(kMain);

    for (const std::string how : {"button", "ctrl+F4"}) {
        SCOPED_TRACE(how);
        auto items = open_menu(session, lumet, "v");
        choose(session, lumet, items, "表形式");
        auto tabs = wait_for_tabs(lumet, 2);
        ASSERT_EQ(tabs.size(), 2u);
        ASSERT_TRUE(lumet.wait_until_idle());
        if (how == "button")
            session.click(tabs[1].close->centre_x(), tabs[1].close->centre_y());
        else
            session.press_keys(how);
        tabs = wait_for_tabs(lumet, 1);
        ASSERT_EQ(tabs.size(), 1u);
        ASSERT_TRUE(lumet.wait_until_idle());
        EXPECT_EQ(tabs[0].title, chart_title);
        EXPECT_EQ(lumet.text(kMain), tree);
        EXPECT_EQ(lines_of(boxes), std::vector<std::string>{});
        // Read as a screen reader reads the windows left: nothing of the table's remains to fault.
        EXPECT_TRUE(testing_support::read_as_screen_reader(lumet));
    }
    // Nothing was saved.
    EXPECT_EQ(fs::file_size(path), demo_chart().size());

    // The chart's window is its document's last: closed, it asks to save the change.
    const auto tabs = wait_for_tabs(lumet, 1);
    ASSERT_EQ(tabs.size(), 1u);
    session.click(tabs[0].close->centre_x(), tabs[0].close->centre_y());
    EXPECT_EQ(wait_for_tabs(lumet, 0).size(), 0u);
    const auto asked = lines_of(boxes);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("保存"), std::string::npos) << asked[0];
    exit_through_menu(session, lumet);
}

// The splash lies above the main window for its time, also on a screen without a window
// manager, where the window shown last would cover the others.
TEST_F(LumetTheSecondTime, TheSplashShowsAboveTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    ::setenv("CORVANE_TEST_SPLASH_MS", "30000", 1);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& lumet = session.start("lumet");
    const auto splash = lumet.wait_for_window(kSplash);
    ASSERT_TRUE(splash);
    ASSERT_TRUE(lumet.wait_for_window(kMain));
    ASSERT_TRUE(lumet.wait_until_idle());
    // The picture's blue, not the main window's grey and white, fills the splash's place.
    const testing_support::Image shot = session.capture(splash->rect);
    std::size_t blue = 0;
    for (std::size_t i = 0; i + 2 < shot.rgb.size(); i += 3)
        if (shot.rgb[i + 2] > shot.rgb[i] + 40) ++blue;
    EXPECT_GT(blue, shot.rgb.size() / 3 * 3 / 4);
    session.focus_at(splash->rect.centre_x(), splash->rect.centre_y());
    session.press_keys("Escape");
    ASSERT_TRUE(lumet.wait_until_gone(kSplash));
    exit_through_menu(session, lumet);
}

// The status bar reads the window in front: each chart its own cursor's read-out, a name group
// the idle text, whichever tab was in front before; a chart closed leaves the bar to the window
// then in front.
TEST_F(LumetTheSecondTime, TheStatusBarReadsTheWindowInFront) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string group = write(dir_ / "group.lqn", demo().name_group);
    WindowSession session;
    auto [lumet, main] =
        start_on_two(session, write(dir_ / "first.lqg", demo_chart()), write(dir_ / "second.lqg", demo_chart()));
    ASSERT_TRUE(main);
    EXPECT_EQ(session.start("lumet", {group}).wait_exit(), 0);
    const auto tabs = wait_for_tabs(lumet, 3);
    ASSERT_EQ(tabs.size(), 3u);

    // Each chart's cursor on a day of its own: a click in its chart, further right in the second.
    std::string read_out[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_NO_FATAL_FAILURE(bring_to_front(session, lumet, tabs[i]));
        session.click(main->rect.centre_x() + 80 * i, main->rect.centre_y());
        ASSERT_TRUE(lumet.wait_until_idle());
        ASSERT_TRUE(testing_support::eventually([&] {
            read_out[i] = read_out_line(lumet);
            return !read_out[i].empty() && (i == 0 || read_out[i] != read_out[0]);
        })) << read_out[i];
    }

    for (int front : {2, 0, 2, 1, 0, 1}) {
        SCOPED_TRACE(tabs[front].title);
        ASSERT_NO_FATAL_FAILURE(bring_to_front(session, lumet, tabs[front]));
        if (front == 2) {
            EXPECT_EQ(read_out_line(lumet), "");
            EXPECT_TRUE(shows_idle_text(lumet)) << lumet.text(kMain);
        } else {
            EXPECT_EQ(read_out_line(lumet), read_out[front]);
        }
    }

    // The second chart, in front, closed by its tab's button: its read-out goes with it.
    session.click(tabs[1].close->centre_x(), tabs[1].close->centre_y());
    ASSERT_EQ(wait_for_tabs(lumet, 2).size(), 2u);
    ASSERT_TRUE(lumet.wait_until_idle());
    const std::string left = read_out_line(lumet);
    EXPECT_TRUE(left == read_out[0] || (left.empty() && shows_idle_text(lumet))) << lumet.text(kMain);
    exit_through_menu(session, lumet);
}

// 段の設定 shows the pane's scale as its labels read it, whole in its edits. OK on what it shows
// keeps the values the chart had to their last bit: a maximum fixed as shown is stored as it was.
TEST_F(LumetTheSecondTime, TheScaleDialogShowsItsValuesWholeAndOkKeepsThem) {
    ASSERT_NO_FATAL_FAILURE(use_demo_database());
    const std::string path = write(dir_ / "chart.lqg", demo_chart());
    const std::string dialog = "段の設定";
    WindowSession session;
    auto [lumet, main] = start_lumet(session, {path});
    ASSERT_TRUE(main);
    ASSERT_EQ(wait_for_tabs(lumet, 1).size(), 1u);
    // The first pane's settings from the tree: Tab to it, its first item, Enter.
    const auto open_dialog = [&] {
        session.click(main->rect.centre_x(), main->rect.centre_y());
        session.press_keys("Tab Home Return");
        ASSERT_TRUE(lumet.wait_for_window(dialog));
        ASSERT_TRUE(lumet.wait_until_idle());
    };
    const auto save = [&] {
        session.press_keys("ctrl+s");
        EXPECT_TRUE(lumet.wait_until_idle());
        return file_bytes(path);
    };

    ASSERT_NO_FATAL_FAILURE(open_dialog());
    EXPECT_TRUE(testing_support::expect_texts_fit(lumet, dialog));
    const std::string texts = lumet.text(dialog);
    static const std::regex scale_label(R"(-?\d+(\.\d+)?)");
    for (const char* label : {"最大値", "最小値", "目盛幅"}) {
        const std::string shown = text_after(texts, label);
        SCOPED_TRACE(shown);
        EXPECT_TRUE(std::regex_match(shown, scale_label));
        std::size_t digits = 0;
        for (std::size_t i = shown.find_first_not_of("-0."); i < shown.size(); ++i)
            digits += shown[i] != '.';
        EXPECT_LE(digits, 6u);
    }
    EXPECT_GT(std::stod(text_after(texts, "最大値")), std::stod(text_after(texts, "最小値")));

    // OK as shown, then saved; again with the maximum fixed as it shows.
    ASSERT_TRUE(session.click_button(lumet, dialog, "OK"));
    ASSERT_TRUE(lumet.wait_until_gone(dialog));
    const std::string before = save();
    ASSERT_NO_FATAL_FAILURE(open_dialog());
    EXPECT_EQ(lumet.text(dialog), texts);
    ASSERT_TRUE(session.click_button(lumet, dialog, "最大値固定"));
    ASSERT_TRUE(testing_support::eventually([&] {
        const auto box = lumet.control(dialog, 1010);
        return box && box->value == "1";
    }));
    ASSERT_TRUE(session.click_button(lumet, dialog, "OK"));
    ASSERT_TRUE(lumet.wait_until_gone(dialog));
    const std::string after = save();

    // The files differ in the fixed-maximum flag alone.
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) changed.push_back(i);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(before[changed[0]], 0);
    EXPECT_EQ(after[changed[0]], 1);
    exit_through_menu(session, lumet);
}

} // namespace
