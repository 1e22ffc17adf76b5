// The method chart over a document of given lines, and over the real method and daily-bar
// documents of the docs' market; the candle chart.
#include "views_fixture.h"

#include "core/data/code_tables.h"
#include "core/docs/hiashi4_doc.h"
#include "core/docs/morvid_doc.h"
#include "core/docs/tests/docs_fixture.h"
#include "core/ui/views/candle_view.h"
#include "core/ui/views/doc_chart_sources.h"
#include "core/ui/views/morvid_view.h"
#include "core/ui/views/printing_helper.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

using namespace morvid;
using namespace morvid::test;
using platform::ui::Point;
using platform::ui::RecordingCanvas;
using Op = RecordingCanvas::Op;

// A method document of given lines: one date a calendar day from 2004-01-01 unless given.
class FakeMethodSource : public MethodChartSource {
public:
    // The rows hold one entry a bar: dates gives the bar count, and main, second and kinds need
    // the same length, as at() throws past the end. A second value of 0 means no second line at
    // that bar, and a kind of -1 means that the bar has no line kind.
    std::vector<ledra::Date> dates;
    std::vector<std::int32_t> main, second;
    std::vector<int> kinds;
    std::set<int> exrights, month_starts;
    int series = 3;
    bool one_series = false;
    int refreshes = 0;
    ChartCursor* chart = nullptr;

    void SetBars(int n, std::int32_t value) {
        dates.clear();
        ledra::Date date(2004, 1, 1);
        for (int i = 0; i < n; ++i, ++date)
            dates.push_back(date);
        main.assign(n, value);
        second.assign(n, 0);
        kinds.assign(n, 1);
    }

    bool OneSeries() const override { return one_series; }
    int BarCount() const override { return static_cast<int>(dates.size()); }
    ledra::Date BarDate(int bar) const override { return dates.at(bar); }
    std::string ValueLabel(double value) const override { return "L" + std::to_string(static_cast<int>(value)); }
    std::string CursorText(int bar) const override { return "C" + std::to_string(bar); }
    std::string Title() const override { return "title"; }
    void AttachChart(ChartCursor* c) override { chart = c; }
    // Lets go of the chart only if it is the one attached, so closing another chart does not cut
    // this one off.
    void DetachChart(ChartCursor* c) override {
        if (chart == c) chart = nullptr;
    }
    int SeriesCount() const override { return series; }
    void RangeLowHigh(int first, int last, std::int32_t& low, std::int32_t& high) const override {
        low = *std::min_element(main.begin() + first, main.begin() + last + 1);
        high = *std::max_element(main.begin() + first, main.begin() + last + 1);
    }
    std::int32_t MainValue(int bar) const override { return main.at(bar); }
    std::int32_t SecondValue(int bar) const override { return second.at(bar); }
    bool StartsContractMonth(int bar) const override { return month_starts.count(bar) != 0; }
    int LineKind(int bar) const override { return kinds.at(bar); }
    bool IsExRightsBar(int bar) const override { return exrights.count(bar) != 0; }
    void RefreshReport() override { ++refreshes; }
};

class MorvidViewTest : public DocsTest {
protected:
    void SetUp() override {
        DocsTest::SetUp();
        auto source = std::make_unique<FakeMethodSource>();
        // The view takes ownership of the source, so the raw pointer is saved before the move and
        // is good as long as view_ keeps the source.
        source_ = source.get();
        view_ = std::make_unique<CMorvidView>(*profile_, frame_, std::move(source));
        view_->attach(&window_);
    }
    RecordingCanvas Draw(bool printing = false) {
        RecordingCanvas canvas;
        canvas.measure = window_.measure;
        canvas.set_printing(printing);
        // DrawRange counts shown bars, not bars of the document, so a test calls initial_update or
        // update first to have them worked out.
        view_->DrawRange(canvas, 0, view_->bar_count() - 1);
        ExpectDrawnTextsRead(canvas);
        return canvas;
    }
    // The segments drawn into each shown bar (LineTo ends), with the pen in use.
    static std::vector<RecordingCanvas::Call> Segments(const RecordingCanvas& canvas) {
        // The result starts with the frame's four lines, which is why the tests look for series
        // segments from index 4 on.
        std::vector<RecordingCanvas::Call> out;
        for (const auto& call : canvas.of(Op::LineTo))
            out.push_back(call);
        return out;
    }
    int X(int bar) const { return view_->left_margin() + bar * 8 + 4; }

