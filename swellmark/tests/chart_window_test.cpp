// The result windows reached from the menu as a user reaches them, over one stock whose closes
// are the wave method's worked example: what is drawn, what the read-out says when the mouse
// moves and the scroll bar is pressed, and the pictures compared with stored ones.
#include "swellmark_window_support.h"

#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace swellmark {
namespace {

using testing_support::Image;
using testing_support::Rect;
using testing_support::WindowProgram;
using testing_support::WindowSession;

// The picker's title once the dialogs were answered as below, and its OK button.
const std::string CandleTitle = "日足ローソク足と 3・ 5日移動平均線（全立会日数表示）";
const std::string WaveTitle = "ＴＷ天底付き日足折れ線グラフ";

struct Rgb {
    int r, g, b;
};

Rgb pixel(const Image& image, int x, int y) {
    std::size_t i = (static_cast<std::size_t>(y) * image.width + x) * 3;
    return {image.rgb[i], image.rgb[i + 1], image.rgb[i + 2]};
}

// Whether a pixel within `reach` of (x, y) of the image passes `test`.
template <class Test> bool pixel_near(const Image& image, int x, int y, int reach, Test test) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width && py < image.height && test(pixel(image, px, py))) return true;
        }
    return false;
}

std::string field(WindowProgram& app, int number) {
    auto control = app.control("", ids::text(number));
    return control ? control->label : "(none)";
}

// The read-out of the result window titled `title`: on each of its rows every text stands at
// least a blank of its font right of the text before it, so that no caption runs into its value
// ("標準偏差51.78") and no value or stock name into the next caption ("1001 デモ日経平均日付").
void expect_read_out_apart(WindowProgram& app, const std::string& title) {
    std::map<int, std::vector<testing_support::ControlState>> rows;
    for (int n = 1; n <= 14; ++n)
        for (int id : {ids::label(n), ids::text(n)})
            if (auto c = app.newest_control(title, id); c && c->shown && c->label_width > 0)
                rows[c->rect.y].push_back(*c);
    ASSERT_FALSE(rows.empty()) << title;
    for (auto& [top, row] : rows) {
        std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.label_left < b.label_left; });
        for (std::size_t i = 1; i < row.size(); ++i)
            EXPECT_GE(row[i].label_left, row[i - 1].label_left + row[i - 1].label_width + row[i - 1].blank)
                << title << ": \"" << row[i - 1].label << "\" runs into \"" << row[i].label << "\"";
    }
}

class ChartWindows : public SwellmarkWindows {
protected:
    void SetUp() override {
        register_qterra();
        ASSERT_TRUE(session.ready());
        session.move_pointer(1200, 1000);
    }

    // The first stock in the picker, confirmed with its OK button.
    void confirm_picker(WindowProgram& app, const std::string& title) {
        ASSERT_TRUE(app.wait_for_window(title));
        ASSERT_TRUE(session.click_button(app, title, PickerOk));
    }

    WindowSession session;
};

