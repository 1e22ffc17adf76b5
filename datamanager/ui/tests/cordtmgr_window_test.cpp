// cordtmgr driven as a user drives it: its menus through their mnemonics, its dialogs, boxes and
// the progress dialog of a run, read back through the window probe of the test build. Any wx
// assertion fails the test. The tests share one private database and profile, in their order.
#include "editors/price_edit_ids.h"
#include "engine/command_ids.h"
#include "ui/rules/control_ids.h"

#include <platform/paths.h>
#include <platform/process.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <testing/fake_download_program.h>
#include <testing/printout_check.h>
#include <testing/suite_program.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/resource.h>

namespace {

using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string kMain = "Corﾃﾞｰﾀ管理";
const std::string kBox = "Cor Data Manager"; // boxes without a caption of their own
const std::string kDate = "日付選択";
const std::string kRun = "ﾃﾞｰﾀ更新";
const std::string kSettings = "データ管理の設定";
const std::string kHelpGap = "ヘルプの不備";
constexpr int kOk = cordtmgr::IdOk, kCancel = cordtmgr::IdCancel, kShowResults = cordtmgr::run_ids::ShowResults;
namespace commands = datamanager::commands;
namespace help_topics = datamanager::help_topics;
using namespace cordtmgr;

platform::Profile profile() {
    return platform::Profile("Cor Data Manager");
}

using testing_support::eventually;

std::string reference(const std::string& name) {
    return std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/datamanager/ui/tests/references/" + name + ".png";
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A date typed over the date dialog's preset text.
std::string date_keys(const std::string& date) {
    std::string keys = "ctrl+a";
    for (char c : date)
        keys += c == '/' ? " slash" : std::string(" ") + c;
    return keys;
}

// Keys that type an ASCII text (a path).
std::string typing_keys(const std::string& text) {
    std::string keys;
    for (char c : text) {
        std::string key;
        if (c == '/')
            key = "slash";
        else if (c == '.')
            key = "period";
        else if (c == '-')
            key = "minus";
        else if (c == '_')
            key = "shift+underscore";
        else if (c >= 'A' && c <= 'Z')
            key = std::string("shift+") + static_cast<char>(c - 'A' + 'a');
        else
            key = std::string(1, c);
        keys += (keys.empty() ? "" : " ") + key;
    }
    return keys;
}

// A file name typed into the toolkit's file chooser (not listed by the probe, known by its window
// on the screen), which `open` opens, as a user types it: the location field (Ctrl+L), then
// Return. The field completes what is typed on timers of its own, and a Return that came before
// its completion settled only takes the completion: Return is pressed again while the chooser
// stays.
void choose_file(WindowSession& session, WindowProgram& program, const std::string& path,
                 const std::function<void()>& open) {
    const auto before = session.screen_windows();
    open();
    const auto chooser = session.wait_for_new_window(before);
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(program.wait_until_idle());
    session.press_keys("ctrl+l");
    session.press_keys(typing_keys(path));
    for (int keys = 0; keys < 5 && session.window_shown(*chooser); ++keys) {
        ASSERT_TRUE(program.wait_until_idle());
        session.press_keys("Return");
        eventually([&] { return !session.window_shown(*chooser); }, 2000);
    }
    EXPECT_FALSE(session.window_shown(*chooser));
}

class Cordtmgr : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("CORVANE_TODAY", "25/03/07", 1); }
    void TearDown() override {
        for (const auto& line : session.toolkit_criticals())
            ADD_FAILURE() << line;
    }

