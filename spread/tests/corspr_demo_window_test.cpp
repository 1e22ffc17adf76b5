// A newcomer's first signal search, over the demo database: the search over its last year lists
// signals, and a double click on one opens the pair's chart. Any wx assertion or GTK critical
// fails the test.
#include "corspr_user.h"

#include <platform/text_encoding.h>
#include <testing/printout_check.h>

namespace {

using namespace corspr_user;
using testing_support::Image;
using testing_support::Rect;

const std::string kPeriodDialog = "日付指定";
constexpr int kSearch = corspr::CmdSearch;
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
    ASSERT_TRUE(session.click_control(program, kPeriodDialog, kFirstDate));
    session.press_keys("ctrl+a 0 5 slash 0 1 slash 0 1");
    ASSERT_TRUE(session.click_control(program, kPeriodDialog, kLastDate));
    session.press_keys("ctrl+a 0 5 slash 1 2 slash 3 1");
    ASSERT_TRUE(session.click_control(program, kPeriodDialog, kOk));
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
    const auto preview =
        testing_support::open_print_preview(session, program, *main, "f", corspr::CmdPrintPreview);
    ASSERT_TRUE(preview);
    testing_support::check_print_preview(session, program, *preview, [](int page, int) {
        return "Cor Spread   " + std::to_string(page);
    });
    ASSERT_TRUE(testing_support::close_print_preview(session, program, *preview));
    exit_through_menu(session, program);
    no_faults(session);
}

} // namespace
