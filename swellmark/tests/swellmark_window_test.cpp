// swellmark on a screen of the test's own, driven as a user drives it: real clicks and keys, its
// boxes answered by clicking, its texts read through the test build's window probe and its
// windows compared with stored pictures. The database holds nine stocks (the fifth without
// prices), read through the real qterra registered in the test's settings; a few tests give
// the program a fake server instead (CORVANE_TEST_QUOTERRA) to make it fail or count.
#include "../../launcher/tests/cormenu_buttons.h"
#include "swellmark_window_support.h"

namespace swellmark {
namespace {

// Nine stocks as the fixture database lists them, the fifth without prices.
const char* const NineStocks = "weekdays 2000-01-04 2000-01-14\n"
                               "stock 1301 極洋 : 101 103 98\n"
                               "stock 1332 日本水産 : 304 301\n"
                               "stock 1333 マルハ : 150\n"
                               "stock 1352 ホウスイ : 81\n"
                               "stock 1377 サカタのタネ : x\n"
                               "stock 1379 ホクト : 905\n"
                               "stock 1381 アクシーズ : 40\n"
                               "stock 1414 ショーボンド : 510\n"
                               "stock 2001 日本製粉 : 605 612 600\n";

class Swellmark : public SwellmarkWindows {
protected:
    // Cell (row, column) of the picker's grid, where the screen shows it: the header row's grey
    // lines (128, 128, 128) mark the columns' right edges and the header's bottom (every row is
    // as high), and the first column's left edge below the frame's rounded corner.
    static testing_support::Rect cell(WindowSession& session, WindowProgram& program, const std::string& picker,
                                      int row, int column) {
        auto grid = program.control(picker, ids::grid(1));
        if (!grid) return {};
        const int left = grid->rect.x, top = grid->rect.y;
        testing_support::Image image = session.capture({left, top, grid->rect.width, std::min(grid->rect.height, 80)});
        auto grey = [&](int x, int y) {
            const unsigned char* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
            return std::abs(p[0] - 128) < 8 && std::abs(p[1] - 128) < 8 && std::abs(p[2] - 128) < 8;
        };
        // The header's top line, then its first row of pixels.
        int header_top = 0;
        while (header_top < 10 && !grey(image.width / 2, header_top))
            ++header_top;
        std::vector<int> rights;
        for (int x = 4; x < image.width; ++x)
            if (grey(x, header_top + 1) && (rights.empty() || x > rights.back() + 1)) rights.push_back(x);
        if (static_cast<int>(rights.size()) < column) return {};
        int bottom = header_top + 3;
        while (bottom < image.height - 1 && !grey(rights[0] - 3, bottom))
            ++bottom;
        int height = bottom - header_top;
        int first_left = 0;
        while (first_left < rights[0] && !grey(first_left, bottom - 1))
            ++first_left;
        int from = column == 1 ? first_left : rights[column - 2];
        return {left + from, top + header_top + row * height, rights[column - 1] - from, height};
    }

    static int red_pixels(WindowSession& session, const testing_support::Rect& rect) {
        testing_support::Image image = session.capture(rect);
        int count = 0;
        for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
            if (image.rgb[i] > 180 && image.rgb[i + 1] < 90 && image.rgb[i + 2] < 90) ++count;
        return count;
    }

    static void click_cell(WindowSession& session, WindowProgram& program, const std::string& picker, int row,
                           int column) {
        ASSERT_TRUE(session.raise_window(picker));
        auto at = cell(session, program, picker, row, column);
        session.click(at.centre_x(), at.centre_y());
    }

