// corspr driven as a user drives it on a screen of the test's own: started from CorMenu's button,
// the action list at the first start, the four prices of a contract typed into the contract
// dialog, a code the database does not know, and a second start that hands over and ends. Any wx
// assertion or GTK critical fails the test.
#include "corspr_user.h"
#include "launcher/tests/cormenu_buttons.h"

#include <cstdio>

namespace {

using namespace corspr_user;

const std::string kLauncher = "CorMenu - Corvane  相場アプリケーション";
const std::string kContractDialog = "銘柄選択";
const std::string kFourPrices = "四本値", kAllMonths = "全限月", kNewWindow = "新しいｳｨﾝﾄﾞｳを開く";
constexpr int kDate = corspr::ids::DateEdit;
constexpr int kCode = corspr::ids::Code1, kFutures = corspr::ids::Futures1, kMonth = corspr::ids::Month1,
              kShowOnBoot = corspr::action_ids::ShowOnBoot, kList = corspr::action_ids::List;

class CorsprAsAUser : public CorsprUser {
protected:
    void SetUp() override {
        CorsprUser::SetUp();
        std::remove(box_log_.c_str());
    }

    // The all-months table of code 512 on 2025-06-16, from the menu and its dialog.
    void open_all_months(WindowSession& session, WindowProgram& program) {
        choose_from_menu(session, program, "t", kAllMonths);
        ASSERT_TRUE(program.wait_for_window(kContractDialog));
        ASSERT_TRUE(program.wait_until_idle());
        type_into(session, program, kContractDialog, kCode, "5 1 2");
        type_into(session, program, kContractDialog, kDate, "2 5 slash 0 6 slash 1 6");
        ASSERT_TRUE(session.click_button(program, kContractDialog, "OK"));
        ASSERT_TRUE(program.wait_until_gone(kContractDialog));
        ASSERT_TRUE(program.wait_until_idle());
    }

    // The bar chart's own window: the one shown beside the main window.
    static std::optional<testing_support::WindowState> bar_chart(WindowProgram& program) {
        for (const auto& window : program.windows())
            if (window.shown && window.title != kMain) return window;
        return std::nullopt;
    }

    // The boxes the program showed, "caption<TAB>text" a line (each answered with its default).
    std::string boxes() const { return read_whole_file(box_log_); }

    std::string box_log_ = platform::paths::temp_dir() + "/corspr-boxes";
};

TEST_F(CorsprAsAUser, TheLaunchersButtonStartsItAndASecondPressRaisesIt) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& launcher = session.start(platform::paths::suite_bin_dir() + "/CorMenu");
    ASSERT_TRUE(launcher.wait_for_window(kLauncher));
    ASSERT_TRUE(launcher.wait_until_idle());
    ASSERT_TRUE(session.click_button(launcher, kLauncher, cormenu_test::kSpreadButton));
    ASSERT_TRUE(eventually([] { return platform::find_program_by_name("Wnd_corspr").has_value(); }));
    const pid_t corspr = platform::find_program_by_name("Wnd_corspr")->pid;

    // A start of its own hands over to the one the launcher started and ends.
    WindowProgram& program = session.start("corspr");
    EXPECT_EQ(program.wait_exit(), 0) << "a second start hands over";
    // A second press of the button raises the running one rather than starting another.
    ASSERT_TRUE(session.click_button(launcher, kLauncher, cormenu_test::kSpreadButton));
    ASSERT_TRUE(launcher.wait_until_idle());
    ASSERT_TRUE(testing_support::wait_until_idle(corspr));
    int copies = 0;
    for (const auto& peer : platform::list_programs())
        if (peer.name == "Wnd_corspr") ++copies;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(platform::find_program_by_name("Wnd_corspr")->pid, corspr);
    ::kill(corspr, SIGKILL);
    no_faults(session);
}

