// tallybook driven as a user drives it on a screen of the test's own: the ledger of the last run,
// a deal typed into the deal dialog, the boxes, the second start, the font kept at exit and the
// start from lumet's tools menu. Any wx assertion fails the test.
#include "engine/ledger_commands.h"

#include <platform/paths.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>
#include <testing/printout_check.h>
#include <testing/suite_program.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing_support::eventually;
using testing_support::open_menu;
using testing_support::read_whole_file;
using testing_support::type_into;
using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string kMain = "Cor玉帳";
const std::string kBoxCaption = "tallybook";
const char* kProfileKey = "Software\\Corvane\\tallybook";
// Menu items as the user reads them.
const std::string kFileNew = "新規作成", kNewDeal = "仕掛け", kShowAll = "全データ表示", kFilter = "フィルタ",
                  kFont = "ﾌｫﾝﾄ", kExit = "アプリケーションの終了", kFileSave = "上書き保存";
constexpr int kCode = 1001, kPrice = 1015, kQuantity = 1045, kMultiplier = 1022;

// The first deal: 1301 bought on 24/03/01 at 900 and sold on 24/03/15 at 1000, a profit of 9810.
const std::string kFirstDeal = "      1301,        ,       0,0,     1,24/03/15,           1000,       100,24/03/01,"
                               "            900,       100,1,0,       0.100,1,test\n";

std::string user_string(const std::string& section, const std::string& entry) {
    return platform::settings::get_string(platform::Hive::User, std::string(kProfileKey) + "\\" + section, entry)
        .value_or("<none>");
}

void write_user_string(const std::string& section, const std::string& entry, const std::string& value) {
    platform::settings::set_string(platform::Hive::User, std::string(kProfileKey) + "\\" + section, entry, value);
}

