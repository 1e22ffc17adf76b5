// corspr's printouts as a user opens them: the print preview of the four-price table, of the
// table of all months and the block of a day, and of the two-pane candle chart, each from the File
// menu, checked as the suite's printouts must read (testing/printout_check.h): no value cut or
// run into another, everything inside the printable area, every page footed with its number.
#include "corspr_user.h"

#include <testing/printout_check.h>

namespace {

using namespace corspr_user;

const std::string kContractDialog = "銘柄選択";
const std::string kFourPrices = "四本値", kAllMonths = "全限月", kCandleChart = "ﾛｰｿｸ足";
constexpr int kCode = corspr::ids::Code1, kFutures = corspr::ids::Futures1, kMonth = corspr::ids::Month1,
              kDate = corspr::ids::DateEdit;

// The footer of page n: the date, the program and the page's number.
std::string footer_mark(int page, int) {
    return "Cor Spread   " + std::to_string(page);
}

class CorsprPrintsAsAUser : public CorsprUser {
protected:
    // Opens the preview of the active window from the File menu, checks it and closes it.
    void check_preview(WindowSession& session, WindowProgram& program) {
        const auto main = program.wait_for_window(kMain);
        ASSERT_TRUE(main);
        const auto preview = testing_support::open_print_preview(session, program, *main, "f", "印刷ﾌﾟﾚﾋﾞｭｰ");
        ASSERT_TRUE(preview);
        testing_support::check_print_preview(session, program, *preview, footer_mark);
        ASSERT_TRUE(testing_support::close_print_preview(session, program, *preview));
        ASSERT_TRUE(program.wait_until_idle());
    }

    void choose_contract(WindowSession& session, WindowProgram& program, const std::string& item,
                         const std::string& month) {
        choose_from_menu(session, program, "t", item);
        ASSERT_TRUE(program.wait_for_window(kContractDialog));
        ASSERT_TRUE(program.wait_until_idle());
        type_into(session, program, kContractDialog, kCode, "5 1 2");
        ASSERT_TRUE(session.click_button(program, kContractDialog, "先物"));
        type_into(session, program, kContractDialog, kMonth, month);
        ASSERT_TRUE(session.click_button(program, kContractDialog, "OK"));
        ASSERT_TRUE(program.wait_until_gone(kContractDialog));
        ASSERT_TRUE(program.wait_until_idle());
    }
};

TEST_F(CorsprPrintsAsAUser, TablesAndChartsPrintWholeValuesWithNumberedFooters) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_quietly(session);

    // The four prices of a contract.
    choose_contract(session, program, kFourPrices, "2 5 slash 0 7");
    ASSERT_NO_FATAL_FAILURE(check_preview(session, program));

    // All months of a day, then the block of that day.
    choose_from_menu(session, program, "t", kAllMonths);
    ASSERT_TRUE(program.wait_for_window(kContractDialog));
    ASSERT_TRUE(program.wait_until_idle());
    type_into(session, program, kContractDialog, kCode, "5 1 2");
    type_into(session, program, kContractDialog, kDate, "2 5 slash 0 6 slash 1 6");
    ASSERT_TRUE(session.click_button(program, kContractDialog, "OK"));
    ASSERT_TRUE(program.wait_until_gone(kContractDialog));
    ASSERT_TRUE(program.wait_until_idle());
    ASSERT_TRUE(session.raise_window(kMain));
    ASSERT_TRUE(program.wait_until_idle());
    ASSERT_NO_FATAL_FAILURE(check_preview(session, program));
    session.press_keys("Return");
    ASSERT_TRUE(program.wait_until_idle());
    ASSERT_NO_FATAL_FAILURE(check_preview(session, program));

    // The two panes of a candle chart.
    choose_contract(session, program, kCandleChart, "2 5 slash 1 1");
    ASSERT_NO_FATAL_FAILURE(check_preview(session, program));

    exit_through_menu(session, program);
    no_faults(session);
}

} // namespace
