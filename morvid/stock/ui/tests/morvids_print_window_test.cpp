// morvids's printouts as a user opens them: the print preview of the method chart of the first
// favourite, its candles, its signal list and its daily sheet, each from the File menu of its
// window, checked as the suite's printouts must read (testing/printout_check.h).
#include "morvids_window_fixture.h"

#include <testing/printout_check.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace morvids_window;

constexpr int ID_FILE_PRINT_PREVIEW = 57609;

class MorvidsPrintsAsAUser : public MorvidsAsAUser {
protected:
    // The chart of the first favourite, then (unless `item` is empty) the window the Window menu's
    // item of that label opens from it; its preview checked, its page compared with the reference picture
    // `picture` when one is named, and closed.
    void check_printout(const std::string& item, const std::string& picture = {}) {
        testing_support::fix_print_time();
        WindowSession session;
        auto [morvids, main] = StartShown(session, MAIN + " - 7203");
        ASSERT_TRUE(main);
        ASSERT_TRUE(morvids.wait_until_idle());
        const std::string chart_title = MainWindow(morvids)->title;
        std::optional<WindowState> window = MainWindow(morvids);
        if (!item.empty()) {
            const auto before = session.capture(window->rect);
            ChooseByLabel(session, morvids, "w", item);
            // The new window takes the main window's place: its title or its picture changes.
            ASSERT_TRUE(eventually([&] {
                window = MainWindow(morvids);
                return window && (window->title != chart_title || session.capture(window->rect).rgb != before.rgb);
            }));
            ASSERT_TRUE(morvids.wait_until_idle());
            window = MainWindow(morvids);
        }
        ASSERT_TRUE(window);
        auto preview = testing_support::open_print_preview(session, morvids, *window, "f", "印刷プレビュー");
        ASSERT_TRUE(preview);
        if (!picture.empty()) {
            const std::string reference =
                std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/morvid/stock/ui/tests/references/" + picture;
            EXPECT_EQ(testing_support::compare_page_with_reference(session, *preview, reference), "");
        }
        testing_support::check_print_preview(session, morvids, *preview, testing_support::page_of_pages);
        // Every page keeps its header, footer and body inside the 20 mm margins of the program's pages.
        const auto pages = testing_support::read_printout(morvids, preview->title, 600, 1.0);
        ASSERT_TRUE(pages);
        EXPECT_EQ(testing_support::margin_faults(*pages, 600, 20), std::vector<std::string>{});
        ASSERT_TRUE(testing_support::close_print_preview(session, morvids, *preview));
        Exit(session, morvids);
    }
};

TEST_F(MorvidsPrintsAsAUser, TheMethodChartPrints) {
    check_printout("");
}

TEST_F(MorvidsPrintsAsAUser, TheCandlesPrint) {
    check_printout("ローソク足");
}

TEST_F(MorvidsPrintsAsAUser, TheSignalListPrints) {
    check_printout("法示", "morvids_signal_list_preview.png");
}

TEST_F(MorvidsPrintsAsAUser, TheDailySheetPrints) {
    check_printout("場帳");
}

} // namespace