    // Which cell of the first rows carries the red text, as the user sees it.
    static std::pair<int, int> red_cell(WindowSession& session, WindowProgram& program, const std::string& picker) {
        std::pair<int, int> found{-1, -1};
        for (int row = 1; row <= 2; ++row)
            for (int column = 1; column <= 8; ++column)
                if (red_pixels(session, cell(session, program, picker, row, column)) > 10) {
                    if (found.first >= 0) return {0, 0}; // more than one
                    found = {row, column};
                }
        return found;
    }
};

TEST_F(Swellmark, OnlyTheMenuShowsWithItsButtonsAndTheProgramLinksFindIt) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    session.move_pointer(0, 0);
    WindowProgram& app = session.start("swellmark");
    ASSERT_TRUE(app.wait_for_window(Menu));
    EXPECT_TRUE(only_shown(app, {Menu}));
    // The application window: there, never shown.
    bool hidden_application = false;
    for (const auto& w : app.windows())
        if (w.title == AppTitle && !w.shown) hidden_application = true;
    EXPECT_TRUE(hidden_application);

    for (int button = 0; button <= 12; ++button)
        EXPECT_EQ(label(app, Menu, ids::command(button + 1)), MenuButtons[button]) << button;
    EXPECT_EQ(label(app, Menu, ids::label(1)), "次  の  ど  れ  を  行  い  ま  す  か");
    EXPECT_EQ(label(app, Menu, ids::label(2)), "左 ク リ ッ ク し て く だ さ い");

    // The stopper finds the title exactly, the launcher as a prefix.
    auto exact = platform::find_program_by_title(AppTitle, false);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->pid, app.pid());
    auto prefix = platform::find_program_by_title("TW波動", true);
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->pid, app.pid());
    EXPECT_FALSE(platform::find_program_by_title("TW波動", false));

    auto menu = app.wait_for_window(Menu);
    ASSERT_TRUE(menu);
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(menu->rect), reference("menu.png")), "");
    testing_support::expect_texts_fit(app, Menu);

    // Its close box is refused.
    EXPECT_TRUE(session.close_window(Menu));
    ASSERT_TRUE(app.wait_until_idle());
    EXPECT_TRUE(only_shown(app, {Menu}));
    ASSERT_TRUE(session.click_button(app, Menu, MenuButtons[0]));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

TEST_F(Swellmark, TheLauncherStartsItOnceAndTheStopperEndsIt) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& launcher = session.start("CorMenu");
    ASSERT_TRUE(eventually([&] { return launcher.control("", 1003).has_value(); }));
    ASSERT_TRUE(session.click_button(launcher, "", cormenu_test::kProgramButtons[3]));
    std::optional<platform::LinkPeer> started;
    ASSERT_TRUE(eventually([&] { return (started = platform::find_program_by_title(AppTitle, false)).has_value(); }));
    EXPECT_TRUE(eventually([&] { return session.raise_window(Menu); }));

    // A second press brings the running program forward instead of starting another.
    ASSERT_TRUE(session.click_button(launcher, "", cormenu_test::kProgramButtons[3]));
    ASSERT_TRUE(launcher.wait_until_idle());
    ASSERT_TRUE(testing_support::wait_until_idle(started->pid));
    int running = 0;
    for (const auto& peer : platform::list_programs())
        for (const auto& title : peer.titles)
            if (title == AppTitle) ++running;
    EXPECT_EQ(running, 1);

    WindowProgram& stopper = session.start("swellstop");
    const std::string caption = "TW波動法の強制終了";
    answer_box(session, stopper, "ウィンドウが消滅してしまった", caption);
    answer_box(session, stopper, "TW波動法を強制終了しますか？", caption);
    answer_box(session, stopper, "動作中のTW波動法を強制終了させました。", caption);
    EXPECT_EQ(stopper.wait_exit(), 0);
    EXPECT_FALSE(platform::find_program_by_title(AppTitle, false));
}