    WindowProgram& start() {
        WindowProgram& program = session.start("cordtmgr");
        main = program.wait_for_window(kMain);
        return program;
    }
    // Opens a menu of the menu bar by its mnemonic and chooses items by theirs.
    void menu(const std::string& keys) {
        session.focus_at(main->rect.x + 40, main->rect.y + 40);
        session.press_keys(keys);
    }
    // The four-price editor of 7203 through the data menu and the stock dialog, as a user opens it.
    void open_price_editor(WindowProgram& program) {
        menu("alt+d e f");
        const std::string names = "銘柄選択";
        ASSERT_TRUE(program.wait_for_window(names));
        auto code = program.control(names, name_ids::Code);
        ASSERT_TRUE(code);
        session.click(code->rect.centre_x(), code->rect.centre_y());
        session.press_keys("ctrl+a 7 2 0 3 Return");
        EXPECT_TRUE(program.wait_until_gone(names));
        ASSERT_TRUE(eventually([&] { return contains(program.text(kMain), "トヨタ自動車"); }));
    }
    // Types a date into the date dialog and presses its OK (a click, or Enter in the edit).
    void enter_date(WindowProgram& program, const std::string& date, bool with_enter = false) {
        auto dialog = program.wait_for_window(kDate);
        ASSERT_TRUE(dialog);
        auto edit = program.control(kDate, date_ids::Date);
        ASSERT_TRUE(edit);
        session.click(edit->rect.centre_x(), edit->rect.centre_y());
        session.press_keys(date_keys(date));
        if (with_enter)
            session.press_keys("Return");
        else
            ASSERT_TRUE(session.click_button(program, kDate, "OK"));
    }
    void answer_box(WindowProgram& program, const std::string& title, const std::string& button) {
        ASSERT_TRUE(session.click_button(program, title, button)) << title;
        EXPECT_TRUE(program.wait_until_gone(title)) << title;
    }

    WindowSession session;
    std::optional<testing_support::WindowState> main;
};

TEST_F(Cordtmgr, FirstStartWritesTheFontAndEndsWritingItsPlacement) {
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start();
    ASSERT_TRUE(main);
    auto p = profile();
    EXPECT_EQ(p.get_int("Font", "PointSize", -1), 90);
    EXPECT_EQ(p.get_int("Font", "Weight", -1), 0);
    EXPECT_EQ(p.get_int("Font", "Italic", -1), 0);
    EXPECT_EQ(p.get_int("Font", "CharSet", -1), 1);
    EXPECT_EQ(p.get_string("Font", "FaceName", ""), "ＭＳ Ｐゴシック");
    // No placement stored: two thirds of the 1280x1024 screen, centred, menus and tool bar in
    // their place.
    EXPECT_NEAR(main->rect.width, 853, 2);
    EXPECT_NEAR(main->rect.height, 682, 2);
    EXPECT_NEAR(main->rect.centre_x(), 640, 2);
    EXPECT_NEAR(main->rect.centre_y(), 512, 2);
    ASSERT_TRUE(program.wait_until_idle());
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    ASSERT_TRUE(source);
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(main->rect),
                                                      std::string(source) +
                                                          "/datamanager/ui/tests/references/first_start.png"),
              "");
    testing_support::expect_texts_fit(program, kMain);
    auto peer = platform::find_program_by_title(kMain, true);
    ASSERT_TRUE(peer);

    // Help without the book: the finder command of the help menu.
    menu("alt+h h");
    ASSERT_TRUE(program.wait_for_window(kHelpGap));
    EXPECT_TRUE(contains(program.text(kHelpGap), "その項目にはヘルプがありません。"));
    EXPECT_TRUE(contains(program.text(kHelpGap), testing_support::suite_bin_dir() + "/cordtmgr.htb: 11, 0x0"))
        << program.text(kHelpGap);
    answer_box(program, kHelpGap, "OK");

    // About.
    menu("alt+h a");
    ASSERT_TRUE(program.wait_for_window("ﾊﾞｰｼﾞｮﾝ情報"));
    EXPECT_TRUE(contains(program.text("ﾊﾞｰｼﾞｮﾝ情報"), "Corデータ管理 3.2"));
    answer_box(program, "ﾊﾞｰｼﾞｮﾝ情報", "OK");

    // The file menu's exit.
    menu("alt+f x");
    EXPECT_EQ(program.wait_exit(), 0);
    for (const char* value : {"X", "Y", "Width", "Height", "Maximized", "ChildMaximized"})
        EXPECT_NE(p.get_int("Geometry", value, -12345), -12345) << value;
    EXPECT_EQ(p.get_int("Geometry", "Maximized", -1), 0);
}

TEST_F(Cordtmgr, SavedPlacementIsClippedToTheScreen) {
    struct Case {
        int x, width, expected_x;
    } cases[] = {{5000, 800, 0}, {-900, 800, 0}, {-100, 800, -100}, {-2147483600, 2147483647, 0}};
    for (const Case& c : cases) {
        auto p = profile();
        p.write_int("Geometry", "X", c.x);
        p.write_int("Geometry", "Y", 10);
        p.write_int("Geometry", "Width", c.width);
        p.write_int("Geometry", "Height", 600);
        WindowProgram& program = start();
        ASSERT_TRUE(main);
        EXPECT_EQ(main->rect.x, c.expected_x) << c.x;
        EXPECT_GT(main->rect.width, 0);
        EXPECT_LE(main->rect.width, 1280);
        menu("alt+f x");
        EXPECT_EQ(program.wait_exit(), 0);
    }
}

