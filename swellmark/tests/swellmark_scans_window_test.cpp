// The wave program's market-wide analyses on a screen of the test's own, driven as a user drives
// them: the all-stock wave scan, the over-reaction dialog, scan and bar graph, the trading-date
// calendar and the list for one date. The databases are built for each test by ledra-dbtool and
// read through the real qterra; the long list the stop tests need comes from a fake server.
#include "swellmark_window_support.h"

#include <engine/ole_date.h>

#include <platform/text_encoding.h>

#include <sstream>

namespace swellmark {
namespace {

using Day = double; // a whole-day OLE date

std::string iso(Day day) {
    CivilDate d = civil_date(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

Day date(int y, int m, int d) {
    return DateSerial(y, m, d);
}

// A stock of a description: its code, name and closes on the given days.
struct Stock {
    std::string code;
    std::string name;
    std::vector<std::pair<Day, double>> closes;
};

std::string description(const std::vector<Day>& days, const std::vector<Stock>& stocks) {
    std::ostringstream out;
    out << "day";
    for (auto d : days)
        out << ' ' << iso(d);
    out << '\n';
    for (const auto& s : stocks) {
        out << "name " << s.code << ' ' << s.name << '\n'
            << "instrument S" << s.code << ' ' << s.code << " 0 0 " << iso(days.front()) << " 0\n";
        for (const auto& [day, close] : s.closes)
            out << "price S" << s.code << ' ' << iso(day) << ' ' << close << ' ' << close << ' ' << close << ' '
                << close << " 1000\n";
    }
    return out.str();
}

std::vector<std::pair<Day, double>> closes_on(const std::vector<Day>& days, const std::vector<double>& closes) {
    std::vector<std::pair<Day, double>> out;
    for (std::size_t i = 0; i < closes.size(); ++i)
        out.push_back({days[i], closes[i]});
    return out;
}

// W: eight days; 130, 1300 and 1306 are never scanned, 1301 and 2000 have the wave example's
// closes.
std::string wave_market() {
    std::vector<Day> days;
    for (int d : {3, 4, 5, 6, 7, 10, 11, 12})
        days.push_back(date(2000, 1, d));
    const std::vector<double> example = {100, 120, 130, 110, 100, 95, 130, 140};
    const std::vector<double> swings = {100, 200, 100, 200, 100, 200, 100, 200};
    return description(days, {{"130", "短い", closes_on(days, swings)},
                              {"1300", "境目", closes_on(days, swings)},
                              {"1301", "極洋", closes_on(days, example)},
                              {"1306", "除外", closes_on(days, swings)},
                              {"2000", "二千", closes_on(days, example)}});
}

// R: the weekdays from 1999-11-01 to 2000-02-25 but 2000-01-03 and 02-11, 1301 at 500 on each;
// 1319, 2000 and 3000 fall by more than 60 % from their top on 2000-02-01 and rise as much on
// 01-28; 4000 does the same below 10. Without `reference`, no 1301.
std::string reaction_market(bool reference = true) {
    std::vector<Day> days;
    for (Day d = date(1999, 11, 1); d <= date(2000, 2, 25); ++d) {
        if (weekday(d) == 0 || weekday(d) == 6 || d == date(2000, 1, 3) || d == date(2000, 2, 11)) continue;
        days.push_back(d);
    }
    const std::vector<Day> moves = {date(2000, 1, 27), date(2000, 1, 28), date(2000, 1, 31), date(2000, 2, 1),
                                    date(2000, 2, 2)};
    auto on_moves = [&](std::vector<double> closes) { return closes_on(moves, closes); };
    std::vector<Stock> stocks;
    if (reference) stocks.push_back({"1301", "極洋", closes_on(days, std::vector<double>(days.size(), 500))});
    stocks.push_back({"1319", "除外", on_moves({100, 200, 150, 100, 105})});
    stocks.push_back({"2000", "甲", on_moves({100, 200, 150, 100, 105})});
    stocks.push_back({"3000", "乙", on_moves({100, 200, 150, 100, 105})});
    stocks.push_back({"4000", "丙", on_moves({4, 8, 6, 4, 4})});
    return description(days, stocks);
}

// A fake server with 4,000 stocks of 240 swinging days: a scan of some seconds, long enough to be
// stopped after the checks of its window also on a busy machine (of 60 days it could end first).
std::string long_market() {
    std::ostringstream out;
    out << "weekdays 2000-01-03 2000-12-01\n";
    for (int code = 1301; code < 5301; ++code) {
        out << "stock " << code << " 銘柄 :";
        for (int day = 0; day < 240; ++day)
            out << ' ' << (day % 7 < 4 ? 100 + 10 * (day % 7) : 160 - 10 * (day % 7));
        out << '\n';
    }
    return out.str();
}

// A program given the long list takes a while to read it, more so on a busy machine.
constexpr int LongStartMs = 90000;

constexpr const char* StopBox = "「ＯＫ」ボタンをクリックするとメニューへ戻ります";
const std::string WaveScanWindow = "計算します";
// The scans' buttons: the wave scan's run, the over-reaction scans' (one space more), their stop.
const std::string WaveRun = "実　　　行", ReactionRun = "実　　　　行", Stop = "中　　　止";
// The all-stock histogram the wave scan hands over to, titled by the analysis (the default rate 25).
const std::string Histogram = " 25％ＴＷ天底変化率の分布（全立会日数表示）";
const std::string DownTitle = "ＴＷ波動率 25％、下降率 60％過剰反応の発生状況";

class SwellmarkScans : public SwellmarkWindows {
protected:
    void SetUp() override {
        const char* database = std::getenv("STOCKDATAPATH");
        fixture_database_ = database ? database : "";
    }
    void TearDown() override {
        ::setenv("STOCKDATAPATH", fixture_database_.c_str(), 1);
        SwellmarkWindows::TearDown();
    }

    // The next programs read a database built from `text` (descriptions are UTF-8).
    void use_database(const std::string& text) {
        static int made = 0;
        std::string folder = platform::paths::temp_dir();
        std::string desc = platform::paths::join(folder, "market" + std::to_string(++made) + ".desc");
        std::string path = platform::paths::join(folder, "market" + std::to_string(made) + ".dat");
        std::ofstream(desc, std::ios::binary) << platform::text::cp932_to_utf8(text);
        auto built = testing_support::run_suite_program("ledra-dbtool", {"build", desc, path});
        ASSERT_EQ(built.exit_code, 0);
        ::setenv("STOCKDATAPATH", path.c_str(), 1);
        register_qterra();
    }

    static bool button_reads(WindowProgram& app, const std::string& title, int id, const std::string& caption) {
        return eventually([&] { return label(app, title, id) == caption; });
    }

    // Menu 8 and its dialog with empty fields: the wave scan's window.
    static void open_wave_scan(WindowSession& session, WindowProgram& app) {
        choose(session, app, 8);
        const std::string dialog = "全銘柄のＴＷ天底の分布";
        ASSERT_TRUE(app.wait_for_window(dialog));
        ASSERT_TRUE(session.click_button(app, dialog, WaveDialogOk));
        ASSERT_TRUE(app.wait_for_window(WaveScanWindow));
    }

    // Menu 9 or 11 and its dialog with empty fields: the over-reaction scan's window.
    static void open_reaction_scan(WindowSession& session, WindowProgram& app, int type, const std::string& title) {
        choose(session, app, type);
        const std::string dialog = type == 9 ? "下げ過剰反応の発生状況" : "上げ過剰反応の発生状況";
        ASSERT_TRUE(eventually([&] { return shown_titles(app) == std::vector<std::string>{dialog}; }));
        ASSERT_TRUE(session.click_button(app, dialog, DialogOk));
        ASSERT_TRUE(app.wait_for_window(title));
    }

    std::string fixture_database_;
};

TEST_F(SwellmarkScans, WaveScanHandsOverToTheHistogram) {
    use_database(wave_market());
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& app = session.start("swellmark");
    open_wave_scan(session, app);
    EXPECT_TRUE(only_shown(app, {WaveScanWindow}));
    EXPECT_EQ(label(app, WaveScanWindow, ids::label(1)), "かなり時間がかかります");
    EXPECT_EQ(label(app, WaveScanWindow, ids::label(2)), "開始するなら「実行」ボタンをクリックしてください");
    EXPECT_EQ(label(app, WaveScanWindow, ids::command(1)), "実　　　行");
    testing_support::expect_texts_fit(app, WaveScanWindow);
    ASSERT_TRUE(session.click_button(app, WaveScanWindow, WaveRun));
    ASSERT_TRUE(app.wait_for_window(Histogram));
    EXPECT_TRUE(only_shown(app, {Histogram}));
    testing_support::expect_texts_fit(app, Histogram);
    ASSERT_TRUE(session.click_button(app, Histogram, HistogramEnd));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

TEST_F(SwellmarkScans, ALongScanStopsOnItsButtonAndOnClosing) {
    fake_server(long_market());
    for (bool by_closing : {false, true}) {
        WindowSession session;
        ASSERT_TRUE(session.ready());
        WindowProgram& app = session.start("swellmark");
        ASSERT_TRUE(app.wait_for_window(Menu, LongStartMs));
        open_wave_scan(session, app);
        ASSERT_TRUE(session.click_button(app, WaveScanWindow, WaveRun));
        const std::string running = "計算中です";
        ASSERT_TRUE(app.wait_for_window(running));
        ASSERT_TRUE(button_reads(app, running, ids::command(1), Stop));
        EXPECT_EQ(label(app, running, ids::label(2)), "中止するなら「中止」ボタンをクリックしてください");
        testing_support::expect_texts_fit(app, running);
        if (by_closing)
            ASSERT_TRUE(session.close_window(running));
        else
            ASSERT_TRUE(session.click_button(app, running, Stop));
        answer_box(session, app, StopBox, "中止");
        EXPECT_TRUE(only_shown(app, {Menu})) << by_closing;
        ASSERT_TRUE(session.click_button(app, Menu, MenuButtons[0]));
        EXPECT_EQ(app.wait_exit(), 0) << app.errors();
    }
}

TEST_F(SwellmarkScans, OverReactionsByTradingDayInTheBarGraph) {
    use_database(reaction_market());
    WindowSession session;
    ASSERT_TRUE(session.ready());
    session.move_pointer(1200, 1000);
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 9);
    const std::string dialog = "下げ過剰反応の発生状況";
    ASSERT_TRUE(eventually([&] { return shown_titles(app) == std::vector<std::string>{dialog}; }));
    EXPECT_EQ(label(app, dialog, ids::label(1)), "ＴＷ波動率とＴＷ下降率を入力してください");
    EXPECT_EQ(label(app, dialog, ids::label(7)), "ＴＷ下降率（％）");
    testing_support::expect_texts_fit(app, dialog);
    // A wave rate of 200 is refused and changes nothing.
    ASSERT_TRUE(session.click_control(app, dialog, ids::text(1)));
    session.press_keys("2 0 0");
    ASSERT_TRUE(session.click_button(app, dialog, DialogOk));
    answer_box(session, app, "ＴＷ波動率は 200 より小さい値を入れてください");
    session.press_keys("BackSpace BackSpace BackSpace");
    ASSERT_TRUE(session.click_button(app, dialog, DialogOk));
    ASSERT_TRUE(app.wait_for_window(DownTitle));
    EXPECT_TRUE(only_shown(app, {DownTitle}));
    EXPECT_EQ(label(app, DownTitle, ids::label(2)), "開始するなら「実行」ボタンをクリックしてください");
    testing_support::expect_texts_fit(app, DownTitle);

    ASSERT_TRUE(session.click_button(app, DownTitle, ReactionRun));
    const std::string heading = DownTitle + "（延べ回数 2回）";
    ASSERT_TRUE(eventually([&] { return label(app, DownTitle, ids::label(1)) == heading; }))
        << label(app, DownTitle, ids::label(1));
    auto chart = app.wait_for_window(DownTitle);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->rect.x, 0);
    EXPECT_EQ(chart->rect.y, 0);
    ASSERT_TRUE(app.wait_until_idle());
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(chart->rect), reference("appear.png")), "");
    testing_support::expect_texts_fit(app, DownTitle);