TEST_F(Swellmark, FirstAnalysisThroughTheDialogAndThePicker) {
    register_qterra();
    WindowSession session;
    ASSERT_TRUE(session.ready());
    session.move_pointer(1000, 1000);
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 1);
    const std::string dialog = "日足ローソク足と長短期移動平均線";
    ASSERT_TRUE(app.wait_for_window(dialog));
    EXPECT_TRUE(only_shown(app, {dialog}));
    EXPECT_NE(app.text(dialog).find("ＯＫだけ左クリックするとI移動日数は25日と200日，"), std::string::npos);
    testing_support::expect_texts_fit(app, dialog);

    // A period of 0 is refused and changes nothing.
    // The first field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(app, dialog, ids::text(1)));
    session.press_keys("0");
    ASSERT_TRUE(session.click_button(app, dialog, DialogOk));
    answer_box(session, app, "移動日数は 1 から 8193 までの数を入れてください");
    EXPECT_TRUE(only_shown(app, {dialog}));
    session.press_keys("BackSpace");

    // OK with empty fields: the defaults, and the picker.
    ASSERT_TRUE(session.click_button(app, dialog, DialogOk));
    const std::string picker = "日足ローソク足と 25・ 200日移動平均線（ 200立会日数表示）";
    auto shown = app.wait_for_window(picker);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(only_shown(app, {picker}));
    EXPECT_EQ(shown->rect.x, 0);
    EXPECT_EQ(shown->rect.y, 0);
    // At least as designed (11880 × 8595 twips), grown to show every code and name whole.
    EXPECT_GE(shown->rect.width, 792);
    EXPECT_GE(shown->rect.height, 573);
    EXPECT_EQ(label(app, picker, ids::label(1)), "データベース内銘柄数＝9");
    EXPECT_EQ(label(app, picker, ids::label(2)), "指定銘柄：");
    EXPECT_NE(app.text(picker).find("1301 極洋"), std::string::npos);
    EXPECT_TRUE(eventually([&] { return red_cell(session, app, picker) == std::pair{1, 1}; }));
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(shown->rect), reference("picker.png")), "");
    testing_support::expect_texts_fit(app, picker);

    // A click moves the red cell; a click on an empty cell chooses nothing.
    click_cell(session, app, picker, 2, 1);
    EXPECT_TRUE(eventually([&] { return app.text(picker).find("2001 日本製粉") != std::string::npos; }));
    EXPECT_TRUE(eventually([&] { return red_cell(session, app, picker) == std::pair{2, 1}; }));
    click_cell(session, app, picker, 2, 2);
    ASSERT_TRUE(app.wait_until_idle());
    EXPECT_NE(app.text(picker).find("2001 日本製粉"), std::string::npos);
    EXPECT_EQ(red_cell(session, app, picker), (std::pair{2, 1}));

    // The stock is loaded and its result window, captioned as the picker, opens over it: the
    // read-out shows its last day.
    ASSERT_TRUE(session.click_button(app, picker, PickerOk));
    auto chart_close = [&] {
        auto close = app.control("", ids::text(5));
        return close && close->shown ? close->label : std::string("(none)");
    };
    ASSERT_TRUE(eventually([&] { return chart_close() == "600"; })) << chart_close();
    EXPECT_TRUE(only_shown(app, {picker, picker}));
    testing_support::expect_texts_fit(app, picker);

    // The next stock after the last is the first, its name padded to ten characters.
    click_result_button(session, app, picker, -1);
    ASSERT_TRUE(eventually([&] { return !app.control("", ids::picture(1)); }));
    EXPECT_TRUE(eventually([&] { return app.text(picker).find("1301 極洋        \n") != std::string::npos; }))
        << app.text(picker);
    EXPECT_TRUE(eventually([&] { return red_cell(session, app, picker) == std::pair{1, 1}; }));

    // The fifth stock has no prices: the box, and no new window.
    click_cell(session, app, picker, 1, 5);
    ASSERT_TRUE(session.click_button(app, picker, PickerOk));
    answer_box(session, app, "データが無いため表示できません。");
    EXPECT_TRUE(only_shown(app, {picker}));

    // Back to the menu from a result window, then analysis 2: the picker, still loaded, comes back
    // with its choice under the new title.
    click_cell(session, app, picker, 1, 2);
    ASSERT_TRUE(session.click_button(app, picker, PickerOk));
    ASSERT_TRUE(eventually([&] { return chart_close() == "301"; })) << chart_close();
    click_result_button(session, app, picker, 1);
    ASSERT_TRUE(app.wait_for_window(Menu));
    EXPECT_TRUE(only_shown(app, {Menu, picker}));
    choose(session, app, 2);
    ASSERT_TRUE(app.wait_for_window("長短期移動平均線からの日足乖離率曲線"));
    ASSERT_TRUE(session.click_button(app, "長短期移動平均線からの日足乖離率曲線", DialogOk));
    const std::string deviations = " 25・ 200日移動平均からの日足乖離率曲線（ 200立会日数表示）";
    ASSERT_TRUE(app.wait_for_window(deviations));
    EXPECT_TRUE(only_shown(app, {deviations}));
    EXPECT_NE(app.text(deviations).find("1332 日本水産"), std::string::npos);
    EXPECT_TRUE(eventually([&] { return red_cell(session, app, deviations) == std::pair{1, 2}; }));
    testing_support::expect_texts_fit(app, deviations);
    ASSERT_TRUE(session.click_button(app, deviations, PickerEnd));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