TEST_F(Cordtmgr, AddADayThroughTheProgressDialogAndShowItsLog) {
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start();
    ASSERT_TRUE(main);
    menu("alt+d d");
    ASSERT_TRUE(program.wait_for_window(kDate));
    // The prompt's lines break between its phrases only, never inside "入力" or "ください".
    const std::string prompt = program.text(kDate);
    EXPECT_TRUE(contains(prompt, "既に 25/03/05 までのデータがあります。")) << prompt;
    EXPECT_TRUE(contains(prompt, "新しい取引日を")) << prompt;
    EXPECT_TRUE(contains(prompt, "入力してください。")) << prompt;
    testing_support::expect_texts_fit(program, kDate);
    // Enter presses OK, the dialog's default button.
    enter_date(program, "25/03/05", true);
    ASSERT_TRUE(program.wait_for_window(kBox));
    EXPECT_TRUE(contains(program.text(kBox), "登録する日付は、25/03/05 より後でなければなりません。"));
    answer_box(program, kBox, "OK");
    enter_date(program, "25/03/06");

    ASSERT_TRUE(program.wait_for_window(kRun));
    ASSERT_TRUE(eventually([&] {
        auto close = program.control(kRun, kOk);
        return close && close->enabled;
    }));
    std::string shown = program.text(kRun);
    EXPECT_TRUE(contains(shown, "データの更新を終了しました。")) << shown;
    EXPECT_TRUE(contains(shown, "100%")) << shown;
    testing_support::expect_texts_fit(program, kRun);
    EXPECT_TRUE(program.control(kRun, kShowResults)->enabled);
    EXPECT_FALSE(program.control(kRun, kCancel)->enabled);
    // Esc does nothing once the run is over.
    session.press_keys("Escape");
    ASSERT_TRUE(program.wait_until_idle());
    EXPECT_TRUE(program.wait_for_window(kRun, 100));

    answer_box(program, kRun, "結果表示");
    ASSERT_TRUE(eventually([&] { return contains(program.text(kMain), "* 正常終了"); }));

    // The log prints as the price editors do: its preview from its File menu, every line on the
    // page, the window's title and "n/m ページ" above it.
    std::optional<testing_support::WindowState> preview;
    for (int attempt = 0; attempt < 5 && !preview; ++attempt)
        preview = testing_support::open_print_preview(session, program, *main, "f", "印刷ﾌﾟﾚﾋﾞｭｰ");
    ASSERT_TRUE(preview);
    const auto printed = testing_support::read_printout(program, preview->title, 600, 1.0);
    ASSERT_TRUE(printed);
    ASSERT_FALSE(printed->drawn.empty());
    std::string page_text;
    for (const auto& run : printed->drawn[0].runs)
        page_text += run.text + "\n";
    EXPECT_TRUE(contains(page_text, "* 正常終了")) << page_text;
    EXPECT_TRUE(contains(page_text, "inclog.txt")) << page_text;
    testing_support::check_print_preview(session, program, *preview, testing_support::page_of_pages);
    ASSERT_TRUE(testing_support::close_print_preview(session, program, *preview));

    // The download is off while a text window is open.
    session.press_keys("F5");
    EXPECT_TRUE(testing_support::shows_no_window_once_idle(program, kSettings));

    // A second text window from a file; saving writes the bytes shown.
    std::string file = platform::paths::join(platform::paths::temp_dir(), "prices.txt");
    const std::string original = "7203 00/00/00 0 2560 2600 2550 2590 41000 0\r\nトヨタ\r\n";
    std::ofstream(file, std::ios::binary) << original;
    choose_file(session, program, file, [&] { menu("ctrl+o"); });
    ASSERT_TRUE(eventually([&] { return contains(program.text(kMain), "トヨタ"); }));
    EXPECT_EQ(profile().get_string("Recent File List", "File1", ""), file); // newest first
    // The log shown after the run is a work file: it never entered the list.
    for (const char* entry : {"File1", "File2", "File3", "File4"})
        EXPECT_FALSE(contains(profile().get_string("Recent File List", entry, ""), "inclog")) << entry;
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+End x ctrl+s");
    ASSERT_TRUE(eventually([&] { return testing_support::read_whole_file(file) == original + "x"; }))
        << testing_support::read_whole_file(file);

    // Close-all closes both windows; the data menu and the download are back.
    menu("alt+w l");
    ASSERT_TRUE(eventually([&] {
        std::string text = program.text(kMain);
        return !contains(text, "* 正常終了") && !contains(text, "トヨタ");
    }));

    // The purge refuses another day and asks for the newest.
    menu("alt+d r");
    enter_date(program, "25/03/04");
    ASSERT_TRUE(program.wait_for_window(kBox));
    EXPECT_TRUE(contains(program.text(kBox), "日付の指定が誤っています。"));
    answer_box(program, kBox, "OK");
    enter_date(program, "25/03/06");
    ASSERT_TRUE(program.wait_for_window(kBox));
    EXPECT_TRUE(contains(program.text(kBox), "25/03/06 のデータを削除します。"));
    EXPECT_EQ(program.button_texts(kBox), (std::vector<std::string>{"OK", "キャンセル"}));
    answer_box(program, kBox, "キャンセル");

    session.press_keys("F5");
    // "DownloadUs" was never saved: the settings come first.
    ASSERT_TRUE(program.wait_for_window(kSettings));
    testing_support::expect_texts_fit(program, kSettings);
    {
        // The proxy's two edits stand one under the other, right of both labels.
        using namespace cordtmgr::preference_ids;
        auto host = program.control(kSettings, ProxyHost), service = program.control(kSettings, ProxyService);
        auto hostLabel = program.control(kSettings, ProxyHostLabel);
        auto serviceLabel = program.control(kSettings, ProxyServiceLabel);
        ASSERT_TRUE(host && service && hostLabel && serviceLabel);
        EXPECT_EQ(host->rect.x, service->rect.x);
        EXPECT_EQ(host->rect.width, service->rect.width);
        EXPECT_LE(hostLabel->rect.x + hostLabel->rect.width, host->rect.x);
        EXPECT_LE(serviceLabel->rect.x + serviceLabel->rect.width, service->rect.x);
        EXPECT_EQ(hostLabel->rect.x, serviceLabel->rect.x);
    }
    ASSERT_TRUE(session.click_button(program, kSettings, "OK"));
    ASSERT_TRUE(program.wait_for_window(kBox));
    EXPECT_TRUE(contains(program.text(kBox), "取得するデータが指定されていません。"));
    answer_box(program, kBox, "OK");
    answer_box(program, kSettings, "キャンセル");
    EXPECT_TRUE(testing_support::shows_no_window_once_idle(program, kRun));

    menu("alt+f x");
    EXPECT_EQ(program.wait_exit(), 0);
}

