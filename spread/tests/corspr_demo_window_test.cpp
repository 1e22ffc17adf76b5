// A newcomer's first signal search, over the demo database: the search over its last year lists
// signals, and a double click on one opens the pair's chart. Any wx assertion or GTK critical
// fails the test.
#include "corspr_user.h"

#include <platform/text_encoding.h>
#include <testing/printout_check.h>

#include <regex>
#include <sstream>

namespace {

using namespace corspr_user;
using testing_support::Image;
using testing_support::Rect;

const std::string kPeriodDialog = "日付指定";
const std::string kSearch = "検索";
constexpr int kFirstDate = corspr::ids::FirstDate, kLastDate = corspr::ids::LastDate;

class CorsprNewcomer : public CorsprUser {};

// The rows where two pictures of the same part of the screen differ: the first and last of them.
std::pair<int, int> changed_rows(const Image& a, const Image& b) {
    int first = -1, last = -1;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + x) * 3;
            if (a.rgb[at] != b.rgb[at] || a.rgb[at + 1] != b.rgb[at + 1] || a.rgb[at + 2] != b.rgb[at + 2]) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return {first, last};
}

bool has_colour(const Image& image, int x, int y, unsigned char r, unsigned char g, unsigned char b) {
    const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return p[0] == r && p[1] == g && p[2] == b;
}

// The cursor pen's colour (0x601010: red and green 0x10, blue 0x60) and the scale pen's, which
// draws the month lines (0x800000: blue 0x80, a dotted line the toolkit draws a little lighter).
bool cursor_pixel(const Image& image, int x, int y) {
    return has_colour(image, x, y, 0x10, 0x10, 0x60);
}
bool scale_pixel(const Image& image, int x, int y) {
    const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
    return p[0] == p[1] && p[0] <= 0x20 && p[2] >= 0x80 && p[2] - p[0] >= 0x60;
}

// The x of every column that holds the cursor's colour in at least 40 rows.
std::vector<int> cursor_columns(const Image& image) {
    std::vector<int> found;
    for (int x = 0; x < image.width; ++x) {
        int hits = 0;
        for (int y = 0; y < image.height; ++y)
            hits += cursor_pixel(image, x, y);
        if (hits >= 40) found.push_back(x);
    }
    return found;
}

// The plots of the two panes, top and bottom row, as the cursor line at x runs down them: one
// run of its colour a pane.
std::vector<std::pair<int, int>> cursor_runs(const Image& image, int x) {
    std::vector<std::pair<int, int>> runs;
    int start = -1, gap = 0;
    for (int y = 0; y <= image.height; ++y) {
        const bool on = y < image.height && cursor_pixel(image, x, y);
        if (on) {
            if (start < 0) start = y;
            gap = 0;
        } else if (start >= 0 && ++gap > 3) {
            if (y - gap - start >= 40) runs.push_back({start, y - gap});
            start = -1;
        }
    }
    return runs;
}

// The x of every month line (a dotted vertical line of the scale pen) across a pane's plot rows.
std::vector<int> month_lines(const Image& image, std::pair<int, int> rows) {
    std::vector<int> found;
    for (int x = 0; x < image.width; ++x) {
        int hits = 0;
        for (int y = rows.first; y <= rows.second; ++y)
            hits += scale_pixel(image, x, y);
        if (hits >= (rows.second - rows.first) / 4) found.push_back(x);
    }
    return found;
}

// The status bar's read-out of a chart's cursor ("02/01/18 1413, 1374 39"), or nothing.
std::string read_out_line(WindowProgram& program) {
    std::istringstream lines(program.text(kMain));
    static const std::regex day(R"(\d\d/\d\d/\d\d .*)");
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, day)) return line;
    return "";
}

// Waits until a picture of the area no longer changes: the program has drawn what it had to.
Image settled_capture(WindowSession& session, const Rect& area) {
    Image settled = session.capture(area);
    EXPECT_TRUE(eventually([&] {
        pause(500);
        Image now = session.capture(area);
        const bool same = now.rgb == settled.rgb;
        settled = std::move(now);
        return same;
    }));
    return settled;
}