TEST_F(CorsprAsAUser, TheFourPricesOfATypedContractOpenAtTheirLastRows) {
    ::setenv("CORVANE_MESSAGE_BOX_LOG", box_log_.c_str(), 1);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = session.start("corspr");
    ::unsetenv("CORVANE_MESSAGE_BOX_LOG");
    ASSERT_TRUE(program.wait_for_window(kMain)) << program.errors().substr(0, 3000);

    // A fresh profile: the action list opens, its box checked and its first entry selected.
    ASSERT_TRUE(program.wait_for_window(kActionList));
    auto check = program.control(kActionList, kShowOnBoot);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->value, "1");
    ASSERT_TRUE(program.control(kActionList, kList));
    testing_support::expect_texts_fit(program, kActionList);
    ASSERT_TRUE(session.click_button(program, kActionList, "閉じる"));
    ASSERT_TRUE(program.wait_until_gone(kActionList));
    // The first run wrote its font.
    const platform::Profile settings("Cor Spread");
    EXPECT_EQ(settings.get_string("Font", "FaceName"), "ＭＳ Ｐゴシック");
    EXPECT_EQ(settings.get_int("Font", "PointSize", -1), 90);
    EXPECT_EQ(settings.get_int("Font", "Weight", -1), 0);
    EXPECT_EQ(settings.get_int("Font", "Italic", -1), 0);
    EXPECT_EQ(settings.get_int("Font", "CharSet", -1), 1);

    choose_from_menu(session, program, "t", kFourPrices);
    ASSERT_TRUE(program.wait_for_window(kContractDialog));
    ASSERT_TRUE(program.wait_until_idle());
    testing_support::expect_texts_fit(program, kContractDialog);
    type_into(session, program, kContractDialog, kCode, "9 9 9 9");
    ASSERT_TRUE(session.click_button(program, kContractDialog, "OK"));
    // The box without caption text; its OK reopens the same dialog.
    EXPECT_TRUE(eventually([&] { return boxes() == "\t指定された銘柄は登録されていません。\n"; })) << boxes();
    // The same dialog again, with what was typed.
    ASSERT_TRUE(program.wait_for_window(kContractDialog));
    EXPECT_NE(program.text(kContractDialog).find("9999"), std::string::npos) << program.text(kContractDialog);

    type_into(session, program, kContractDialog, kCode, "5 1 2");
    ASSERT_TRUE(session.click_button(program, kContractDialog, "先物"));
    type_into(session, program, kContractDialog, kMonth, "2 5 slash 0 7");
    ASSERT_TRUE(session.click_button(program, kContractDialog, "OK"));
    ASSERT_TRUE(program.wait_until_gone(kContractDialog));
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    ASSERT_TRUE(program.wait_until_idle());
    const std::string reference =
        platform::paths::join(std::getenv("CORVANE_SOURCE_DIR"), "spread/tests/references/corspr_four_prices.png");
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(main->rect), reference), "");
    testing_support::expect_texts_fit(program, kMain);

    // A second start hands over to this one, ends with 0 and leaves the profile as it was.
    const std::string profile = read_whole_file(platform::settings::hive_file(platform::Hive::User));
    WindowProgram& second = session.start("corspr");
    EXPECT_EQ(second.wait_exit(), 0) << second.errors().substr(0, 3000);
    EXPECT_EQ(read_whole_file(platform::settings::hive_file(platform::Hive::User)), profile);
    EXPECT_TRUE(program.wait_for_window(kMain, 1000));

    exit_through_menu(session, program);
    no_faults(session);
}