TEST_F(Cordtmgr, RegistersAnInstrumentThroughItsDialogs) {
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start();
    ASSERT_TRUE(main);
    const std::string term = "取引期間";
    menu("alt+d n n");
    ASSERT_TRUE(program.wait_for_window(term));
    auto type_into = [&](int id, const std::string& keys) {
        testing_support::type_into(session, program, term, id, keys);
    };
    type_into(term_ids::Code, "9 9 9 8");
    ASSERT_TRUE(session.click_button(program, term, "現物"));
    type_into(term_ids::First, date_keys("25/03/03").substr(7));
    type_into(term_ids::Last, "BackSpace");
    ASSERT_TRUE(session.click_button(program, term, "OK"));
    ASSERT_TRUE(program.wait_for_window(kBox));
    EXPECT_TRUE(contains(program.text(kBox), "納会日が指定されていません。納会しないものとして扱いますか。"));
    EXPECT_EQ(program.button_texts(kBox), (std::vector<std::string>{"はい", "いいえ"}));
    session.press_keys("Return"); // Yes
    ASSERT_TRUE(eventually([&] { return contains(program.text(kBox), "新しい銘柄 9998 を登録しました。"); }));
    answer_box(program, kBox, "OK");
    EXPECT_TRUE(program.wait_until_gone(term));
    menu("alt+f x");
    EXPECT_EQ(program.wait_exit(), 0);
}