TEST_F(ChartWindows, CandlesticksWithAveragesAndTheMouseReadOut) {
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 1);
    const std::string dialog = "日足ローソク足と長短期移動平均線";
    ASSERT_TRUE(app.wait_for_window(dialog));
    session.press_keys("3 Return 5 Return 0");
    ASSERT_TRUE(session.click_button(app, dialog, DialogOk));
    confirm_picker(app, CandleTitle);

    auto picture = result_control(app, ids::picture(1));
    ASSERT_TRUE(picture && picture->shown);
    EXPECT_TRUE(eventually([&] { return field(app, 5) == "140"; })) << field(app, 5);
    EXPECT_EQ(app.control("", ids::label(13))->label, "水色折れ線： 3日移動平均線");
    EXPECT_EQ(app.control("", ids::label(14))->label, "緑色折れ線： 5日移動平均線");
    EXPECT_EQ(field(app, 7), "121.7");
    EXPECT_EQ(field(app, 8), "15.07");

    // Prices 90..142 by 5 over days 1..8: the body of the rising day 2 (100 to 120) is red in
    // its middle, and the grid is drawn in its own blue.
    const Rect& p = picture->rect;
    Image chart = session.capture(p);
    double x_unit = 8.0 / 9, left = 1 - 0.5 - 0.7 * x_unit, right = 8 + 0.5 + 0.3 * x_unit;
    double v = (142.0 - 90) / 7, top = 142 + 0.5 * v, bottom = 90 - 2.5 * v;
    int x = static_cast<int>((2 - left) / (right - left) * p.width);
    int y = static_cast<int>((top - 110) / (top - bottom) * p.height);
    EXPECT_TRUE(pixel_near(chart, x, y, 2, [](Rgb c) { return c.r > 200 && c.g < 60 && c.b < 60; }));
    EXPECT_TRUE(pixel_near(chart, p.width / 2, p.height / 2, p.height / 2,
                           [](Rgb c) { return std::abs(c.r - 100) < 20 && std::abs(c.g - 100) < 20 && c.b > 230; }));
    auto window = last_window(app, CandleTitle);
    ASSERT_TRUE(window);
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(window->rect), reference("candles.png")), "");
    testing_support::expect_texts_fit(app, CandleTitle);
    expect_read_out_apart(app, CandleTitle);

    // The mouse moved onto day 3 reads it out.
    int day3 = p.x + static_cast<int>((3 - left) / (right - left) * p.width);
    for (int step = 6; step >= 0; step -= 2)
        session.move_pointer(day3 - step, p.y + p.height / 2);
    EXPECT_TRUE(eventually([&] { return field(app, 5) == "130"; })) << field(app, 5);
    EXPECT_EQ(field(app, 2), "120");

    // "終　　　了" of the chart, over the picker's own.
    click_result_button(session, app, CandleTitle, 2);
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
    EXPECT_TRUE(session.wx_assertions().empty());
}

TEST_F(ChartWindows, WaveChartScrollsAndMarksItsTurningPoints) {
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 5);
    ASSERT_TRUE(app.wait_for_window(WaveTitle));
    testing_support::expect_texts_fit(app, WaveTitle);
    session.press_keys("Return 5");
    ASSERT_TRUE(session.click_button(app, WaveTitle, WaveDialogOk));
    const std::string picker = " 25％ＴＷ天底付き折れ線グラフ（ 5立会日数表示）";
    confirm_picker(app, picker);

    auto picture = result_control(app, ids::picture(1));
    ASSERT_TRUE(picture && picture->shown);
    // The last screen, days 4..8: the read-out of day 8.
    EXPECT_TRUE(eventually([&] { return field(app, 5) == "140"; })) << field(app, 5);
    EXPECT_EQ(field(app, 7), "38.30");
    auto window = last_window(app, picker);
    ASSERT_TRUE(window);
    EXPECT_EQ(testing_support::compare_with_reference(session.capture(window->rect), reference("wave_chart.png")), "");
    testing_support::expect_texts_fit(app, picker);
    expect_read_out_apart(app, picker);

    // The scroll bar's left arrow goes back ten days, as far as the first screen: days 1..5.
    auto scroll = app.control("", ids::scroll(1));
    ASSERT_TRUE(scroll);
    session.click(scroll->rect.x + 4, scroll->rect.centre_y());
    EXPECT_TRUE(eventually([&] { return field(app, 5) == "100"; })) << field(app, 5);
    EXPECT_EQ(field(app, 7), "-26.09");

    // Closes 100..130 by 2.5 over days 1..5: the first bottom, day 1 at 100, has a blue circle.
    const Rect& p = picture->rect;
    Image chart = session.capture(p);
    double ux = 5.0 / 9, uy = 30.0 / 9;
    double left = 1 - 0.5 - 0.7 * ux, right = 5 + 0.5 + 0.3 * ux, top = 130 + 0.2 * uy, bottom = 100 - 0.8 * uy;
    int x = static_cast<int>((1 - left) / (right - left) * p.width);
    int y = static_cast<int>((top - 100) / (top - bottom) * p.height);
    EXPECT_TRUE(pixel_near(chart, x, y, 5, [](Rgb c) { return c.b > 200 && c.r < 60 && c.g < 60; }));

    click_result_button(session, app, picker, 2);
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
    EXPECT_TRUE(session.wx_assertions().empty());
}

