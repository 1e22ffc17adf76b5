// morvidf's printouts as a user opens them: the print preview of the method chart, its candles,
// its signal list and its daily sheet, each from the File menu of its window, checked as the
// suite's printouts must read (testing/printout_check.h): text in the screen's face at the
// printer's size, nothing cut or piled, "n/m ページ" on every page.
#include "morvid_window_user.h"

#include <platform/settings_store.h>
#include <testing/printout_check.h>

#include <fstream>

namespace {

using namespace morvid_window;

const std::string MAIN = "Morvid商品版";
const char* PROFILE_KEY = "Software\\Corvane\\MorvidFutures";
const std::string CHART_581 = MAIN + " - 581  581 futures";
const std::string MONTH = "限月の指定";
constexpr int ID_FILE_PRINT_PREVIEW = 57609;

class MorvidfPrintsAsAUser : public MorvidUser<MAIN> {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, PROFILE_KEY);
        const std::string settings = std::getenv("CORVANE_SETTINGS_DIR");
        std::ofstream(settings + "/futures.ini", std::ios::binary)
            << "[Params]\r\n101=1,1000,0,32767,1,0,15\r\n581=1,1000,0,32767,1,0,15\r\n";
    }

    // The chart of the first favourite, then (unless `item` is empty) the window the Window menu's
    // item of that label opens from it; its preview checked, its page compared with the reference picture
    // `picture` when one is named, and closed.
    void check_printout(const std::string& item, const std::string& title_part, const std::string& picture = {}) {
        testing_support::fix_print_time();
        WindowSession session;
        ASSERT_TRUE(session.ready());
        WindowProgram& morvidf = session.start("morvidf");
        ASSERT_TRUE(SplashCameAndWent(morvidf));
        ASSERT_TRUE(MainWindow(morvidf, CHART_581)) << morvidf.errors().substr(0, 3000);
        ASSERT_TRUE(morvidf.wait_until_idle());
        std::optional<WindowState> window = MainWindow(morvidf);
        if (!item.empty()) {
            const std::string chart_title = window->title;
            const auto before = session.capture(window->rect);
            ChooseByLabel(session, morvidf, "w", item);
            // The candles and the sheet of a futures code ask for the contract month first: the
            // one offered is taken.
            if (item != "法示") {
                ASSERT_TRUE(morvidf.wait_for_window(MONTH)) << morvidf.errors().substr(0, 3000);
                ASSERT_TRUE(session.click_button(morvidf, MONTH, "OK"));
                ASSERT_TRUE(morvidf.wait_until_gone(MONTH));
            }
            // The new window takes the main window's place: its title or its picture changes.
            ASSERT_TRUE(eventually([&] {
                window = MainWindow(morvidf);
                return window && window->title.find(title_part) != std::string::npos &&
                       (window->title != chart_title || session.capture(window->rect).rgb != before.rgb);
            })) << (window ? window->title : "");
            ASSERT_TRUE(morvidf.wait_until_idle());
            window = MainWindow(morvidf);
        }
        ASSERT_TRUE(window);
        auto preview = testing_support::open_print_preview(session, morvidf, *window, "f", "印刷プレビュー");
        ASSERT_TRUE(preview);
        if (!picture.empty()) {
            const std::string reference =
                std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/morvid/core/ui/tests/references/" + picture;
            EXPECT_EQ(testing_support::compare_page_with_reference(session, *preview, reference), "");
        }
        testing_support::check_print_preview(session, morvidf, *preview, testing_support::page_of_pages);
        // Every page keeps its header, footer and body inside the 20 mm margins of the program's pages.
        const auto pages = testing_support::read_printout(morvidf, preview->title, 600, 1.0);
        ASSERT_TRUE(pages);
        EXPECT_EQ(testing_support::margin_faults(*pages, 600, 20), std::vector<std::string>{});
        ASSERT_TRUE(testing_support::close_print_preview(session, morvidf, *preview));
        Exit(session, morvidf);
    }
};

TEST_F(MorvidfPrintsAsAUser, TheMethodChartPrints) {
    check_printout("", "", "morvidf_chart_preview.png");
}

TEST_F(MorvidfPrintsAsAUser, TheCandlesPrint) {
    check_printout("ローソク足", "");
}

TEST_F(MorvidfPrintsAsAUser, TheSignalListPrints) {
    check_printout("法示", "法示一覧");
}

TEST_F(MorvidfPrintsAsAUser, TheDailySheetPrints) {
    check_printout("場帳", "");
}

} // namespace