// The price editor is a tab of the main window with the menus of its own (file, view, window,
// help); the window menu's close-all closes it and the main menus come back.
TEST_F(Cordtmgr, PriceEditorCarriesItsMenusAndClosesWithCloseAll) {
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start();
    ASSERT_TRUE(main);
    ASSERT_NO_FATAL_FAILURE(open_price_editor(program));

    // The editor's window menu: close-all, enabled. The editor's menus take the bar's place as its
    // tab comes up, on a loaded machine a moment after its text shows; the main menus have no
    // window menu, so a key pressed before that opens nothing and is pressed again.
    std::vector<testing_support::MenuItemState> items;
    for (int attempt = 0; attempt < 5 && items.empty(); ++attempt) {
        menu("alt+w");
        items = program.wait_for_menu(2000);
    }
    ASSERT_FALSE(items.empty());
    bool close_all = false;
    for (const auto& item : items)
        if (item.command == commands::CloseAll) close_all = item.enabled && item.label == "すべて閉じる(&L)";
    EXPECT_TRUE(close_all);
    session.press_keys("Escape");
    ASSERT_TRUE(program.wait_until_idle());
    menu("alt+w l");
    ASSERT_TRUE(eventually([&] { return !contains(program.text(kMain), "トヨタ自動車"); }));

    // With no child, the data menu is back and its editor command opens the dialog again.
    menu("alt+d e f");
    ASSERT_TRUE(program.wait_for_window("銘柄選択"));
    answer_box(program, "銘柄選択", "キャンセル");
    menu("alt+f x");
    EXPECT_EQ(program.wait_exit(), 0);
}