TEST_F(ChartWindows, EveryOtherResultWindowAndItsDialogShowTheirTextsWhole) {
    WindowProgram& app = session.start("swellmark");
    struct Walk {
        int type;
        std::string dialog;
        std::string keys;
        std::string title;
        std::string ok; // the dialog's OK as it reads
    };
    const Walk walks[] = {
        {2, "長短期移動平均線からの日足乖離率曲線", "3 Return 5 Return 0",
         " 3・ 5日移動平均からの日足乖離率曲線（全立会日数表示）", DialogOk},
        {4, "対数日足ローソク足", "3 Return 0", "対数日足ローソク足（全立会日数表示）", DialogOk},
        {6, "日足ＴＷ変化率曲線", "Return 0", " 25％ＴＷ変化率曲線（全立会日数表示）", WaveDialogOk},
        {7, "日足ＴＷ変化率の分布", "Return 0", " 25％ＴＷ変化率の分布（全立会日数表示）", WaveDialogOk},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.type);
        choose(session, app, walk.type);
        ASSERT_TRUE(app.wait_for_window(walk.dialog));
        testing_support::expect_texts_fit(app, walk.dialog);
        session.press_keys(walk.keys);
        ASSERT_TRUE(session.click_button(app, walk.dialog, walk.ok));
        confirm_picker(app, walk.title);
        auto picture = result_control(app, ids::picture(1));
        ASSERT_TRUE(picture && picture->shown);
        testing_support::expect_texts_fit(app, walk.title);
        expect_read_out_apart(app, walk.title);
        // "解 析 変 更" back to the menu.
        click_result_button(session, app, walk.title, 1);
        ASSERT_TRUE(app.wait_for_window(Menu));
    }
    ASSERT_TRUE(session.click_button(app, Menu, MenuButtons[0]));
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
}

TEST_F(ChartWindows, DeviationHistogramOfAStockShorterThanThePeriodShowsTheBoxAndStaysEmpty) {
    WindowProgram& app = session.start("swellmark");
    choose(session, app, 3);
    const std::string dialog = "移動平均からの日足乖離率の分類";
    ASSERT_TRUE(app.wait_for_window(dialog));
    testing_support::expect_texts_fit(app, dialog);
    ASSERT_TRUE(session.click_button(app, dialog, DialogOk)); // the period of 25 days
    const std::string title = " 25日移動平均からの日足乖離率の分布";
    confirm_picker(app, title);

    const std::string box = "計算不能";
    ASSERT_TRUE(app.wait_for_window(box));
    EXPECT_NE(app.text(box).find("この銘柄のデータ数は移動日数 25より少ないため計算できません"), std::string::npos)
        << app.text(box);
    testing_support::expect_texts_fit(app, box);
    ASSERT_TRUE(session.click_button(app, box, BoxOk));
    ASSERT_TRUE(app.wait_until_gone(box));

    // The window stays, empty but for its buttons: no figures, nothing drawn.
    auto picture = result_control(app, ids::picture(1));
    ASSERT_TRUE(picture && picture->shown);
    EXPECT_EQ(field(app, 2), "");
    // The histogram's picture reaches past the window's left and right edges and under its
    // buttons: what shows of it above them.
    auto window = last_window(app, title);
    ASSERT_TRUE(window);
    testing_support::expect_texts_fit(app, title);
    // (The window may be larger than its picture: it covers the picker under it, and its buttons
    // then stand above its bottom edge.) From the picture's top, nothing shows down to the
    // buttons, which stand over its last rows.
    const Rect& p = picture->rect;
    const int right = std::min(window->rect.width, p.x + p.width);
    Image chart =
        session.capture({std::max(p.x, 0), p.y, right - std::max(p.x, 0), window->rect.y + window->rect.height - p.y});
    Rgb face = pixel(chart, 0, 0);
    int clear = 0;
    for (bool plain = true; plain && clear < chart.height; clear += plain) {
        for (int x = 0; x < chart.width && plain; ++x) {
            Rgb c = pixel(chart, x, clear);
            plain = c.r == face.r && c.g == face.g && c.b == face.b;
        }
    }
    EXPECT_GT(clear, p.height * 9 / 10) << "something drawn in the picture";
    click_result_button(session, app, title, 2);
    EXPECT_EQ(app.wait_exit(), 0) << app.errors();
    EXPECT_TRUE(session.wx_assertions().empty());
}

} // namespace
} // namespace swellmark