    FakeFrame frame_;
    FakeWindow window_;
    FakeMethodSource* source_ = nullptr;
    std::unique_ptr<CMorvidView> view_;
};

TEST_F(MorvidViewTest, ShownBarsOfThePeriodAndTheStartDate) {
    source_->SetBars(500, 100);
    struct Case {
        int period;
        int start_bar; // -1: no start date
        int first, count;
    };
    // With 500 bars and period 70 the last period starts at 430. A start date at bar 300 is
    // earlier and wins, one at 480 is later and does not. Periods of 500 and 600 are not below the
    // bar count, so both show all bars, the second in spite of its start date.
    const std::vector<Case> cases = {
        {70, -1, 430, 70}, {70, 300, 300, 70}, {70, 480, 430, 70}, {0, -1, 0, 500},
        {500, -1, 0, 500}, {600, 300, 0, 500}, {-1, -1, 430, 70}, // the profile's default width
    };
    for (const Case& c : cases) {
        frame_.period = c.period;
        frame_.start = c.start_bar < 0 ? ledra::Date() : source_->dates[c.start_bar];
        view_->update(nullptr, 0);
        EXPECT_EQ(view_->shown().first, c.first) << c.period << " " << c.start_bar;
        EXPECT_EQ(view_->shown().count, c.count) << c.period << " " << c.start_bar;
        EXPECT_EQ(view_->bar_count(), c.count);
        EXPECT_EQ(view_->cursor_bar(), c.count - 1) << "the cursor back on the last shown bar";
        // cursor_bar counts shown bars and CursorBar counts bars of the document: for the start at
        // 300 they are 69 and 369.
        EXPECT_EQ(view_->CursorBar(), c.first + c.count - 1);
    }
}

TEST_F(MorvidViewTest, StateArrayOfTheSecondLine) {
    source_->SetBars(10, 100);
    for (int bar : {3, 4, 5})
        source_->second[bar] = 90;
    frame_.period = 0;
    view_->initial_update();
    // The second values run from bar 3 to bar 5. The state is 0x06 where the run starts, 0x0A on
    // the bar after it and 0x02 on the third; before the run it is 0x01, after it 0x00.
    EXPECT_EQ(view_->states(), (std::vector<std::uint8_t>{0x01, 0x01, 0x01, 0x06, 0x0A, 0x02, 0x00, 0x00, 0x00, 0x00}));
    // The square on the bar after the start, on the series now carrying the main line.
    for (int bar = 0; bar < 10; ++bar)
        for (int series = 0; series < 3; ++series)
            EXPECT_EQ(view_->SquareMark(series, bar), bar == 4 && series == 0) << bar << " " << series;
    // Values and visibility by side.
    EXPECT_EQ(view_->PointValue(1, 2), 100);
    // Before the run series 1 carries the main line. At bar 3 the main value passes to series 0
    // while series 1 goes on to the second value, 90; at bar 4 series 2 has taken over the second
    // line.
    EXPECT_EQ(view_->PointValue(0, 2), 0);
    EXPECT_EQ(view_->PointValue(0, 3), 100);
    EXPECT_EQ(view_->PointValue(1, 3), 90);
    EXPECT_EQ(view_->PointValue(2, 4), 90);
    EXPECT_EQ(view_->PointValue(1, 4), 0);
    // A segment leads into its bar. Into bar 3 series 1 has one, from 100 down to 90, while series
    // 0 merely starts there; into bar 4 the segments belong to series 0 and 2.
    EXPECT_TRUE(view_->SegmentVisible(1, 3));
    EXPECT_FALSE(view_->SegmentVisible(0, 3));
    EXPECT_FALSE(view_->SegmentVisible(1, 4));
    EXPECT_TRUE(view_->SegmentVisible(0, 4));
    EXPECT_TRUE(view_->SegmentVisible(2, 4));
    EXPECT_FALSE(view_->SegmentVisible(2, 7));
}