// Each document window is a tab that closes alone by its tab's close button and by Ctrl+F4, the
// other document's window staying: a changed text window asks first (Cancel keeps it, Yes saves
// it), a price editor, whose prices are written as they are entered, goes without a question and
// its entry is in the database when the editor opens again.
TEST_F(Cordtmgr, EachDocumentWindowClosesAloneByItsTabsButtonAndCtrlF4LosingNothing) {
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start();
    ASSERT_TRUE(main);
    const auto tabs = [&](std::size_t count) { return testing_support::wait_for_tabs(program, kMain, count); };
    // The editor, and a text window beside it from a file (the editor's file menu opens it).
    ASSERT_NO_FATAL_FAILURE(open_price_editor(program));
    ASSERT_EQ(tabs(1).size(), 1u);
    const std::string file = platform::paths::join(platform::paths::temp_dir(), "kept.txt");
    const std::string original = "7203 00/00/00 0 2560 2600 2550 2590 41000 0\r\n";
    std::ofstream(file, std::ios::binary) << original;
    // The toolkit's own chooser (not listed by the probe): the path typed into its location.
    choose_file(session, program, file,
                [&] { ASSERT_TRUE(testing_support::choose_from_menu(session, program, *main, "f", "開く")); });
    auto shown = tabs(2);
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_TRUE(contains(shown[1].title, "kept.txt")) << shown[1].title;
    // The text changed: typed at its end.
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+End x");
    ASSERT_TRUE(eventually([&] {
        const std::string text = program.text(kMain);
        const std::size_t line = text.find("41000 0");
        return line != std::string::npos && text.find('x', line) != std::string::npos;
    })) << program.text(kMain);

    // Its tab's button asks; Cancel keeps it.
    session.click(shown[1].close->centre_x(), shown[1].close->centre_y());
    ASSERT_TRUE(program.wait_for_window(kBox));
    EXPECT_TRUE(contains(program.text(kBox), "kept.txt への変更を保存しますか?")) << program.text(kBox);
    answer_box(program, kBox, "キャンセル");
    EXPECT_EQ(tabs(2).size(), 2u);
    EXPECT_TRUE(testing_support::read_as_screen_reader(program));
    // Ctrl+F4 asks again; Yes saves the text and closes its window alone.
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+F4");
    ASSERT_TRUE(program.wait_for_window(kBox));
    answer_box(program, kBox, "はい");
    shown = tabs(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(contains(shown[0].title, "トヨタ自動車")) << shown[0].title;
    EXPECT_EQ(testing_support::read_whole_file(file), original + "x");

    // A traded day's dialog, from the editor's last row up (the tests before may have added a
    // day without prices).
    const std::string prices = "四本値編集";
    const auto open_day = [&](const std::string& date) {
        session.focus_at(main->rect.centre_x(), main->rect.centre_y());
        for (int row = 0; row < 3; ++row) {
            session.press_keys("Return");
            ASSERT_TRUE(program.wait_for_window(prices));
            if (contains(program.text(prices), date)) return;
            answer_box(program, prices, "キャンセル");
            session.press_keys("Up");
        }
        FAIL() << "no row of " << date;
    };
    // Its open price entered anew.
    ASSERT_NO_FATAL_FAILURE(open_day("25/03/05"));
    ASSERT_TRUE(
        testing_support::type_into(session, program, prices, datamanager::price_edit_ids::IdOpen, "ctrl+a 2 5 4 7"));
    answer_box(program, prices, "OK");
    // Its tab's button closes it without a question; the main menus are back.
    shown = tabs(1);
    ASSERT_EQ(shown.size(), 1u);
    session.click(shown[0].close->centre_x(), shown[0].close->centre_y());
    EXPECT_TRUE(tabs(0).empty());
    EXPECT_TRUE(testing_support::shows_no_window_once_idle(program, kBox));
    // Opened again, its day holds what was entered; Ctrl+F4 closes it.
    ASSERT_NO_FATAL_FAILURE(open_price_editor(program));
    ASSERT_NO_FATAL_FAILURE(open_day("25/03/05"));
    EXPECT_TRUE(contains(program.text(prices), "2547")) << program.text(prices);
    answer_box(program, prices, "キャンセル");
    session.click(main->rect.centre_x(), main->rect.centre_y());
    session.press_keys("ctrl+F4");
    EXPECT_TRUE(tabs(0).empty());
    EXPECT_TRUE(testing_support::shows_no_window_once_idle(program, kBox));
    menu("alt+f x");
    EXPECT_EQ(program.wait_exit(), 0);
}

// The price editor's print preview from its File menu: every price whole in its column.
TEST_F(Cordtmgr, ThePriceEditorPrintsWholeValues) {
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start();
    ASSERT_TRUE(main);
    // The preview opens as large as the main window, whose saved size earlier tests may have
    // changed: the user's own size here, so the page's picture is the same in any order.
    ASSERT_TRUE(session.resize_window(kMain, 800, 600));
    ASSERT_TRUE(eventually([&] {
        main = program.wait_for_window(kMain, 1000);
        return main && main->rect.width == 800 && main->rect.height == 600;
    }));
    ASSERT_NO_FATAL_FAILURE(open_price_editor(program));
    // The editor's menus take the bar's place a moment after its text shows.
    std::optional<testing_support::WindowState> preview;
    for (int attempt = 0; attempt < 5 && !preview; ++attempt)
        preview = testing_support::open_print_preview(session, program, *main, "f", "印刷ﾌﾟﾚﾋﾞｭｰ");
    ASSERT_TRUE(preview);
    EXPECT_EQ(testing_support::compare_page_with_reference(session, *preview, reference("four_prices_preview")), "");
    testing_support::check_print_preview(session, program, *preview, testing_support::page_of_pages);
    ASSERT_TRUE(testing_support::close_print_preview(session, program, *preview));
    menu("alt+w l");
    ASSERT_TRUE(eventually([&] { return !contains(program.text(kMain), "トヨタ自動車"); }));
    menu("alt+f x");
    EXPECT_EQ(program.wait_exit(), 0);
}

TEST_F(Cordtmgr, FontDialogOpensAndCancels) {
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start();
    ASSERT_TRUE(main);
    // The toolkit's own font chooser, which the probe does not list: Esc cancels it, and the
    // frame takes commands again.
    ASSERT_TRUE(testing_support::answer_toolkit_dialog(session, program, "Escape", [&] { menu("alt+v f"); }));
    // The keyboard comes back to the frame once the chooser's window has gone, which a loaded
    // machine may take a while to finish: a menu key pressed before then reaches nothing.
    ASSERT_TRUE(program.wait_until_idle());
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
        menu("alt+h a");
        shown = static_cast<bool>(program.wait_for_window("ﾊﾞｰｼﾞｮﾝ情報", 5000));
        if (!shown && program.menu_open()) session.press_keys("Escape");
    }
    ASSERT_TRUE(shown);
    answer_box(program, "ﾊﾞｰｼﾞｮﾝ情報", "OK");
    EXPECT_EQ(profile().get_string("Font", "FaceName", ""), "ＭＳ Ｐゴシック");
    menu("alt+f x");
    EXPECT_EQ(program.wait_exit(), 0);
}

// The help window's title names the page it shows.
std::optional<testing_support::WindowState> help_window(WindowProgram& program, const std::string& page) {
    std::optional<testing_support::WindowState> found;
    eventually([&] {
        for (auto& w : program.windows())
            if (w.shown && w.title.find(page) != std::string::npos) found = w;
        return found.has_value();
    });
    return found;
}