TEST_F(Swellmark, EnterMovesToTheNextFieldAndPressesOkAfterAKeyInTheLast) {
    register_qterra();
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 3);
    const std::string dialog = "移動平均からの日足乖離率の分類";
    ASSERT_TRUE(app.wait_for_window(dialog));
    // A field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(app, dialog, ids::text(1)));
    session.press_keys("1 2 Return 3 0");
    EXPECT_TRUE(eventually([&] { return app.text(dialog).find("12\n30\n") != std::string::npos; })) << app.text(dialog);
    testing_support::expect_texts_fit(app, dialog);
    session.press_keys("Return");
    const std::string picker = " 12日移動平均からの日足乖離率の分布";
    ASSERT_TRUE(app.wait_for_window(picker));
    testing_support::expect_texts_fit(app, picker);

    // The picker's parameter button: the dialog again, under the picker's title for it.
    ASSERT_TRUE(session.click_button(app, picker, PickerParameters));
    const std::string again = "移動平均からの日足乖離率の分布";
    ASSERT_TRUE(app.wait_for_window(again));
    EXPECT_TRUE(only_shown(app, {again}));
    testing_support::expect_texts_fit(app, again);
    ASSERT_TRUE(session.click_button(app, again, DialogEnd));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

TEST_F(Swellmark, ADialogTakesKeysInItsFirstFieldWithoutAClick) {
    register_qterra();
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 6);
    const std::string dialog = "日足ＴＷ変化率曲線";
    auto shown = app.wait_for_window(dialog);
    ASSERT_TRUE(shown);
    // Typed at once, the pointer resting on the dialog: nothing has activated it.
    session.move_pointer(shown->rect.centre_x(), shown->rect.y + 10);
    session.press_keys("2 0 Return 2 5 0");
    EXPECT_TRUE(eventually([&] { return app.text(dialog).find("20\n250\n") != std::string::npos; }))
        << app.text(dialog);
    testing_support::expect_texts_fit(app, dialog);
    session.press_keys("Return");
    const std::string picker = " 20％ＴＷ変化率曲線（ 250立会日数表示）";
    ASSERT_TRUE(app.wait_for_window(picker)) << app.windows().size();
    testing_support::expect_texts_fit(app, picker);
    ASSERT_TRUE(session.click_button(app, picker, PickerEnd));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