TEST_F(MorvidViewTest, ASecondLineFromTheFirstShownBarStartsOnlyWithANewMonth) {
    source_->SetBars(6, 100);
    // This run begins with the first shown bar, so no shown bar before it can tell whether it
    // starts there. The month start decides: state 0x03 without it, 0x06 with it.
    for (int bar : {0, 1})
        source_->second[bar] = 90;
    frame_.period = 0;
    view_->initial_update();
    EXPECT_EQ(view_->states()[0], 0x03);
    source_->month_starts = {0};
    view_->update(nullptr, 0);
    EXPECT_EQ(view_->states()[0], 0x06);
    EXPECT_EQ(view_->states()[1], 0x0A);
    // With a single series there is no second line to hold apart, and the states are all 0 in
    // spite of the second values.
    source_->series = 1;
    view_->update(nullptr, 0);
    EXPECT_EQ(view_->states(), std::vector<std::uint8_t>(6, 0));
}

TEST_F(MorvidViewTest, LinePensByStateAndTheExRightsBreak) {
    source_->SetBars(6, 100);
    source_->series = 1;
    source_->main = {100, 110, 120, 130, 140, 150};
    // The pen follows the kind of the bar a segment leads into: 0 gives 0xFFFF00 into bar 1, 1
    // gives 0x0000FF into bars 2 and 5, and -1 gives a null pen into bar 4. Kind 2 at bar 3 does
    // not show, as no segment leads there.
    source_->kinds = {0, 0, 1, 2, -1, 1};
    source_->exrights = {3};
    frame_.period = 0;
    view_->initial_update();
    const RecordingCanvas canvas = Draw();
    const auto segments = Segments(canvas);
    // Into bars 1, 2, 4 and 5: bar 3 is an ex-rights bar, reached by a move.
    ASSERT_EQ(segments.size(), 4u + 4u); // the frame's four first
    const std::vector<std::pair<int, platform::ui::Colorref>> expected = {
        {1, 0xFFFF00}, {2, 0x0000FF}, {4, 0}, {5, 0x0000FF}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& s = segments[4 + i];
        EXPECT_EQ(s.points[1].x, X(expected[i].first));
        EXPECT_EQ(s.color, expected[i].second) << i;
    }
    EXPECT_EQ(segments[6].style, platform::ui::PenStyle::Null) << "no line kind: invisible";
    // The break moves the pen to bar 3's own point, so the line goes on from there into bar 4 and
    // 120 is not joined to 130.
    bool moved = false;
    for (const auto& m : canvas.of(Op::MoveTo))
        moved = moved || m.points[0] == Point{X(3), view_->ValueY(130)};
    EXPECT_TRUE(moved);
    std::vector<RecordingCanvas::Call> stars;
    for (const auto& t : canvas.texts())
        if (t.text == "*") stars.push_back(t);
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_EQ(stars[0].rect.left, X(3) - 10);
    EXPECT_EQ(stars[0].rect.top, view_->ValueY(130) - 10);
}

TEST_F(MorvidViewTest, TheSecondLineIsDashedInTheWindowColour) {
    source_->SetBars(4, 100);
    source_->main = {100, 100, 100, 100};
    source_->second = {0, 90, 80, 70};
    frame_.period = 0;
    view_->initial_update();
    for (bool printing : {false, true}) {
        const RecordingCanvas canvas = Draw(printing);
        std::vector<Point> gaps;
        // Gaps are single pixels painted in the window's colour, so their size of 1 by 1 tells
        // them from larger white fills.
        for (const auto& f : canvas.of(Op::FillRect))
            if (f.color == 0xFFFFFF && f.rect.width() == 1 && f.rect.height() == 1)
                gaps.push_back({f.rect.left, f.rect.top});
        ASSERT_FALSE(gaps.empty()) << printing;
        // Series 2 starts at bar 1 and is drawn into bars 2 and 3, every second pixel (every
        // first three of six in print) left in the window's colour.
        for (Point p : gaps) {
            EXPECT_GE(p.x, X(1)) << p.x;
            EXPECT_LE(p.x, X(3)) << p.x;
            EXPECT_TRUE(printing ? p.x % 6 < 3 : p.x % 2 == 0) << p.x;
        }
        // With a left margin of 58 the line spans columns 70 to 86. On the screen nine of them are
        // even; in print 72 to 74, 78 to 80 and 84 to 86 make nine as well.
        std::set<int> columns;
        for (Point p : gaps)
            columns.insert(p.x);
        // The lines are steep: the last column is reached before the end pixel.
        EXPECT_EQ(columns.size(), 9u) << printing;
    }
}