TEST_F(CorsprAsAUser, AllMonthsOpenTheBlockOfADayThatStepsWithShiftDown) {
    platform::Profile("Cor Spread").write_string("ActionList", "ShowOnBoot", "no");
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = session.start("corspr");
    ASSERT_TRUE(program.wait_for_window(kMain)) << program.errors().substr(0, 3000);
    EXPECT_TRUE(testing_support::shows_no_window_once_idle(program, kActionList));

    open_all_months(session, program);

    // The bar chart of all months floats in a small window of its own at the right edge of the
    // main window's client area, below the toolbar; raised, it shows the day's closes.
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    std::optional<testing_support::WindowState> chart = bar_chart(program);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->rect.x + chart->rect.width, main->rect.x + main->rect.width);
    EXPECT_GT(chart->rect.y, main->rect.y + 40);
    ASSERT_TRUE(session.raise_window(chart->title));
    ASSERT_TRUE(program.wait_until_idle());
    EXPECT_EQ(
        testing_support::compare_with_reference(session.capture(chart->rect), reference("corspr_monthly_companion")),
        "");
    ASSERT_TRUE(session.raise_window(kMain));
    ASSERT_TRUE(program.wait_until_idle());

    // The keyboard's context menu, as the user reads it ("" a separator).
    session.press_keys("Menu");
    std::vector<std::string> labels;
    for (const auto& item : program.wait_for_menu())
        labels.push_back(item.separator ? "" : testing_support::read_label(item.label));
    EXPECT_EQ(labels, (std::vector<std::string>{"ﾌﾞﾛｯｸ", "四本値", "ﾛｰｿｸ足", "", "ﾍﾙﾌﾟ"}));
    session.press_keys("Escape");
    ASSERT_TRUE(program.wait_until_idle());

    // Enter opens the block of the selected day; Shift+Down shows the next day.
    session.press_keys("Return");
    ASSERT_TRUE(program.wait_until_idle());
    session.press_keys("shift+Down");
    ASSERT_TRUE(program.wait_until_idle());
    main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    const std::string reference =
        platform::paths::join(std::getenv("CORVANE_SOURCE_DIR"), "spread/tests/references/corspr_block_next_day.png");
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(main->rect), reference), "");

    exit_through_menu(session, program);
    no_faults(session);
}

TEST_F(CorsprAsAUser, TheBarChartClosesWithItsTableWhileClosingItAloneKeepsTheTable) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_quietly(session);

    open_all_months(session, program);
    auto chart = bar_chart(program);
    ASSERT_TRUE(chart);
    ASSERT_TRUE(session.close_window(chart->title));
    ASSERT_TRUE(program.wait_until_gone(chart->title));
    EXPECT_TRUE(testing_support::read_as_screen_reader(program));
    EXPECT_TRUE(window_open(session, program));

    open_all_months(session, program);
    chart = bar_chart(program);
    ASSERT_TRUE(chart);
    // The second table is the active tab: 閉じる closes it, and its chart goes with it.
    choose_from_menu(session, program, "f", kFileClose);
    EXPECT_TRUE(program.wait_until_gone(chart->title));
    EXPECT_TRUE(window_open(session, program)) << "the first table stays";

    exit_through_menu(session, program);
    no_faults(session);
}

// A second window of a document (the window menu's new window) closes on its own by its tab's
// button and by Ctrl+F4, the table's other window and its bar chart staying; the bar chart goes
// with the last table window.
TEST_F(CorsprAsAUser, OneWindowOfADocumentClosesAloneByItsTabsButtonOrCtrlF4) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start_quietly(session);
    auto main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    open_all_months(session, program);
    const auto chart = bar_chart(program);
    ASSERT_TRUE(chart);
    // The tabs of the main window, once there are `count` of them, each with its close button.
    auto tabs = [&](std::size_t count) {
        std::vector<testing_support::TabState> last;
        eventually([&] {
            auto now = program.tabs(kMain);
            if (!now) return false;
            last = *now;
            return last.size() == count &&
                   std::all_of(last.begin(), last.end(), [](const auto& t) { return t.close && t.close->width > 0; });
        });
        return last;
    };
    ASSERT_EQ(tabs(1).size(), 1u);

    for (const bool by_button : {true, false}) {
        choose_from_menu(session, program, "w", kNewWindow);
        const auto both = tabs(2);
        ASSERT_EQ(both.size(), 2u) << by_button;
        if (by_button) {
            session.click(both[1].close->centre_x(), both[1].close->centre_y());
        } else {
            session.click(main->rect.centre_x(), main->rect.centre_y());
            session.press_keys("ctrl+F4");
        }
        ASSERT_EQ(tabs(1).size(), 1u) << by_button;
        EXPECT_TRUE(bar_chart(program)) << "the bar chart stays with the other table window";
    }
    // The last table window takes its bar chart along.
    const auto last = tabs(1);
    ASSERT_EQ(last.size(), 1u);
    session.click(last[0].close->centre_x(), last[0].close->centre_y());
    EXPECT_TRUE(program.wait_until_gone(chart->title));
    EXPECT_TRUE(tabs(0).empty());

    exit_through_menu(session, program);
    no_faults(session);
}

} // namespace