TEST_F(Swellmark, AllStockAnalysisRefusesARateOf200AndItsHistogramLeadsBackToItself) {
    register_qterra();
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 8);
    const std::string dialog = "全銘柄のＴＷ天底の分布";
    ASSERT_TRUE(app.wait_for_window(dialog));
    testing_support::expect_texts_fit(app, dialog);
    // A field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(app, dialog, ids::text(1)));
    session.press_keys("2 0 0");
    ASSERT_TRUE(session.click_button(app, dialog, WaveDialogOk));
    answer_box(session, app, "ＴＷ波動率は 200 より小さい値を入れてください");
    EXPECT_TRUE(only_shown(app, {dialog}));
    session.press_keys("BackSpace BackSpace BackSpace");
    ASSERT_TRUE(session.click_button(app, dialog, WaveDialogOk));
    ASSERT_TRUE(app.wait_for_window("計算します"));
    testing_support::expect_texts_fit(app, "計算します");
    ASSERT_TRUE(session.click_button(app, "計算します", "実　　　行"));
    const std::string histogram = " 25％ＴＷ天底変化率の分布（全立会日数表示）";
    ASSERT_TRUE(app.wait_for_window(histogram));
    ASSERT_TRUE(app.control(histogram, ids::picture(1)));
    testing_support::expect_texts_fit(app, histogram);

    // The scan counted the nine stocks; "銘柄変更" loads the picker, whose load reads the names
    // and leads straight back to the histogram, which counts the listed stocks.
    EXPECT_EQ(label(app, histogram, ids::label(1)), "全銘柄数＝9");
    ASSERT_TRUE(session.click_button(app, histogram, OtherStock));
    ASSERT_TRUE(app.wait_until_idle());
    ASSERT_TRUE(app.wait_for_window(histogram));
    EXPECT_TRUE(only_shown(app, {histogram}));
    EXPECT_TRUE(eventually([&] { return label(app, histogram, ids::label(1)) == "全銘柄数＝9"; }))
        << label(app, histogram, ids::label(1));
    ASSERT_TRUE(session.click_button(app, histogram, HistogramEnd));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

// The windows shown under the result window titled `title` (the one made last of that title):
// each lies wholly inside it, and not a pixel of the picker's grey face shows on the screen in
// its place. Answers how many there were.
int expect_covered(WindowSession& session, WindowProgram& app, const std::string& title) {
    std::vector<testing_support::WindowState> shown;
    for (const auto& w : app.windows())
        if (w.shown) shown.push_back(w);
    int result = -1;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].title == title) result = static_cast<int>(i);
    EXPECT_GE(result, 0) << title;
    if (result < 0) return 0;
    const testing_support::Rect over = shown[static_cast<std::size_t>(result)].rect;
    int covered = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (static_cast<int>(i) == result) continue;
        ++covered;
        const testing_support::Rect under = shown[i].rect;
        EXPECT_LE(over.x, under.x);
        EXPECT_LE(over.y, under.y);
        EXPECT_GE(over.x + over.width, under.x + under.width) << "a strip of the window under it on the right";
        EXPECT_GE(over.y + over.height, under.y + under.height) << "a strip of the window under it below";
        // Along its right and bottom edges, where a smaller window would leave it showing.
        const testing_support::Image shot = session.capture(under);
        constexpr int band = 16;
        int grey = 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x) {
                if (x < shot.width - band && y < shot.height - band) continue;
                const unsigned char* p = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
                grey += p[0] == 0xC0 && p[1] == 0xC0 && p[2] == 0xC0;
            }
        EXPECT_EQ(grey, 0) << "pixels of the picker's face beside " << title;
    }
    return covered;
}