TEST_F(MorvidViewTest, MonthMarks) {
    // The labelled bar is not among the last: the value labels right of the plot stand clear.
    source_->SetBars(12, 100);
    // The dates are replaced after SetBars and have to number twelve again, like the other rows:
    // three here and nine from the 16th to the 24th.
    source_->dates = {ledra::Date(2005, 2, 28), ledra::Date(2005, 3, 1), ledra::Date(2005, 3, 15)};
    for (int day = 16; day <= 24; ++day)
        source_->dates.push_back(ledra::Date(2005, 3, day));
    frame_.period = 0;
    view_->initial_update();
    const RecordingCanvas canvas = Draw();
    const int bottom = view_->plot_height();
    std::vector<int> lines;
    // The month line has the colour of the scale lines, so it is told from them by running down
    // the full height of the plot.
    for (const auto& l : canvas.of(Op::Line))
        if (l.points[0].x == l.points[1].x && l.points[0].y == 0 && l.points[1].y == bottom && l.color == 0x800000)
            lines.push_back(l.points[0].x);
    EXPECT_EQ(lines, (std::vector<int>{view_->left_margin() + 8})) << "at the left edge of 05/03/01";
    std::vector<RecordingCanvas::Call> labels;
    for (const auto& t : canvas.texts())
        if (t.rect.top == bottom + 1) labels.push_back(t);
    // Bar 3, on the 16th, gets the label because bar 2 is on the 15th. Bar 4 follows a day already
    // past the 15th and gets none.
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "05/03");
    // Drawn where its measured text stands, centred under the column (rounded to a pixel).
    EXPECT_NEAR((labels[0].rect.left + labels[0].rect.right) / 2, X(3) + 1, 1);
}

TEST_F(MorvidViewTest, TheStockEditionsCloseLine) {
    source_->SetBars(5, 100);
    // The one-series source overrules series = 3: the view reports one series, keeps its states at
    // 0 and draws no line for the second values.
    source_->one_series = true;
    source_->series = 3;
    source_->main = {100, 110, 0, 120, 130};
    source_->second = {0, 90, 90, 90, 0};
    source_->kinds = {1, -1, 1, 2, 1};
    source_->exrights = {4};
    frame_.period = 0;
    view_->initial_update();
    EXPECT_EQ(view_->series_count(), 1);
    EXPECT_EQ(view_->states(), std::vector<std::uint8_t>(5, 0));
    const RecordingCanvas canvas = Draw();
    const auto segments = Segments(canvas);
    ASSERT_EQ(segments.size(), 4u + 2u);
    // Bar 1 has no kind: the series pen stays; bar 2 has no price; bar 4 is an ex-rights bar.
    EXPECT_EQ(segments[4].points[1].x, X(1));
    // A kind of -1 hides the segment in the method chart; here it is drawn with the solid series
    // pen.
    EXPECT_EQ(segments[4].color, 0u);
    EXPECT_EQ(segments[4].style, platform::ui::PenStyle::Solid);
    // Bar 2 has the value 0, which counts as no price, so this segment runs from bar 1 straight to
    // bar 3.
    EXPECT_EQ(segments[5].points[0].x, X(1));
    EXPECT_EQ(segments[5].points[1].x, X(3));
    EXPECT_EQ(segments[5].color, 0u) << "in: black";
    std::vector<RecordingCanvas::Call> stars;
    for (const auto& t : canvas.texts())
        if (t.text == "*") stars.push_back(t);
    ASSERT_EQ(stars.size(), 1u);
    // The highest point lies less than 10 pixels below the window's top: its mark stands at the
    // top of the plot rather than be cut.
    ASSERT_LT(view_->ValueY(130) - 10, 0);
    // Ten pixels above the point would be outside the window, as the assertion before shows, so a
    // top of 0 proves that the mark was moved down.
    EXPECT_EQ(stars[0].rect.top, 0);
    EXPECT_EQ(stars[0].rect.left, X(4) - 10);
    EXPECT_TRUE(canvas.of(Op::Rectangle).empty()) << "no squares";
}