TEST_F(Cordtmgr, HelpBookBesideTheProgramOpensAtTheTopicAsked) {
    // A copy of the program in a folder of its own, with its book beside it.
    std::string root = platform::paths::temp_dir() + "/suite";
    std::string bin = root + "/bin";
    std::string built = testing_support::suite_bin_dir();
    std::system(("mkdir -p '" + bin + "' && cp '" + built + "/cordtmgr' '" + bin + "/' && ln -sfn '" + built +
                 "/../lib' '" + root + "/lib'")
                    .c_str());
    ASSERT_TRUE(testing_support::write_help_book(
        bin + "/cordtmgr.htb",
        {{1, "Using the data manager", "How to update the data."},
         {help_topics::MainWindow, "Main window", "The data commands of the main window."},
         {help_topics::Base + preference_ids::Dialog, "Download settings", "What the download fetches."}}));
    ASSERT_TRUE(session.ready());
    WindowProgram& program = session.start(bin + "/cordtmgr");
    main = program.wait_for_window(kMain);
    ASSERT_TRUE(main);
    // F1: the main window's topic.
    menu("F1");
    auto context = help_window(program, "Main window");
    ASSERT_TRUE(context);
    EXPECT_TRUE(contains(program.text(context->title), "The data commands of the main window."));
    ASSERT_TRUE(session.raise_window(kMain));
    // The help menu's finder command: the book's contents.
    menu("alt+h h");
    auto help = help_window(program, "Using the data manager");
    ASSERT_TRUE(help);
    EXPECT_TRUE(contains(program.text(help->title), "How to update the data."));
    // A dialog's help button: its topic.
    ASSERT_TRUE(session.raise_window(kMain));
    menu("alt+d p c");
    ASSERT_TRUE(program.wait_for_window(kSettings));
    ASSERT_TRUE(session.click_button(program, kSettings, "ヘルプ"));
    help = help_window(program, "Download settings");
    ASSERT_TRUE(help);
    EXPECT_TRUE(contains(program.text(help->title), "What the download fetches."));
    // Asked to end with the dialog and its help open.
    auto peer = platform::find_program_by_title(kMain, true);
    ASSERT_TRUE(peer);
    EXPECT_TRUE(platform::ask_to_quit(*peer));
    EXPECT_EQ(program.wait_exit(), 0);
}

TEST_F(Cordtmgr, EndsWithAModalDialogOpen) {
    ASSERT_TRUE(session.ready());
    WindowProgram& program = start();
    ASSERT_TRUE(main);
    menu("alt+d n r");
    ASSERT_TRUE(program.wait_for_window("取引期間"));
    auto peer = platform::find_program_by_title(kMain, true);
    ASSERT_TRUE(peer);
    EXPECT_TRUE(platform::ask_to_quit(*peer));
    EXPECT_EQ(program.wait_exit(), 0);
}