// The result windows of the histograms (the deviation and the all-stock analyses) over the picker
// that stays open under them, grown round its names: each covers it whole.
TEST_F(Swellmark, ResultWindowsCoverThePickerLeftOpenUnderThem) {
    register_qterra();
    WindowSession session;
    ASSERT_TRUE(session.ready());
    session.move_pointer(1000, 1000);
    WindowProgram& app = session.start("swellmark");
    // The one window shown once the dialog's OK led on.
    auto next_window = [&](const std::string& dialog) {
        std::string title;
        EXPECT_TRUE(eventually([&] {
            const auto shown = shown_titles(app);
            if (shown.size() != 1 || shown[0] == dialog || shown[0] == Menu) return false;
            title = shown[0];
            return true;
        })) << dialog;
        return title;
    };
    auto result_over_picker = [&](const std::string& picker) {
        ASSERT_TRUE(session.click_button(app, picker, PickerOk));
        ASSERT_TRUE(eventually([&] {
            return shown_titles(app) == std::vector<std::string>{picker, picker};
        })) << shown_titles(app).size()
            << ' ' << (shown_titles(app).empty() ? "" : shown_titles(app).back());
        ASSERT_TRUE(app.wait_until_idle());
        EXPECT_EQ(expect_covered(session, app, picker), 1) << picker;
    };

    // The deviation histogram (ROSOKC).
    choose(session, app, 3);
    const std::string deviations = "移動平均からの日足乖離率の分類";
    ASSERT_TRUE(app.wait_for_window(deviations));
    // A 3-day average over the nine days of prices.
    session.press_keys("3");
    ASSERT_TRUE(session.click_button(app, deviations, DialogOk));
    const std::string first_picker = next_window(deviations);
    ASSERT_FALSE(first_picker.empty());
    result_over_picker(first_picker);
    click_result_button(session, app, first_picker, 1);
    ASSERT_TRUE(app.wait_for_window(Menu));

    // The all-stock histogram (TWORED) after its scan, over the picker left shown.
    choose(session, app, 8);
    const std::string all = "全銘柄のＴＷ天底の分布";
    ASSERT_TRUE(app.wait_for_window(all));
    ASSERT_TRUE(session.click_button(app, all, WaveDialogOk));
    ASSERT_TRUE(app.wait_for_window("計算します"));
    ASSERT_TRUE(session.click_button(app, "計算します", "実　　　行"));
    const std::string histogram = " 25％ＴＷ天底変化率の分布（全立会日数表示）";
    ASSERT_TRUE(app.wait_for_window(histogram));
    ASSERT_TRUE(app.wait_until_idle());
    EXPECT_EQ(shown_titles(app).size(), 2u) << "the picker still shown under it";
    EXPECT_EQ(expect_covered(session, app, histogram), 1);
    ASSERT_TRUE(session.click_button(app, histogram, HistogramEnd));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
    EXPECT_TRUE(session.wx_assertions().empty());
}

TEST_F(Swellmark, OverReactionLoadsThePickerHiddenAndItsDialogClosesIntoTheScan) {
    register_qterra();
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 9);
    const std::string title = "下げ過剰反応の発生状況";
    ASSERT_TRUE(eventually([&] { return shown_titles(app) == std::vector<std::string>{title}; }));
    // The dialog, and the picker of the same title loaded hidden with the names.
    int hidden = 0;
    for (const auto& w : app.windows())
        if (w.title == title && !w.shown) ++hidden;
    EXPECT_EQ(hidden, 1);
    testing_support::expect_texts_fit(app, title);

    // The dialog's close box is its OK: the scan's window comes with the default rates.
    ASSERT_TRUE(session.close_window(title));
    const std::string scan = "ＴＷ波動率 25％、下降率 60％過剰反応の発生状況";
    ASSERT_TRUE(app.wait_for_window(scan));
    EXPECT_TRUE(only_shown(app, {scan}));
    testing_support::expect_texts_fit(app, scan);
    ASSERT_TRUE(session.close_window(scan));
    ASSERT_TRUE(app.wait_for_window(Menu));
    EXPECT_TRUE(testing_support::read_as_screen_reader(app));
    EXPECT_TRUE(only_shown(app, {Menu}));
    ASSERT_TRUE(session.click_button(app, Menu, MenuButtons[0]));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