TEST_F(MorvidViewTest, LabelsCursorMenuAndCommands) {
    source_->SetBars(20, 100);
    source_->main[3] = 300;
    // With period 0 the view shows the whole document, so shown and document bar numbers are the
    // same in this test.
    frame_.period = 0;
    view_->initial_update();
    EXPECT_EQ(frame_.status.back(), "C19");
    const RecordingCanvas canvas = Draw();
    std::set<std::string> labels;
    for (const auto& t : canvas.texts())
        labels.insert(t.text);
    EXPECT_TRUE(labels.count("L100") && labels.count("L200")) << "the document's price text";
    view_->OnLButtonDown(platform::ui::MkLButton, {view_->left_margin() + 8 * 12 + 3, 50});
    EXPECT_EQ(frame_.status.back(), "C12");
    EXPECT_EQ(view_->CursorBar(), 12);
    view_->OnRButtonDown(platform::ui::MkRButton, {30, 40});
    ASSERT_EQ(frame_.menus.size(), 1u);
    EXPECT_EQ(frame_.menus[0].menu, 165);
    EXPECT_EQ(frame_.menus[0].point, (Point{30, 40}));
    EXPECT_EQ(view_->CommandEnabled(ID_FILE_SAVE_TEXT), std::optional<bool>(false));
    // The optional is empty here, so the view gives no answer, whereas for the command above it
    // answers with false.
    EXPECT_FALSE(view_->CommandEnabled(ID_EDIT_COPY));
    EXPECT_EQ(source_->chart, view_.get());
    view_->update(nullptr, HINT_METHOD_DOCUMENT);
    view_->update(nullptr, 0);
    EXPECT_EQ(source_->refreshes, 1);
}

TEST_F(MorvidViewTest, PrintedPagesCarryTheHeader) {
    source_->SetBars(30, 100);
    frame_.period = 0;
    view_->initial_update();
    platform::ui::PrintInfo info;
    info.page_pixels = {807, 1700};
    RecordingCanvas printer;
    printer.measure = window_.measure;
    printer.set_printing(true);
    view_->OnPreparePrinting(printer, info);
    EXPECT_EQ(info.max_page, 1);
    view_->OnPrint(printer, info);
    ExpectDrawnTextsRead(printer);
    const auto texts = printer.texts();
    // An absent text gives an empty optional, so each find is asserted before its rectangle is
    // read through the arrow.
    auto find = [&texts](const std::string& text) {
        for (const auto& t : texts)
            if (t.text == text) return std::optional<platform::ui::Rect>(t.rect);
        return std::optional<platform::ui::Rect>();
    };
    // Inside the page's 20 mm margins (76 dots at 96 dots an inch), as the text views print.
    ASSERT_TRUE(find("title"));
    EXPECT_EQ(find("title")->left, 76);
    EXPECT_EQ(find("title")->top, 76);
    ASSERT_TRUE(find("1/1 ページ"));
    EXPECT_EQ(find("1/1 ページ")->right, 807 - 76);
    ASSERT_TRUE(find(FuturesEdition().product));
    EXPECT_EQ(find(FuturesEdition().product)->bottom, 1700 - 76);
}