TEST_F(CorsprNewcomer, TheSearchOverTheLastYearListsSignalsAndADoubleClickOpensThePairsChart) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_quietly(session);
    const auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    choose_from_menu(session, program, "a", kSearch);
    ASSERT_TRUE(program.wait_for_window(kPeriodDialog));
    ASSERT_TRUE(program.wait_until_idle());
    // The demo's last year.
    ASSERT_TRUE(session.click_control(program, kPeriodDialog, kFirstDate)); // a field: clicked for the keys
    session.press_keys("ctrl+a 0 5 slash 0 1 slash 0 1");
    ASSERT_TRUE(session.click_control(program, kPeriodDialog, kLastDate));
    session.press_keys("ctrl+a 0 5 slash 1 2 slash 3 1");
    ASSERT_TRUE(session.click_button(program, kPeriodDialog, "OK"));
    ASSERT_TRUE(program.wait_until_gone(kPeriodDialog));

    // The table of signals: its selection steps from the header over the blank row above the
    // first pair to that pair's first signal (only rows of signals take it). Where it moved
    // between the blank row and the signal shows where the signal's row lies.
    const auto tabs = program.tabs(kMain);
    ASSERT_TRUE(tabs && tabs->size() == 1u);
    const Rect table{main->rect.x, main->rect.y, main->rect.width, main->rect.height};
    // Once the search has ended: the table no longer changes.
    Image settled = session.capture(table);
    ASSERT_TRUE(eventually([&] {
        pause(500);
        Image now = session.capture(table);
        const bool same = now.rgb == settled.rgb;
        settled = std::move(now);
        return same;
    }));
    session.press_keys("Down");
    ASSERT_TRUE(program.wait_until_idle());
    const Image blank_selected = session.capture(table);
    session.press_keys("Down");
    Image signal_selected;
    std::pair<int, int> rows{-1, -1};
    ASSERT_TRUE(eventually([&] {
        signal_selected = session.capture(table);
        rows = changed_rows(blank_selected, signal_selected);
        return rows.first >= 0;
    })) << "no signal row took the selection";
    // The lower of the two rows that changed is the signal's.
    const int signal_y = table.y + rows.second - (rows.second - rows.first) / 4;
    // On its date, in the first column.
    session.double_click(table.x + 20, signal_y);

    // The pair's chart opens as a second window, titled with the two contracts' name.
    ASSERT_TRUE(eventually([&] {
        auto now = program.tabs(kMain);
        return now && now->size() == 2u;
    }));
    const auto both = program.tabs(kMain);
    EXPECT_NE(platform::text::cp932_to_utf8((*both)[1].title).find(reinterpret_cast<const char*>(u8"デモ金先物")),
              std::string::npos)
        << platform::text::cp932_to_utf8((*both)[1].title);
    // The pair's chart over the demo: its signal triangles share the date row with the labels,
    // and both read, on the screen and on paper.
    ASSERT_TRUE(program.wait_until_idle());
    EXPECT_TRUE(testing_support::expect_drawn_texts_read(program, kMain));
    const auto preview = testing_support::open_print_preview(session, program, *main, "f", "印刷ﾌﾟﾚﾋﾞｭｰ");
    ASSERT_TRUE(preview);
    testing_support::check_print_preview(session, program, *preview,
                                         [](int page, int) { return "Cor Spread   " + std::to_string(page); });
    ASSERT_TRUE(testing_support::close_print_preview(session, program, *preview));
    exit_through_menu(session, program);
    no_faults(session);
}

} // namespace

namespace {

// The first search as a newcomer runs it: the date dialog's defaults (the last day, for both
// dates) and OK. The table lists a signal: below the header a blank row and a signal's row take
// the selection in turn.
TEST_F(CorsprNewcomer, TheFirstSearchWithTheDialogsDefaultsListsASignal) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_quietly(session);
    choose_from_menu(session, program, "a", kSearch);
    ASSERT_TRUE(program.wait_for_window(kPeriodDialog));
    ASSERT_TRUE(program.wait_until_idle());
    // Both dates on the demo's last day.
    const std::string fields = program.text(kPeriodDialog);
    const std::size_t first = fields.find("05/12/30");
    ASSERT_NE(first, std::string::npos) << fields;
    EXPECT_NE(fields.find("05/12/30", first + 1), std::string::npos) << fields;
    ASSERT_TRUE(session.click_button(program, kPeriodDialog, "OK"));
    ASSERT_TRUE(program.wait_until_gone(kPeriodDialog));
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    const Rect table{main->rect.x, main->rect.y, main->rect.width, main->rect.height};
    settled_capture(session, table);
    session.press_keys("Down");
    ASSERT_TRUE(program.wait_until_idle());
    const Image blank_selected = session.capture(table);
    session.press_keys("Down");
    ASSERT_TRUE(eventually([&] { return changed_rows(blank_selected, session.capture(table)).first >= 0; }))
        << "no signal row took the selection";
    // Enter on it: the pair's chart.
    session.press_keys("Return");
    ASSERT_EQ(testing_support::wait_for_tabs(program, kMain, 2).size(), 2u);
    exit_through_menu(session, program);
    no_faults(session);
}