    // Its parameter button: the dialog under the title shown; its close box is its OK.
    ASSERT_TRUE(session.click_button(app, DownTitle, ResultParameters));
    ASSERT_TRUE(eventually([&] { return app.control(DownTitle, ids::text(2)).has_value(); }));
    ASSERT_TRUE(session.close_window(DownTitle));
    ASSERT_TRUE(eventually([&] { return label(app, DownTitle, ids::command(1)) == "実　　　　行"; }));
    // The scan's window closed while idle: the menu.
    ASSERT_TRUE(session.close_window(DownTitle));
    ASSERT_TRUE(app.wait_for_window(Menu));
    EXPECT_TRUE(eventually([&] { return shown_titles(app) == std::vector<std::string>{Menu}; }));

    // The up analysis with its own rates, Enter from field to field and then OK.
    choose(session, app, 11);
    const std::string up = "上げ過剰反応の発生状況";
    ASSERT_TRUE(eventually([&] { return shown_titles(app) == std::vector<std::string>{up}; }));
    EXPECT_EQ(label(app, up, ids::label(7)), "ＴＷ上昇率（％）");
    testing_support::expect_texts_fit(app, up);
    // The first field, clicked by its id for the keyboard.
    ASSERT_TRUE(session.click_control(app, up, ids::text(1)));
    session.press_keys("2 0 Return minus 3 0 Return");
    const std::string up_title = "ＴＷ波動率 20％、上昇率-30％過剰反応の発生状況";
    ASSERT_TRUE(app.wait_for_window(up_title));
    testing_support::expect_texts_fit(app, up_title);
    ASSERT_TRUE(session.close_window(up_title));
    ASSERT_TRUE(app.wait_for_window(Menu));
    ASSERT_TRUE(session.click_button(app, Menu, MenuButtons[0]));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

TEST_F(SwellmarkScans, UpOverReactionsCountOnTheirDayAndAStopReturnsToTheMenu) {
    use_database(reaction_market());
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& app = session.start("swellmark");
    const std::string up_title = "ＴＷ波動率 25％、上昇率 60％過剰反応の発生状況";
    open_reaction_scan(session, app, 11, up_title);
    ASSERT_TRUE(session.click_button(app, up_title, ReactionRun));
    ASSERT_TRUE(eventually([&] { return label(app, up_title, ids::label(1)) == up_title + "（延べ回数 2回）"; }));
    testing_support::expect_texts_fit(app, up_title);
    ASSERT_TRUE(session.click_button(app, up_title, ResultEnd));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();

    // A long list stopped by its button.
    fake_server(long_market());
    WindowProgram& second = session.start("swellmark");
    ASSERT_TRUE(second.wait_for_window(Menu, LongStartMs));
    open_reaction_scan(session, second, 9, DownTitle);
    ASSERT_TRUE(session.click_button(second, DownTitle, ReactionRun));
    ASSERT_TRUE(button_reads(second, DownTitle, ids::command(1), Stop));
    ASSERT_TRUE(session.click_button(second, DownTitle, Stop));
    answer_box(session, second, StopBox);
    EXPECT_TRUE(eventually([&] { return shown_titles(second) == std::vector<std::string>{Menu}; }));
    ASSERT_TRUE(session.click_button(second, Menu, MenuButtons[0]));
    EXPECT_EQ(second.wait_exit(), 0) << second.errors();
}

TEST_F(SwellmarkScans, CalendarPicksADateAndTheListShowsItsStocks) {
    use_database(reaction_market());
    WindowSession session;
    ASSERT_TRUE(session.ready());
    session.move_pointer(1200, 1000);
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 10);
    const std::string calendar = "日付指定下げ過剰反応銘柄表示";
    ASSERT_TRUE(eventually([&] { return shown_titles(app) == std::vector<std::string>{calendar}; }));
    EXPECT_EQ(label(app, calendar, ids::text(2)), "00/02/");
    EXPECT_EQ(label(app, calendar, ids::label(1)), "データは 1999年11月1日 から 2000年2月25日 までです");
    EXPECT_EQ(label(app, calendar, ids::day_cell(2)), "1");
    EXPECT_EQ(label(app, calendar, ids::day_cell(30)), "29");
    auto shown = app.wait_for_window(calendar);
    ASSERT_TRUE(shown);
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(shown->rect), reference("calend.png")), "");
    testing_support::expect_texts_fit(app, calendar);

    // OK before a date is picked; the next year lies past the data.
    ASSERT_TRUE(session.click_button(app, calendar, "ＯＫ"));
    answer_box(session, app, "日付を選択してからOKを押してください。");
    ASSERT_TRUE(session.click_button(app, calendar, "次年"));
    answer_box(session, app, "指定した年月が範囲外です", "指定のし直しです");

    // A holiday: picked, and told once.
    // The day cells are labels that take a click, no buttons: the cell by its place in the month.
    ASSERT_TRUE(session.click_control(app, calendar, ids::day_cell(12)));
    answer_box(session, app, "この年月日のデータはありません", "指定年月日の修正が必要です");
    EXPECT_EQ(label(app, calendar, ids::text(2)), "2000/02/11");
    ASSERT_TRUE(session.click_control(app, calendar, ids::day_cell(2)));
    ASSERT_TRUE(eventually([&] { return label(app, calendar, ids::text(2)) == "2000/02/01"; }));
    ASSERT_TRUE(session.click_button(app, calendar, "日付ＯＫ"));
    ASSERT_TRUE(eventually([&] { return label(app, calendar, ids::label(8)) == "ＴＷ波動率とＴＷ下降率を"; }));
    EXPECT_EQ(label(app, calendar, ids::label(12)), "ＴＷ下降率は60％");
    EXPECT_EQ(label(app, calendar, ids::label(13)), "になります");

    ASSERT_TRUE(session.click_button(app, calendar, "ＯＫ"));
    const std::string list = "2000/02/01：日付指定下げ過剰反応銘柄表示";
    ASSERT_TRUE(app.wait_for_window(list));
    EXPECT_TRUE(only_shown(app, {list}));
    const std::string lines =
        " 1) 2000 甲\n 2) 3000 乙\n 3) 4000 丙\n \n「５）ＴＷ天底付き\n日足折れ線グラフ」で\n確認してください\n";
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(session.click_button(app, list, ReactionRun));
        ASSERT_TRUE(eventually([&] { return app.text(list).find(lines) != std::string::npos; })) << app.text(list);
        EXPECT_EQ(label(app, list, ids::label(4)), "終了しました　→　→　→　→　→　→　→　→");
        EXPECT_EQ(label(app, list, ids::label(1)),
                  "2000/02/01に発生したＴＷ波動率 25％・下降率 60％の下げ過剰反応銘柄 ");
    }
    auto finished = app.wait_for_window(list);
    ASSERT_TRUE(finished);
    // The last run's list is painted after its texts are set.
    ASSERT_TRUE(app.wait_until_idle());
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(finished->rect), reference("maklst.png")), "");
    testing_support::expect_texts_fit(app, list);

    // Closing the finished list leaves only the hidden picker: the program ends.
    ASSERT_TRUE(session.close_window(list));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