// The page's number and the time of printing always stand at the right; a title or product line
// too long to keep a blank's width from them is left out rather than printed over them.
TEST(PageLines, ALeftTextThatWouldRunIntoTheRightOneIsLeftOut) {
    struct Case {
        int width; // of the area
        bool left_texts_shown;
    };
    // "12/34 ページ" is 12 bytes and the time 19, 7 pixels a byte; the left texts are 20 bytes.
    for (const Case& c : std::vector<Case>{{400, true}, {200, false}}) {
        RecordingCanvas page;
        page.measure = [](std::string_view text, const platform::ui::Font*) {
            return platform::ui::Size{7 * static_cast<int>(text.size()), 14};
        };
        page.set_printing(true);
        // In the footer the product's 140 pixels, the time's 133 and a blank of 7 make 280, which
        // fits in 400 but not in 200.
        const platform::ui::Rect area{10, 10, 10 + c.width, 500};
        DrawPageHeader(page, area, "title of twenty byte", 12, 34);
        DrawPageFooter(page, area, "product twenty bytes", 1000000000);
        std::vector<std::string> texts;
        for (const auto& t : page.texts())
            texts.push_back(t.text);
        const bool title = std::count(texts.begin(), texts.end(), "title of twenty byte") == 1;
        const bool product = std::count(texts.begin(), texts.end(), "product twenty bytes") == 1;
        EXPECT_EQ(title, c.left_texts_shown) << c.width;
        EXPECT_EQ(product, c.left_texts_shown) << c.width;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "12/34 ページ"), 1) << c.width;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), PrintTimeText(1000000000)), 1) << c.width;
        ExpectDrawnTextsRead(page);
    }
}

TEST_F(MorvidViewTest, EveryPrintedPageShowsTheMomentPrintingBegan) {
    source_->SetBars(300, 100);
    frame_.period = 0;
    view_->initial_update();
    platform::ui::PrintInfo info;
    info.page_pixels = {807, 1700};
    RecordingCanvas printer;
    printer.measure = window_.measure;
    printer.set_printing(true);
    // The preview is opened at one moment and its pages drawn (and drawn again) later.
    ::setenv("CORVANE_PRINT_TIME", "1000000000", 1);
    // Printing takes its time here, and the variable is changed before the first page is drawn, so
    // a page that asked for the time itself would carry the later one.
    view_->OnPreparePrinting(printer, info);
    ::setenv("CORVANE_PRINT_TIME", "1000000777", 1);
    for (int page = 1; page <= info.max_page; ++page) {
        info.current_page = page;
        view_->OnPrint(printer, info);
        view_->OnPrint(printer, info);
    }
    ::unsetenv("CORVANE_PRINT_TIME");
    int stamps = 0;
    for (const auto& t : printer.texts()) {
        EXPECT_NE(t.text, PrintTimeText(1000000777));
        stamps += t.text == PrintTimeText(1000000000) ? 1 : 0;
    }
    // Each page is printed twice, so the first time has to appear twice a page.
    EXPECT_EQ(stamps, 2 * info.max_page);
}

TEST_F(MorvidViewTest, TheMethodDocumentReachesTheCursor) {
    CMorvidDoc method(*host_);
    ASSERT_EQ(method.OpenWithValue(101, nullptr), 1);
    frame_.period = 70;
    // Declared after the document and so destroyed before it, while the document can still be told
    // that its chart is gone.
    CMorvidView chart(*profile_, frame_, std::make_unique<MorvidDocChart>(method));
    chart.attach(&window_);
    chart.initial_update();
    ASSERT_EQ(method.chart(), &chart);
    // The chart shows the last 70 bars, so shown bar n is the document's bar first + n. The checks
    // below use this to go from one count to the other.
    const int first = method.bar_count() - 70;
    EXPECT_EQ(chart.shown().first, first);
    EXPECT_EQ(chart.series_count(), method.line_count());
    EXPECT_EQ(frame_.status.back(), method.RowText(method.bar_count() - 1));

    chart.SetCursorBar(10);
    ledra::Date date;
    method.GetCurrentDate(date);
    EXPECT_EQ(date, method.dates()[first + 10]);

    // The candle command opens the daily chart at the cursor's contract month.
    host_->opened.clear();
    method.OnCommand(ID_CANDLE);
    ASSERT_EQ(host_->opened.size(), 1u);
    EXPECT_EQ(host_->opened[0].first, 3);
    EXPECT_EQ(OpenValueContractMonth(host_->opened[0].second), method.month0[first + 10]);

    // A report line scrolls the chart to its bar.
    window_.client = {200, 300};
    chart.OnSize(200, 300);
    // A narrow window with the cursor on the last bar puts the chart far to the right, so there is
    // a way to scroll back to shown bar 2.
    chart.SetCursorBar(69);
    const int x = chart.scroll_position().x;
    // The qualified name calls DocumentHost's own function, whatever the fixture's host overrides.
    // It is given a document bar, first + 2, which has to arrive at the chart as shown bar 2.
    host_->DocumentHost::ScrollToBar(method, first + 2);
    EXPECT_LT(chart.scroll_position().x, x);
    EXPECT_LE(chart.scroll_position().x, chart.left_margin() + 2 * 8);

    // The value scale in the document's prices.
    std::int32_t low = 0, high = 0;
    method.GetRangeLowHigh(low, high, first, method.bar_count() - 1);
    EXPECT_LT(chart.value_minimum(), low);
    EXPECT_GT(chart.value_maximum(), high);
}