std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class TallybookAsAUser : public ::testing::Test {
protected:
    void SetUp() override {
        platform::settings::delete_tree(platform::Hive::User, kProfileKey);
        dir_ = fs::path(platform::paths::temp_dir()) /
               ("tallybook-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        ::unsetenv("CORVANE_MESSAGE_BOX_LOG");
        fs::remove_all(dir_);
    }

    fs::path write_ledger(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The ledger the program opens at its start: the one the user saved last.
    static void remember_last(const fs::path& ledger) {
        write_user_string("LastSelection", "PSaveFile", platform::text::utf8_to_cp932(ledger.string()));
    }

    // Chooses an item of a menu of the main window's menu bar with the keys.
    static void choose_from_menu(WindowSession& session, WindowProgram& program, const std::string& key,
                                 const std::string& label) {
        testing_support::choose_from_menu(session, program, kMain, key, label);
    }

    // A spot deal of 1301 sold at 1000, 100 shares, multiplier 1, entered through the deal dialog.
    void enter_deal(WindowSession& session, WindowProgram& program) {
        choose_from_menu(session, program, "e", kNewDeal);
        const std::string dialog = "仕掛け";
        ASSERT_TRUE(program.wait_for_window(dialog));
        ASSERT_TRUE(program.wait_until_idle());
        testing_support::expect_texts_fit(program, dialog);
        type_into(session, program, dialog, kCode, "1 3 0 1 Tab");
        type_into(session, program, dialog, kPrice, "1 0 0 0");
        type_into(session, program, dialog, kQuantity, "1 0 0");
        type_into(session, program, dialog, kMultiplier, "1");
        ASSERT_TRUE(session.click_button(program, dialog, "OK"));
        ASSERT_TRUE(program.wait_until_gone(dialog));
    }

    void exit_through_menu(WindowSession& session, WindowProgram& program) {
        choose_from_menu(session, program, "f", kExit);
    }
    // Exits through the menu, answering No to saving what was typed, and expects a clean end.
    void leave_without_saving(WindowSession& session, WindowProgram& program) {
        exit_through_menu(session, program);
        if (program.wait_for_window(kBoxCaption, 3000)) session.click_button(program, kBoxCaption, "いいえ");
        EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
        EXPECT_TRUE(session.wx_assertions().empty());
    }

    fs::path dir_;
};

TEST_F(TallybookAsAUser, ReopensTheLastLedgerAndTakesATypedDeal) {
    const fs::path ledger = write_ledger("last.lqp", "1;LQP1\n" + kFirstDeal);
    remember_last(ledger);
    WindowSession session;
    auto [program, main] = testing_support::start_shown(session, "tallybook", kMain);
    ASSERT_TRUE(main);
    ASSERT_TRUE(program.wait_until_idle());
    const std::string reference =
        platform::paths::join(std::getenv("CORVANE_SOURCE_DIR"), "ledger/tests/references/tallybook_table.png");
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(main->rect), reference), "");
    testing_support::expect_texts_fit(program, kMain);

    // The right button on the deal: the edit menu, "show all" grayed while no filter is on.
    session.right_click(main->rect.x + 300, main->rect.y + 136);
    auto items = program.wait_for_menu();
    ASSERT_FALSE(items.empty());
    const auto show_all = testing_support::item_reading(items, kShowAll);
    ASSERT_TRUE(show_all);
    EXPECT_FALSE(show_all->enabled);
    EXPECT_TRUE(testing_support::offers(items, kNewDeal));
    EXPECT_TRUE(testing_support::offers(items, kFilter));
    session.press_keys("Escape");
    ASSERT_TRUE(program.wait_until_idle());

    enter_deal(session, program);
    // The typed deal above the first one: open, its buying side the latest close in grey, its
    // loss in red and the total changed.
    ASSERT_TRUE(program.wait_until_idle());
    EXPECT_EQ(
        testing_support::compare_with_reference(
            session.capture(main->rect), platform::paths::join(std::getenv("CORVANE_SOURCE_DIR"),
                                                               "ledger/tests/references/tallybook_typed_deal.png")),
        "");
    session.press_keys("ctrl+s");
    eventually([&] { return read_whole_file(ledger).rfind("2;LQP1\n", 0) == 0; }, 5000);
    const std::string saved = read_whole_file(ledger);
    EXPECT_EQ(saved.rfind("2;LQP1\n", 0), 0u) << saved;
    // The new deal comes first: sold at 1000, 100 shares, still open (its buying side the latest
    // close); the first one is kept as it was.
    EXPECT_NE(saved.find("\n      1301,        ,       0,0,     1,26/04/30,           1000,       100,26/04/28,"
                         "           1010,       100,0,0,"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find(kFirstDeal), std::string::npos) << saved;

    exit_through_menu(session, program);
    EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    EXPECT_EQ(user_string("LastSelection", "PSaveFile"), platform::text::utf8_to_cp932(ledger.string()));
    EXPECT_EQ(user_string("Recent File List", "File1"), platform::text::utf8_to_cp932(ledger.string()));
    EXPECT_TRUE(session.wx_assertions().empty());
}

// The ledger's print preview from the File menu: every value whole in its column on the page
// (a deal's prices and profits printed as "3980(" and "-20100(" before).
TEST_F(TallybookAsAUser, TheLedgerPrintsWholeValues) {
    const fs::path ledger = write_ledger("last.lqp", "1;LQP1\n" + kFirstDeal);
    remember_last(ledger);
    WindowSession session;
    auto [program, main] = testing_support::start_shown(session, "tallybook", kMain);
    ASSERT_TRUE(main);
    ASSERT_TRUE(program.wait_until_idle());
    enter_deal(session, program);
    ASSERT_TRUE(program.wait_until_idle());
    auto preview = testing_support::open_print_preview(session, program, *main, "f", "印刷プレビュー");
    ASSERT_TRUE(preview);
    EXPECT_EQ(
        testing_support::compare_page_with_reference(
            session, *preview,
            platform::paths::join(std::getenv("CORVANE_SOURCE_DIR"), "ledger/tests/references/tallybook_preview.png")),
        "");
    testing_support::check_print_preview(session, program, *preview, testing_support::page_of_pages);
    ASSERT_TRUE(testing_support::close_print_preview(session, program, *preview));
    leave_without_saving(session, program);
}

// A 240-character remark, wider than the whole page: it wraps inside its cell, its deal's row
// growing, and the table keeps the font's size (it printed at about 2 points before). The table
// fills the page's width, so the remark goes on the page across, which names each deal again
// beside its remark (it showed the remarks alone before).
TEST_F(TallybookAsAUser, ALongRemarkWrapsBesideItsDealAtTheTableSize) {
    std::string remark;
    for (int i = 0; i < 60; ++i)
        remark += "長い備考";
    std::string deal = kFirstDeal;
    deal.replace(deal.rfind("test"), 4, remark);
    const fs::path ledger = write_ledger("long.lqp", "1;LQP1\n" + deal);
    remember_last(ledger);
    WindowSession session;
    auto [program, main] = testing_support::start_shown(session, "tallybook", kMain);
    ASSERT_TRUE(main);
    ASSERT_TRUE(program.wait_until_idle());
    auto preview = testing_support::open_print_preview(session, program, *main, "f", "印刷プレビュー");
    ASSERT_TRUE(preview);
    const auto printed = testing_support::read_printout(program, preview->title, 600, 1.0);
    ASSERT_TRUE(printed);
    ASSERT_EQ(printed->pages, 2);
    ASSERT_EQ(printed->drawn.size(), 2u);
    // The table's font is the default 9 points: nothing on the page is smaller.
    EXPECT_EQ(testing_support::small_text_faults(*printed, testing_support::font_height_on_paper(90, 600)),
              std::vector<std::string>{});
    using Runs = std::vector<testing_support::PrintedRun>;
    const auto run_of = [](const Runs& runs, const std::string& text) {
        return std::find_if(runs.begin(), runs.end(), [&](const auto& run) { return run.text == text; });
    };
    // The deal's row on the first page: its sell date, and its name at the row's left.
    const Runs& first = printed->drawn[0].runs;
    const auto date = run_of(first, "24/03/15");
    ASSERT_NE(date, first.end());
    const auto name = std::min_element(first.begin(), first.end(), [&](const auto& a, const auto& b) {
        return std::make_pair(a.box_top != date->box_top, a.box_left) <
               std::make_pair(b.box_top != date->box_top, b.box_left);
    });
    ASSERT_EQ(name->box_top, date->box_top);
    ASSERT_LT(name->box_left, date->box_left);
    // The page across: the same name and date on the same row band, the remark's lines right of
    // them, in order below each other, starting on that row.
    const Runs& across = printed->drawn[1].runs;
    const auto name_across = run_of(across, name->text), date_across = run_of(across, "24/03/15");
    ASSERT_NE(name_across, across.end());
    ASSERT_NE(date_across, across.end());
    EXPECT_EQ(name_across->box_top, date->box_top);
    EXPECT_EQ(date_across->box_top, date->box_top);
    std::string joined;
    int lines = 0, lastTop = -1;
    for (const auto& run : across) {
        if (run.text == "備考" || run.text.empty() || remark.find(run.text) == std::string::npos) continue;
        if (lines == 0) {
            EXPECT_EQ(run.box_top, date->box_top);
        }
        EXPECT_GE(run.left, date_across->right) << run.text;
        EXPECT_GT(run.top, lastTop);
        lastTop = run.top;
        joined += run.text;
        ++lines;
    }
    EXPECT_EQ(joined, remark);
    EXPECT_GT(lines, 2);
    testing_support::check_print_preview(session, program, *preview, testing_support::page_of_pages);
    ASSERT_TRUE(testing_support::close_print_preview(session, program, *preview));
    leave_without_saving(session, program);
}

TEST_F(TallybookAsAUser, AMissingOrDamagedLastLedgerGivesItsErrorAndNoLedger) {
    const std::string boxes = (dir_ / "boxes.txt").string();
    ::setenv("CORVANE_MESSAGE_BOX_LOG", boxes.c_str(), 1);
    struct Case {
        std::string file;
        std::string content; // none: the file is missing
        std::string text;
    } cases[] = {{"missing.lqp", "", "missing.lqp が見つかりません。"},
                 {"damaged.lqp", "1;LQP2\n" + kFirstDeal, "(14)"}};
    for (const Case& c : cases) {
        fs::remove(boxes);
        const fs::path ledger = c.content.empty() ? dir_ / c.file : write_ledger(c.file, c.content);
        remember_last(ledger);
        WindowSession session;
        auto [program, main] = testing_support::start_shown(session, "tallybook", kMain);
        ASSERT_TRUE(main);
        auto shown = lines_of(boxes);
        ASSERT_EQ(shown.size(), 1u) << c.file;
        EXPECT_EQ(shown[0].rfind(kBoxCaption + "\t", 0), 0u) << shown[0];
        EXPECT_NE(shown[0].find(c.text), std::string::npos) << shown[0];
        // No ledger: the file menu has no save.
        auto items = open_menu(session, program, kMain, "f");
        EXPECT_FALSE(testing_support::item_reading(items, kFileSave)) << c.file;
        session.press_keys("Escape");
        ASSERT_TRUE(program.wait_until_idle());
        exit_through_menu(session, program);
        EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
        EXPECT_EQ(user_string("LastSelection", "PSaveFile"), "");
        if (!c.content.empty()) {
            EXPECT_EQ(read_whole_file(ledger), c.content);
        }
        EXPECT_TRUE(session.wx_assertions().empty());
    }
}

TEST_F(TallybookAsAUser, ADamagedLedgerNamedOnTheCommandLineIsRefusedWithoutItsWindow) {
    // The first deal with the columns from `first` on replaced by `text`.
    auto with = [](std::size_t first, const std::string& text) {
        return kFirstDeal.substr(0, first) + text + kFirstDeal.substr(first + text.size());
    };
    struct Case {
        std::string file;
        std::string content;
        std::string where; // what the box says of the line
    } cases[] = {
        {"month13.lqp", "1;LQP1\n" + with(38, "24/13/45"), "2 行目の売日付「24/13/45」"},
        {"february30.lqp", "2;LQP1\n" + kFirstDeal + with(74, "24/02/30"), "3 行目の買日付「24/02/30」"},
        {"nan.lqp", "1;LQP1\n" + with(47, "            nan"), "2 行目の売値「nan」"},
        {"inf.lqp", "1;LQP1\n" + with(83, "            inf"), "2 行目の買値「inf」"},
        {"huge.lqp", "1;LQP1\n" + with(47, "          1e+38"), "2 行目の売値「1e+38」"},
        {"multiplier.lqp", "1;LQP1\n" + with(31, "    -1"), "2 行目の倍率「-1」"},
        {"truncated.lqp", "2;LQP1\n" + kFirstDeal + kFirstDeal.substr(0, 70) + "\n",
         "3 行目は売数量で途切れています。"},
    };
    for (const Case& c : cases) {
        const fs::path ledger = write_ledger(c.file, c.content);
        WindowSession session;
        ASSERT_TRUE(session.ready());
        WindowProgram& program = session.start("tallybook", {ledger.string()});
        ASSERT_TRUE(program.wait_for_window(kBoxCaption)) << c.file << program.errors().substr(0, 3000);
        // Message boxes wrap long lines, a long path too: the text is looked for as one line.
        std::string text = program.text(kBoxCaption);
        std::erase(text, '\n');
        EXPECT_NE(text.find(platform::text::utf8_to_cp932(ledger.string())), std::string::npos) << text;
        EXPECT_NE(text.find(c.where), std::string::npos) << text;
        // While the box is up the frame shows no window of the refused ledger.
        auto tabs = program.tabs(kMain);
        ASSERT_TRUE(tabs) << c.file;
        EXPECT_TRUE(tabs->empty()) << c.file << ": " << tabs->front().title;
        ASSERT_TRUE(session.click_button(program, kBoxCaption, "OK"));
        EXPECT_EQ(program.wait_exit(), 1) << program.errors().substr(0, 3000);
        EXPECT_EQ(read_whole_file(ledger), c.content) << c.file;
        EXPECT_TRUE(session.wx_assertions().empty());
    }
    // A good ledger beside them opens in its window, and closing leaves it as it was.
    const std::string content = "1;LQP1\n" + kFirstDeal;
    const fs::path ledger = write_ledger("good.lqp", content);
    WindowSession session;
    auto [program, main] = testing_support::start_shown(session, "tallybook", kMain, {ledger.string()});
    ASSERT_TRUE(main);
    std::optional<std::vector<testing_support::TabState>> tabs;
    eventually([&] { return (tabs = program.tabs(kMain)) && tabs->size() == 1; }, 5000);
    ASSERT_TRUE(tabs && tabs->size() == 1u);
    EXPECT_NE(tabs->front().title.find("good.lqp"), std::string::npos) << tabs->front().title;
    exit_through_menu(session, program);
    EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    EXPECT_EQ(read_whole_file(ledger), content);
    EXPECT_TRUE(session.wx_assertions().empty());
}

TEST_F(TallybookAsAUser, ASecondStartLeavesOneProgramAndEnds) {
    WindowSession session;
    auto [first, main] = testing_support::start_shown(session, "tallybook", kMain);
    ASSERT_TRUE(main);
    WindowProgram& second = session.start("tallybook", {write_ledger("other.lqp", "0;LQP1\n").string()});
    EXPECT_EQ(second.wait_exit(), 0) << second.errors().substr(0, 3000);
    EXPECT_TRUE(first.wait_for_window(kMain, 1000));
    // Its file was not passed on: the first still has no ledger.
    auto items = open_menu(session, first, kMain, "f");
    EXPECT_FALSE(testing_support::item_reading(items, kFileSave));
    session.press_keys("Escape");
    ASSERT_TRUE(first.wait_until_idle());
    exit_through_menu(session, first);
    EXPECT_EQ(first.wait_exit(), 0) << first.errors().substr(0, 3000);
    EXPECT_TRUE(session.wx_assertions().empty());
}

// The ledger's window closes by its tab's close button, and a new one by Ctrl+F4, the program
// staying open.
TEST_F(TallybookAsAUser, TheLedgersWindowClosesByItsTabsButtonAndCtrlF4) {
    const fs::path earlier = write_ledger("earlier.lqp", "0;LQP1\n");
    remember_last(earlier);
    WindowSession session;
    auto [program, main] = testing_support::start_shown(session, "tallybook", kMain);
    ASSERT_TRUE(main);
    const auto tabs = [&](std::size_t count) { return testing_support::wait_for_tabs(program, kMain, count); };
    const auto shown = tabs(1);
    ASSERT_EQ(shown.size(), 1u);
    session.click(shown[0].close->centre_x(), shown[0].close->centre_y());
    EXPECT_TRUE(tabs(0).empty());
    EXPECT_TRUE(testing_support::read_as_screen_reader(program));

    choose_from_menu(session, program, "f", kFileNew);
    ASSERT_EQ(tabs(1).size(), 1u);
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+F4");
    EXPECT_TRUE(tabs(0).empty());
    EXPECT_TRUE(program.wait_for_window(kMain, 1000));
    exit_through_menu(session, program);
    EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    EXPECT_TRUE(session.wx_assertions().empty());
}

TEST_F(TallybookAsAUser, ClosingAnUnsavedNewLedgerWithNoClearsTheLastLedger) {
    // The last ledger, empty, opens; the new one takes its place.
    const fs::path earlier = write_ledger("earlier.lqp", "0;LQP1\n");
    remember_last(earlier);
    WindowSession session;
    auto [program, main] = testing_support::start_shown(session, "tallybook", kMain);
    ASSERT_TRUE(main);
    ASSERT_TRUE(program.wait_until_idle());
    choose_from_menu(session, program, "f", kFileNew);
    ASSERT_TRUE(program.wait_until_idle());
    enter_deal(session, program);
    exit_through_menu(session, program);
    ASSERT_TRUE(program.wait_for_window(kBoxCaption));
    ASSERT_TRUE(program.wait_until_idle());
    ASSERT_TRUE(session.click_button(program, kBoxCaption, "いいえ"));
    EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
    EXPECT_EQ(user_string("LastSelection", "PSaveFile"), "");
    EXPECT_EQ(read_whole_file(earlier), "0;LQP1\n");
    EXPECT_TRUE(session.wx_assertions().empty());
}

TEST_F(TallybookAsAUser, TheFontIsWrittenAtExitOnlyAfterTheFontCommand) {
    for (bool change : {false, true}) {
        // The font the user chose before, 14 point bold: after the font command the status bar
        // has its height, and its ready text shows whole.
        if (change)
            for (auto [name, value] : {std::pair<const char*, std::uint32_t>{"PointSize", 140}, {"Weight", 700}})
                platform::settings::set_number(platform::Hive::User, std::string(kProfileKey) + "\\Font", name, value);
        WindowSession session;
        auto [program, main] = testing_support::start_shown(session, "tallybook", kMain);
        ASSERT_TRUE(main);
        ASSERT_TRUE(program.wait_until_idle());
        if (change) {
            // The toolkit's own font dialog, which the window probe does not see: its OK once it
            // is up, and it has gone.
            ASSERT_TRUE(testing_support::answer_toolkit_dialog(
                session, program, "Return", [&] { choose_from_menu(session, program, "v", kFont); }));
            testing_support::expect_texts_fit(program, kMain);
        }
        exit_through_menu(session, program);
        EXPECT_EQ(program.wait_exit(), 0) << program.errors().substr(0, 3000);
        // Five values after a change, none without one; the others are never written.
        auto written = [](const char* name) {
            return platform::settings::get(platform::Hive::User, std::string(kProfileKey) + "\\Font", name).has_value();
        };
        for (const char* name : {"PointSize", "Weight", "Italic", "CharSet", "FaceName"})
            EXPECT_EQ(written(name), change) << name;
        for (const char* name : {"Escapement", "Underline", "Quality"})
            EXPECT_FALSE(written(name)) << name;
        EXPECT_TRUE(session.wx_assertions().empty());
    }
}

TEST_F(TallybookAsAUser, LumetsPositionLedgerCommandStartsIt) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& lumet = session.start("lumet");
    auto main = lumet.wait_for_window("Lumetra");
    ASSERT_TRUE(main) << lumet.errors().substr(0, 3000);
    ASSERT_TRUE(lumet.wait_until_gone("Lumetra Splash"));
    auto items = open_menu(session, lumet, "Lumetra", "t");
    ASSERT_FALSE(items.empty());
    ASSERT_EQ(items.front().command, 32810);
    ASSERT_TRUE(lumet.wait_until_idle());
    session.press_keys("Return");
    std::optional<platform::LinkPeer> ledger;
    eventually([&] { return (ledger = platform::find_program_by_name("Wnd_tallybook")).has_value(); }, 20000);
    ASSERT_TRUE(ledger);
    EXPECT_TRUE(platform::ask_to_quit(*ledger));
    eventually([] { return !platform::find_program_by_name("Wnd_tallybook"); }, 20000);
    EXPECT_FALSE(platform::find_program_by_name("Wnd_tallybook"));
    // lumet is asked to end as a session manager asks it.
    auto running = platform::find_program_by_name("UniqueLumetProp");
    ASSERT_TRUE(running);
    EXPECT_TRUE(platform::ask_to_quit(*running));
    EXPECT_EQ(lumet.wait_exit(), 0) << lumet.errors().substr(0, 3000);
    EXPECT_TRUE(session.wx_assertions().empty());
}

} // namespace