// The disk is full for the programs started while it lives: no file of theirs grows past the
// given size (a file-size limit they inherit; a growing write fails with its error). The test
// itself is held only until the program has started.
class DiskFullForPrograms {
public:
    explicit DiskFullForPrograms(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    void release() { setrlimit(RLIMIT_FSIZE, &previous_); }
    ~DiskFullForPrograms() { release(); }
    bool set() const { return set_; }

private:
    rlimit previous_{};
    bool set_ = false;
};

// A day's text of new codes imported into a database whose file cannot grow: the library's box
// asks to retry, and the progress box shows the line's whole reason, wrapped, within its box.
// The run works on a copy of the database, so the other tests keep theirs.
TEST_F(Cordtmgr, AFullDiskShowsItsWholeLineInTheProgressBox) {
    ASSERT_TRUE(session.ready());
    const std::string ours = std::getenv("STOCKDATAPATH");
    const std::string copy = platform::paths::join(platform::paths::temp_dir(), "full_disk.dat");
    std::filesystem::copy_file(ours, copy, std::filesystem::copy_options::overwrite_existing);
    const std::string day = platform::paths::join(platform::paths::temp_dir(), "new_codes.txt");
    {
        // More new codes than the file has room for without growing.
        std::ofstream text(day, std::ios::binary);
        for (int code = 20000; code < 20300; ++code)
            text << code << " 00/00/00 0 95 110 90 100 1000 0\r\n";
    }
    ::setenv("STOCKDATAPATH", copy.c_str(), 1);
    DiskFullForPrograms full(std::filesystem::file_size(copy));
    ASSERT_TRUE(full.set());
    WindowProgram& program = start();
    full.release();
    ::setenv("STOCKDATAPATH", ours.c_str(), 1);
    ASSERT_TRUE(main);

    // One day's text, for the day the database already has.
    choose_file(session, program, day, [&] { menu("alt+d i t"); });
    ASSERT_TRUE(program.wait_for_window(kDate));
    enter_date(program, "25/03/05");
    const std::string library = "libLedra";
    ASSERT_TRUE(program.wait_for_window(library, 60000)) << program.errors();
    testing_support::expect_texts_fit(program, library);
    answer_box(program, library, "キャンセル");

    ASSERT_TRUE(program.wait_for_window(kRun));
    ASSERT_TRUE(eventually([&] {
        auto close = program.control(kRun, kOk);
        return close && close->enabled;
    }));
    // Wrapped lines read as one once their breaks (and blanks) are left out.
    const auto unwrapped = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    };
    const std::string line =
        "行目は保存されていません: データファイルを拡張できません (" + std::string(std::strerror(EFBIG)) + ")。";
    EXPECT_TRUE(contains(unwrapped(program.text(kRun)), unwrapped(line))) << program.text(kRun);
    testing_support::expect_texts_fit(program, kRun);
    answer_box(program, kRun, "閉じる");
    menu("alt+f x");
    EXPECT_EQ(program.wait_exit(), 0);
}

// A download whose server stalls; the network time-out in seconds.
class CordtmgrDownload : public Cordtmgr {
protected:
    WindowProgram& start_download(int port, int timeout) {
        auto p = profile();
        p.write_string("CorhpData", "Host", "127.0.0.1:" + std::to_string(port));
        p.write_int("CorhpData", "Timeout", timeout);
        p.write_int("CorhpData", "DownloadUs", 0);
        p.write_int("CorhpData", "DownloadNikkei", 1);
        WindowProgram& program = start();
        if (main) {
            session.focus_at(main->rect.x + 40, main->rect.y + 40);
            session.press_keys("F5");
        }
        return program;
    }
};

TEST_F(CordtmgrDownload, EndsDuringADownloadOnceItsRunIsCancelled) {
    ASSERT_TRUE(session.ready());
    testing_support::FakeDownloadProgram server("block m 25/03/06 stall\n1001 25/06 0 1 1 1 1 1 1\nend\n");
    ASSERT_NE(server.port(), 0);
    WindowProgram& program = start_download(server.port(), 2);
    ASSERT_TRUE(program.wait_for_window(kRun));
    auto peer = platform::find_program_by_title(kMain, true);
    ASSERT_TRUE(peer);
    EXPECT_TRUE(platform::ask_to_quit(*peer));
    EXPECT_EQ(program.wait_exit(30000), 0);
    std::string log =
        testing_support::read_whole_file(platform::paths::join(platform::paths::temp_dir(), "inclog.txt"));
    EXPECT_TRUE(contains(log, "* 利用者による中断")) << log;
}

TEST_F(CordtmgrDownload, CancelWaitsForTheWorkerWhileTheWindowStaysAlive) {
    ASSERT_TRUE(session.ready());
    testing_support::FakeDownloadProgram server("block m 25/03/06 stall\n1001 25/06 0 1 1 1 1 1 1\nend\n");
    ASSERT_NE(server.port(), 0);
    WindowProgram& program = start_download(server.port(), 3);
    ASSERT_TRUE(program.wait_for_window(kRun));
    ASSERT_TRUE(session.click_button(program, kRun, "ｷｬﾝｾﾙ"));
    // The probe answers on the UI thread: the window is served while the worker is awaited.
    EXPECT_TRUE(eventually([&] { return contains(program.text(kRun), "停止中..."); })) << program.text(kRun);
    ASSERT_TRUE(eventually([&] {
        auto close = program.control(kRun, kOk);
        return close && close->enabled;
    }));
    EXPECT_TRUE(contains(program.text(kRun), "取り込みを中断しました。")) << program.text(kRun);
    EXPECT_FALSE(program.control(kRun, kCancel)->enabled);
    answer_box(program, kRun, "閉じる");
    menu("alt+f x");
    EXPECT_EQ(program.wait_exit(), 0);
}

} // namespace