// The pair chart of a signal far from the pair's last day: the chart opens scrolled back to the
// signal, and its price pane and spread pane show the same days at the same x, their month lines
// one above the other; a click, and the keys scrolling either way, keep one day under both
// cursors.
TEST_F(CorsprNewcomer, ThePairChartOfAnEarlySignalShowsOneDayInBothPanes) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_quietly(session);
    // Narrower than the screen, so that a pair's months need scrolling.
    ASSERT_TRUE(session.resize_window(kMain, 900, 760));
    ASSERT_TRUE(program.wait_until_idle());
    choose_from_menu(session, program, "a", kSearch);
    ASSERT_TRUE(program.wait_for_window(kPeriodDialog));
    ASSERT_TRUE(program.wait_until_idle());
    // January 2002: the pair listed last (the August against the December contract) has a
    // signal in it and trades on until August.
    ASSERT_TRUE(session.click_control(program, kPeriodDialog, kFirstDate)); // a field: clicked for the keys
    session.press_keys("ctrl+a 0 2 slash 0 1 slash 0 4");
    ASSERT_TRUE(session.click_control(program, kPeriodDialog, kLastDate));
    session.press_keys("ctrl+a 0 2 slash 0 1 slash 3 1");
    ASSERT_TRUE(session.click_button(program, kPeriodDialog, "OK"));
    ASSERT_TRUE(program.wait_until_gone(kPeriodDialog));
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    const Rect whole{main->rect.x, main->rect.y, main->rect.width, main->rect.height};
    settled_capture(session, whole);
    // The selection to the last signal of the table, then Enter: its pair's chart.
    std::string downs;
    for (int i = 0; i < 120; ++i)
        downs += i ? " Down" : "Down";
    session.press_keys(downs);
    ASSERT_TRUE(program.wait_until_idle());
    session.press_keys("Return");
    ASSERT_TRUE(program.wait_until_idle());
    ASSERT_EQ(testing_support::wait_for_tabs(program, kMain, 2).size(), 2u);
    ASSERT_TRUE(program.wait_until_idle());

    // Both cursors on one column; the plots of both panes down it.
    auto check = [&](const char* when, int expected_x) {
        SCOPED_TRACE(when);
        const Image shot = settled_capture(session, whole);
        const std::vector<int> cursors = cursor_columns(shot);
        EXPECT_EQ(cursors.size(), 1u) << "one column for both cursors";
        if (cursors.empty()) return -1;
        const std::vector<std::pair<int, int>> plots = cursor_runs(shot, cursors[0]);
        EXPECT_EQ(plots.size(), 2u) << "the cursor down both panes";
        if (plots.size() != 2u) return -1;
        const std::vector<int> upper = month_lines(shot, plots[0]);
        const std::vector<int> lower = month_lines(shot, plots[1]);
        EXPECT_GE(upper.size(), 2u);
        EXPECT_EQ(lower, upper) << "the month lines of both panes one above the other";
        if (expected_x >= 0) {
            EXPECT_EQ(cursors[0], expected_x);
        }
        return cursors[0];
    };
    const int opened = check("opened", -1);
    // Scrolled back to the signal, which stands at the left edge.
    ASSERT_GE(opened, 0);
    EXPECT_LT(opened, whole.width / 4) << "the chart opened at the signal, not at the pair's last day";

    // A click in the lower pane, four columns right of the cursor: one day in both.
    const Image shot = session.capture(whole);
    const auto plots = cursor_runs(shot, opened);
    ASSERT_EQ(plots.size(), 2u);
    session.click(whole.x + opened + 4 * 8, whole.y + (plots[1].first + plots[1].second) / 2);
    ASSERT_TRUE(program.wait_until_idle());
    check("clicked", opened + 4 * 8);

    // Scrolling back: the cursor to the left edge and on, the panes following.
    std::string lefts;
    for (int i = 0; i < 30; ++i)
        lefts += i ? " Left" : "Left";
    session.press_keys(lefts);
    ASSERT_TRUE(program.wait_until_idle());
    check("scrolled back", -1);
    // And forward, past the right edge of the window.
    std::string rights;
    for (int i = 0; i < 140; ++i)
        rights += i ? " Right" : "Right";
    session.press_keys(rights);
    ASSERT_TRUE(program.wait_until_idle());
    const int forward = check("scrolled forward", -1);
    EXPECT_GT(forward, whole.width / 2) << "the cursor ran on to the right";

    // The status bar reads the tab in front: the table's tab clicked, the idle prompt; the
    // chart's again, its read-out of the cursor's day.
    const std::string read_out = read_out_line(program);
    ASSERT_FALSE(read_out.empty()) << program.text(kMain);
    const auto tabs = program.tabs(kMain);
    ASSERT_TRUE(tabs && tabs->size() == 2u && (*tabs)[0].close && (*tabs)[1].close);
    session.click((*tabs)[0].close->x - 30, (*tabs)[0].close->centre_y());
    ASSERT_TRUE(program.wait_until_idle());
    EXPECT_EQ(read_out_line(program), "");
    EXPECT_NE(program.text(kMain).find("ﾍﾙﾌﾟを表示するには [F1] を押してください。"), std::string::npos)
        << program.text(kMain);
    session.click((*tabs)[1].close->x - 30, (*tabs)[1].close->centre_y());
    ASSERT_TRUE(program.wait_until_idle());
    EXPECT_EQ(read_out_line(program), read_out);

    exit_through_menu(session, program);
    no_faults(session);
}

} // namespace