TEST_F(SwellmarkScans, ClosingTheListWhileItScansStopsItAndClearsIt) {
    fake_server(long_market());
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& app = session.start("swellmark");
    ASSERT_TRUE(app.wait_for_window(Menu, LongStartMs));
    choose(session, app, 12);
    const std::string calendar = "日付指定上げ過剰反応銘柄表示";
    ASSERT_TRUE(eventually([&] { return shown_titles(app) == std::vector<std::string>{calendar}; }));
    // The first day of the month shown, a trading day whichever weekday it falls on: the cell that
    // reads 1 (a label that takes a click, no button).
    int first = 0;
    while (first < 7 && label(app, calendar, ids::day_cell(first)) != "1")
        ++first;
    ASSERT_TRUE(session.click_control(app, calendar, ids::day_cell(first)));
    ASSERT_TRUE(eventually([&] { return label(app, calendar, ids::text(2)).size() == 10; }));
    const std::string list = label(app, calendar, ids::text(2)) + "：" + calendar;
    ASSERT_TRUE(session.click_button(app, calendar, "ＯＫ"));
    ASSERT_TRUE(app.wait_for_window(list));
    ASSERT_TRUE(session.click_button(app, list, ReactionRun));
    ASSERT_TRUE(button_reads(app, list, ids::command(4), Stop));
    // Leaving the list is not offered while it scans.
    for (int leave : {ids::command(1), ids::command(2)}) {
        auto button = app.control(list, leave);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->enabled) << leave;
    }
    ASSERT_TRUE(session.close_window(list));
    answer_box(session, app, StopBox);
    EXPECT_TRUE(eventually([&] { return shown_titles(app) == std::vector<std::string>{Menu}; }));
    ASSERT_TRUE(session.click_button(app, Menu, MenuButtons[0]));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

TEST_F(SwellmarkScans, WithoutTheReferenceStockNothingIsShown) {
    use_database(reaction_market(false));
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 10);
    answer_box(session, app, "データが無いため表示できません。");
    ASSERT_TRUE(eventually([&] { return shown_titles(app) == std::vector<std::string>{Menu}; }));
    open_reaction_scan(session, app, 9, DownTitle);
    ASSERT_TRUE(session.click_button(app, DownTitle, ReactionRun));
    answer_box(session, app, "データが無いため表示できません。");
    ASSERT_TRUE(eventually([&] { return shown_titles(app) == std::vector<std::string>{Menu}; }));
    ASSERT_TRUE(session.click_button(app, Menu, MenuButtons[0]));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

} // namespace
} // namespace swellmark