TEST_F(MorvidViewTest, AClosedChartLeavesItsDocument) {
    CMorvidDoc method(*host_);
    ASSERT_EQ(method.OpenWithValue(101, nullptr), 1);
    auto chart = std::make_unique<CMorvidView>(*profile_, frame_, std::make_unique<MorvidDocChart>(method));
    CMorvidView second(*profile_, frame_, std::make_unique<MorvidDocChart>(method));
    EXPECT_EQ(method.chart(), chart.get()) << "the first chart of the document";
    // The second chart was opened while the first was attached and does not move up when that
    // closes, so the document is left without a chart.
    chart.reset();
    EXPECT_EQ(method.chart(), nullptr);
    // A date is set beforehand because GetCurrentDate leaves its argument alone when there is no
    // chart.
    ledra::Date date(2001, 1, 1);
    method.GetCurrentDate(date);
    EXPECT_EQ(date, ledra::Date(2001, 1, 1)) << "no chart, no date";
}

TEST_F(MorvidViewTest, TheCandleChartOfADailyDocument) {
    CHiashi4Doc daily(*host_);
    ASSERT_EQ(daily.OpenWithValue(101, nullptr), 0) << "a month is asked and the answer is Cancel";
    // The host answers the question for a month from this list: while it was empty the opening was
    // cancelled and returned 0, with one entry it succeeds.
    host_->months.push_back(ledra::Date(2005, 12, 1));
    ASSERT_EQ(daily.OpenWithValue(101, nullptr), 1);
    frame_.period = 70;
    CCandleView chart(*profile_, frame_, std::make_unique<Hiashi4DocChart>(daily));
    chart.attach(&window_);
    chart.initial_update();
    const int bars = static_cast<int>(daily.closes.size());
    EXPECT_EQ(chart.bar_count(), 70);
    EXPECT_EQ(chart.shown().first, bars - 70);
    EXPECT_EQ(frame_.status.back(), daily.RowText(bars - 1));
    chart.SetCursorBar(0);
    ledra::Date date;
    daily.GetCurrentDate(date);
    EXPECT_EQ(date, daily.source()->dates()[bars - 70]);
    EXPECT_EQ(frame_.status.back(), daily.RowText(bars - 70));
    // The range runs from the first shown bar on.
    const std::int32_t high = *std::max_element(daily.highs.begin() + (bars - 70), daily.highs.end());
    EXPECT_GT(chart.value_maximum(), high);
    // The padding above the high is a thirty-second of the range, so the maximum has to lie above
    // the high but within a sixteenth.
    EXPECT_LT(chart.value_maximum(), high + (high - chart.value_minimum()) / 16);
    RecordingCanvas canvas;
    canvas.measure = window_.measure;
    chart.DrawRange(canvas, 0, 69);
    ExpectDrawnTextsRead(canvas);
    EXPECT_EQ(canvas.of(Op::Rectangle).size(), 70u) << "a body a bar";
}

} // namespace