TEST_F(Swellmark, ServerFailuresEndWithTheRuntimeBox) {
    struct Case {
        const char* what;
        std::string server; // empty: the real qterra, never registered
        std::vector<std::string> texts;
    } cases[] = {
        {"Read fails",
         std::string(NineStocks) + "fail Read 0xC1010008\n",
         {"実行時エラー 0xC1010008", "価格が読み込まれていません。"}},
        {"no server", "", {"実行時エラー 0x", "サーバーのオブジェクトを作成できません。"}},
    };
    for (const auto& c : cases) {
        if (!c.server.empty()) {
            fake_server(c.server);
        } else {
            ::unsetenv("CORVANE_TEST_QUOTERRA");
            register_qterra(false);
        }
        WindowSession session;
        ASSERT_TRUE(session.ready());
        WindowProgram& app = session.start("swellmark");
        confirm_first_dialog(session, app);
        if (!c.server.empty()) {
            const std::string picker = "日足ローソク足と 25・ 200日移動平均線（ 200立会日数表示）";
            ASSERT_TRUE(app.wait_for_window(picker)) << c.what;
            ASSERT_TRUE(session.click_button(app, picker, PickerOk));
        }
        ASSERT_TRUE(app.wait_for_window(Box)) << c.what;
        std::string text = app.text(Box);
        for (const auto& expected : c.texts)
            EXPECT_NE(text.find(expected), std::string::npos) << c.what << ": " << text;
        testing_support::expect_texts_fit(app, Box);
        ASSERT_TRUE(session.click_button(app, Box, BoxOk));
        EXPECT_EQ(app.wait_exit(), 1) << c.what;
    }
}

TEST_F(Swellmark, ThePickerReadsTheNamesOnceWhileItStaysLoaded) {
    // A second reading of the names fails, and would end the program.
    fake_server(std::string(NineStocks) + "fail AllNames 0x80004005 2\n");
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& app = session.start("swellmark");
    const std::string first = "日足ローソク足と 25・ 200日移動平均線（ 200立会日数表示）";
    const std::string second = " 25・ 200日移動平均からの日足乖離率曲線（ 200立会日数表示）";
    confirm_first_dialog(session, app);
    ASSERT_TRUE(app.wait_for_window(first));
    // Back to the menu from the result window: the picker stays loaded, and analysis 2 takes it
    // as it is.
    ASSERT_TRUE(session.click_button(app, first, PickerOk));
    ASSERT_TRUE(result_control(app, ids::picture(1)));
    click_result_button(session, app, first, 1);
    choose(session, app, 2);
    ASSERT_TRUE(app.wait_for_window("長短期移動平均線からの日足乖離率曲線"));
    ASSERT_TRUE(session.click_button(app, "長短期移動平均線からの日足乖離率曲線", DialogOk));
    ASSERT_TRUE(app.wait_for_window(second));
    EXPECT_TRUE(only_shown(app, {second}));
    EXPECT_EQ(label(app, second, ids::label(1)), "データベース内銘柄数＝9");
    testing_support::expect_texts_fit(app, second);

    // The picker's own "解 析  変更" unloads it: the next load reads the names again.
    ASSERT_TRUE(session.click_button(app, second, PickerAnalysis));
    confirm_first_dialog(session, app);
    ASSERT_TRUE(app.wait_for_window(Box));
    EXPECT_NE(app.text(Box).find("実行時エラー 0x80004005"), std::string::npos);
    ASSERT_TRUE(session.click_button(app, Box, BoxOk));
    EXPECT_EQ(app.wait_exit(), 1);
}

TEST_F(Swellmark, AnEmptyListShowsTheHeaderRowAndNoStock) {
    fake_server("weekdays 2000-01-04 2000-01-14\n");
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& app = session.start("swellmark");
    confirm_first_dialog(session, app);
    const std::string picker = "日足ローソク足と 25・ 200日移動平均線（ 200立会日数表示）";
    ASSERT_TRUE(app.wait_for_window(picker));
    EXPECT_EQ(label(app, picker, ids::label(1)), "データベース内銘柄数＝");
    testing_support::expect_texts_fit(app, picker);
    auto grid = app.control(picker, ids::grid(1));
    ASSERT_TRUE(grid);
    EXPECT_EQ(red_pixels(session, grid->rect), 0);
    ASSERT_TRUE(session.click_button(app, picker, PickerOk));
    answer_box(session, app, "データが無いため表示できません。");
    EXPECT_TRUE(only_shown(app, {picker}));
    ASSERT_TRUE(session.click_button(app, picker, PickerEnd));
    EXPECT_EQ(app.wait_exit(), 0);
}

} // namespace
} // namespace swellmark
