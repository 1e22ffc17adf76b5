/*
 * Tests the indicator view and its panes without a real window: events go straight to the view's
 * handlers, and a fake host records captures, timers, beeps, menus, message boxes and status
 * texts. DateDocument supplies the dates and keeps the cursor position; Chart joins it, the host,
 * a settings map and the panes to a view. Tests that need a layout call start() once the settings,
 * the cursor or a listener are in place, because the initial update uses them. Printing does the
 * same with one pane of a chosen height and a printer canvas with known text sizes, so that page
 * plans can be worked out by hand.
 */
#include "chart_view_fixture.h"
#include "view/indicator_view.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace chart_test;
using chart::IndicatorPane;
using chart::IndicatorView;
using chart::UserLine;
using ledra::Date;

namespace {

// Dates by column; a column's trading-day position is 5000 + column.
class DateDocument : public chart::IndicatorDocument {
public:
    // The tests pair 0 with weekdays, 1 with weeks, 2 with months and 6 with years.
    int step = 0;
    std::vector<Date> dates;
    // A position, not a column: column 40 is stored as 5040. It stays at -1 until the view or a
    // test sets one.
    int cursor = -1;
    int Step() const override { return step; }
    int NumDates() const override { return static_cast<int>(dates.size()); }
    // at() throws outside the list, so a view that asks for the date of a column without one fails
    // the test instead of reading stray memory.
    Date DateOf(int column) const override { return dates.at(column); }
    int PositionOf(int column) const override { return 5000 + column; }
    // Positions past the last date give the last column, and those before the first give -1. With
    // 300 dates, 5400 gives 299 and 4999 gives -1. Without dates the last column is itself -1, so
    // the answer is -1 for every position.
    int ColumnOnOrBefore(int position) const override {
        const int c = std::min(position - 5000, NumDates() - 1);
        return c < 0 ? -1 : c;
    }
    int CursorPosition() const override { return cursor; }
    void SetCursorPosition(int position) override { cursor = position; }
    // Chart and the tests append their panes themselves, so there is nothing to hand over.
    void MovePanesToView(chart::ChartDocView&) override {}
};

// Both ends are included and holidays are not left out, so column distances can be counted on a
// plain calendar.
std::vector<Date> Weekdays(Date from, Date to) {
    std::vector<Date> out;
    for (Date d = from; d <= to; ++d)
        if (d.day_of_week() >= 1 && d.day_of_week() <= 5) out.push_back(d);
    return out;
}

std::vector<Date> Months(int fromYear, int toYear) {
    std::vector<Date> out;
    for (int y = fromYear; y <= toYear; ++y)
        for (int m = 1; m <= 12; ++m)
            out.push_back(Date(y, m, 1));
    return out;
}

// One date a year, 30 December, with both ends included: 1987 to 2012 gives 26 dates in columns 0
// to 25.
std::vector<Date> Years(int from, int to) {
    std::vector<Date> out;
    for (int y = from; y <= to; ++y)
        out.push_back(Date(y, 12, 30));
    return out;
}

// Fridays, one a week.
std::vector<Date> Weeks(Date from, Date to) {
    std::vector<Date> out;
    for (Date d = from; d <= to; ++d)
        if (d.day_of_week() == 5) out.push_back(d);
    return out;
}

// Gives -1 for a date that isn't in the list, such as a Saturday among weekdays, so the dates
// named in the tests have to be picked to match their lists.
int IndexOf(const std::vector<Date>& dates, Date d) {
    for (std::size_t i = 0; i < dates.size(); ++i)
        if (dates[i] == d) return static_cast<int>(i);
    return -1;
}

// The order of the members matters. The view is built on doc and gets pointers to host, profile
// and document, so it comes last: it is constructed after them and destroyed before them.
struct Chart {
    FakeChartHost host;
    MapProfile profile;
    RecordingDocument document;
    DateDocument doc;
    IndicatorView view{doc};

    explicit Chart(std::vector<Date> dates, int step = 0, int panes = 1, Size client = {856, 600}) {
        doc.dates = std::move(dates);
        doc.step = step;
        host.client = client;
        view.attach(&host);
        view.AttachChart(&host, &profile, &document);
        for (int i = 0; i < panes; ++i) {
            auto* pane = new IndicatorPane;
            view.AppendPane(pane);
            // At least one value, so that the series isn't empty when there are no dates.
            std::vector<double> values(std::max<std::size_t>(doc.dates.size(), 1));
            for (std::size_t c = 0; c < values.size(); ++c)
                values[c] = 100 + static_cast<double>(c % 50);
            pane->AppendSeries(std::make_unique<TableSeries>(values));
        }
    }
    // Kept apart from the constructor so that a test can first change the profile, the document's
    // cursor or the table row mover.
    void start() {
        view.initial_update();
        view.OnSize(host.client.cx, host.client.cy);
    }
    // Walks i panes on from the first, so i has to be below the number of panes. The cast relies
    // on the view holding IndicatorPane objects alone.
    IndicatorPane& pane(int i = 0) {
        chart::ChartPane* p = view.GetFirstPane();
        while (i-- > 0)
            p = p->GetNext();
        return *static_cast<IndicatorPane*>(p);
    }
    // Joins the returned level and the text, so one comparison covers both: "2:" is level 2
    // without text, "0:09/03" is level 0 with a text.
    std::string label(int column) {
        std::ostringstream out;
        const int level = view.WriteAxisLabel(out, column);
        return std::to_string(level) + ":" + out.str();
    }
    // The mouse moves to a point and is pressed, moved and released there.
    void move(int x, int y) { view.OnMouseMove(0, {x, y}); }
    // The move comes first because the view works out on a mouse move what lies under the pointer,
    // such as a pane or a separator, and the button handler goes by that.
    void press(int x, int y, unsigned flags = MkLButton) {
        move(x, y);
        view.OnLButtonDown(flags, {x, y});
    }
    // The button flag is what tells this apart from move(): the view sees the button held down.
    void drag(int x, int y) { view.OnMouseMove(MkLButton, {x, y}); }
    void release(int x, int y) { view.OnLButtonUp(0, {x, y}); }
};

// Decades, years and months get level 2 where they begin, while their text stands near the middle:
// 1995 carries "90" for its decade, July 2009 carries "09", and 16 March 2009, the Monday after
// Sunday the 15th, carries "09/03". Column 26 of the yearly chart is one past its last date and
// has to give an empty label without asking for a date. These three charts are not started, as the
// labels need no layout.
TEST(IndicatorView, DateAxisLabelsByStep) {
    Chart yearly(Years(1987, 2012), 6);
    auto y = [&](int year) { return IndexOf(yearly.doc.dates, Date(year, 12, 30)); };
    Chart monthly(Months(2007, 2010), 2);
    auto m = [&](int year, int month) { return IndexOf(monthly.doc.dates, Date(year, month, 1)); };
    Chart daily(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0);
    auto d = [&](int year, int month, int day) { return IndexOf(daily.doc.dates, Date(year, month, day)); };
    struct Case {
        Chart* chart;
        int column;
        const char* wanted;
    } cases[] = {
        {&yearly, 0, "0:"},
        {&yearly, y(1990), "2:"},
        {&yearly, y(2000), "2:"},
        {&yearly, y(2010), "2:"},
        {&yearly, y(1995), "0:90"},
        {&yearly, y(2005), "0:00"},
        {&yearly, y(1996), "0:"},
        {&yearly, 26, "0:"},
        {&monthly, m(2009, 1), "2:"},
        {&monthly, m(2009, 7), "0:09"},
        {&monthly, m(2009, 8), "0:"},
        {&daily, d(2009, 3, 16), "0:09/03"},
        {&daily, d(2009, 3, 2), "2:"},
        {&daily, d(2009, 3, 17), "0:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.chart->label(c.column), c.wanted) << "column " << c.column;

    // Weekly with 2-pixel columns: the years in January only.
    Chart weekly(Weeks(Date(2008, 1, 1), Date(2009, 12, 31)), 1);
    // Written before start(), so that the narrow columns are in force when the labels are asked
    // for.
    weekly.profile.WriteInt("Chart", "ColumnWidth", 2);
    weekly.start();
    std::vector<std::string> labels;
    for (int c = 0; c < weekly.view.GetColumnCount(); ++c) {
        const std::string l = weekly.label(c);
        // An empty label is two characters, the level and the colon; anything longer has a text.
        if (l.size() > 2) labels.push_back(l);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"0:08", "0:09"}));
}

TEST(IndicatorView, CursorTextWithDateWeekdayAndRange) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0);
    chart.start();
    const int thursday = IndexOf(chart.doc.dates, Date(2009, 3, 12));
    chart.view.SetCursorColumn(thursday, false);
    // 12 March 2009 is column 116, so the text ends in the value 116 and the document is given
    // position 5116. The weekday is written in Japanese, here Thursday.
    EXPECT_EQ(chart.host.status.back(), "09/03/12 木 : " + std::to_string(100 + thursday % 50) + " ");
    EXPECT_EQ(chart.doc.cursor, 5000 + thursday);

    const int from = IndexOf(chart.doc.dates, Date(2009, 1, 5));
    const int to = IndexOf(chart.doc.dates, Date(2009, 2, 10));
    chart.view.SetCursorColumn(from, false);
    chart.view.SetCursorColumn(to, true);
    // The brackets hold calendar days and then columns. 5 January to 10 February is 36 days, and
    // from column 68 to column 94 it is 26 weekdays. The values follow this prefix and are not
    // compared.
    const std::string forward = "09/01/05 : 09/02/10 (36,26日) : ";
    EXPECT_EQ(chart.host.status.back().substr(0, forward.size()), forward);
    // The cursor is already at the 10 February column with a range behind it. Going to column 0
    // first makes the next call a real move without a base; extending back from there then turns
    // both counts negative.
    chart.view.SetCursorColumn(0, false);
    chart.view.SetCursorColumn(to, false);
    chart.view.SetCursorColumn(from, true);
    const std::string backward = "09/02/10 : 09/01/05 (-36,-26日) : ";
    EXPECT_EQ(chart.host.status.back().substr(0, backward.size()), backward);
}

TEST(IndicatorView, WithoutDatesNothingIsWritten) {
    Chart chart({}, 0);
    // With one entry already in the list, an unchanged list shows that neither start() nor the
    // cursor move wrote a status text.
    chart.host.status.push_back("kept");
    chart.start();
    chart.view.SetCursorColumn(5, false);
    EXPECT_EQ(chart.host.status, (std::vector<std::string>{"kept"}));
    // A chart without dates still has 1000 columns, which is why the cursor can be sent to column
    // 5 above.
    EXPECT_EQ(chart.view.GetColumnCount(), 1000);
    // The document's position is left alone too, since column 5 has no date to stand for it.
    EXPECT_EQ(chart.doc.cursor, -1);
}

TEST(IndicatorView, InitialCursorFollowsTheDocumentsPosition) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0);
    chart.doc.cursor = 5000 + 40;
    std::vector<int> rows;
    // Set before start(), because the call being checked is the one made while the initial cursor
    // is placed.
    chart.view.SetTableRowMover([&](int row) { rows.push_back(row); });
    chart.start();
    EXPECT_EQ(chart.view.GetCursorColumn(), 40);
    EXPECT_EQ(rows.back(), 40);
}

TEST(IndicatorView, KeysAndWheel) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0);
    chart.start();
    const int count = chart.view.GetColumnCount();
    auto key = [&](int k, bool shift = false, bool ctrl = false) { chart.view.OnKeyDown({k, shift, ctrl, 0}); };
    chart.view.SetCursorColumn(10, false);
    // Shift keeps the base at 10 while the cursor goes on to 13. The plain key that follows moves
    // on by one and drops the base, shown by -1.
    for (int i = 0; i < 3; ++i)
        key(VkRight, true);
    EXPECT_EQ(chart.view.GetBaseColumn(), 10);
    EXPECT_EQ(chart.view.GetCursorColumn(), 13);
    key(VkRight);
    EXPECT_EQ(chart.view.GetCursorColumn(), 14);
    EXPECT_EQ(chart.view.GetBaseColumn(), -1);
    // Home is followed by Left to show that the cursor stops at column 0.
    key(VkHome);
    key(VkLeft);
    EXPECT_EQ(chart.view.GetCursorColumn(), 0);
    chart.view.SetCursorColumn(count - 3, false);
    // Ctrl moves by ten columns. From count - 3 that would pass the end, so the cursor stops at
    // count - 1; the way back is a full ten, to count - 11.
    key(VkRight, false, true);
    EXPECT_EQ(chart.view.GetCursorColumn(), count - 1);
    key(VkLeft, false, true);
    EXPECT_EQ(chart.view.GetCursorColumn(), count - 11);
    key(VkEnd);
    EXPECT_EQ(chart.view.GetCursorColumn(), count - 1);

    // Far enough from the end that the wheel has room to scroll.
    chart.view.SetCursorColumn(count - 150, false);
    const int first = chart.view.GetFirstColumn();
    const int cursor = chart.view.GetCursorColumn();
    // The sign of the delta decides, not its size: -120 and -360 both scroll by one column. After
    // these two steps forward and one back, the first column is one on from the start, and the
    // cursor hasn't moved.
    for (int delta : {-120, -360}) {
        const int before = chart.view.GetFirstColumn();
        EXPECT_FALSE(chart.view.OnMouseWheel(delta));
        EXPECT_EQ(chart.view.GetFirstColumn(), before + 1);
    }
    chart.view.OnMouseWheel(120);
    EXPECT_EQ(chart.view.GetFirstColumn(), first + 1);
    EXPECT_EQ(chart.view.GetCursorColumn(), cursor);
}

TEST(IndicatorView, ScrollBars) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0);
    chart.start();
    const int page = chart.view.GetEndColumn() - chart.view.GetFirstColumn();
    const int first = chart.view.GetFirstColumn();
    // Each case goes on from where the one before it left the view, so their order matters.
    // Tracking the thumb does the scrolling; the final thumb position of 50 is ignored and the
    // first column stays at 7.
    struct Case {
        int code, pos, wanted;
    } cases[] = {
        {SbLineLeft, 0, first - 1}, {SbPageLeft, 0, first - 1 - page}, {SbLineRight, 0, first - page},
        {SbThumbTrack, 7, 7},       {SbThumbPosition, 50, 7},          {SbPageRight, 0, 7 + page},
    };
    for (const Case& c : cases) {
        chart.view.OnHScroll(c.code, c.pos);
        EXPECT_EQ(chart.view.GetFirstColumn(), c.wanted) << c.code;
    }
}

TEST(IndicatorView, PressesBeepOutsideTheColumns) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0, 2);
    chart.start();
    // The x just past the last visible column: the number of visible columns times their width.
    const int right = (chart.view.GetEndColumn() - chart.view.GetFirstColumn()) * chart.view.GetColumnWidth();
    // The columns' right-edge pixel is the end column: a beep, and still tracking.
    chart.press(right, 100);
    EXPECT_EQ(chart.host.beeps.size(), 1u);
    EXPECT_TRUE(chart.view.IsTracking());
    EXPECT_EQ(chart.host.captures, 1);
    chart.release(right, 100);
    EXPECT_FALSE(chart.view.IsTracking());
    EXPECT_EQ(chart.host.releases, 1);
    // Beside the columns and away from the separators: only a beep.
    chart.press(right + 20, 5);
    EXPECT_EQ(chart.host.beeps.size(), 2u);
    EXPECT_FALSE(chart.view.IsTracking());
    // A click in a column moves the cursor there; Shift extends.
    chart.press(8 * 3 + 2, 100);
    chart.release(8 * 3 + 2, 100);
    EXPECT_EQ(chart.view.GetCursorColumn(), chart.view.GetFirstColumn() + 3);
    chart.press(8 * 5 + 2, 100, MkLButton | MkShift);
    chart.release(8 * 5 + 2, 100);
    EXPECT_EQ(chart.view.GetBaseColumn(), chart.view.GetFirstColumn() + 3);
    EXPECT_EQ(chart.view.GetCursorShape(), chart::ChartCursor::Crosshair);
}

TEST(IndicatorView, SeparatorDragKeepsFourTextHeights) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0, 2, {856, 800});
    chart.start();
    // pane(0) lies above pane(1), so q is the upper neighbour of p, and a drag of the separator
    // between them gives to one what it takes from the other.
    auto& p = chart.pane(1);
    auto& q = chart.pane(0);
    // The separator above p sits half a text height above its top.
    const int top = p.GetTop();
    const int y = top - 7;
    const int x = chart.view.GetHandleLeft() + 2;
    chart.move(x, y);
    EXPECT_EQ(chart.view.GetHitKind(), 2);
    EXPECT_EQ(chart.view.GetCursorShape(), chart::ChartCursor::SplitBar);
    // Round heights that add up to 400, so that the limits below can be worked out.
    p.SetHeight(100);
    q.SetHeight(300);
    chart.press(x, y);
    // 60 pixels down would leave p with 40, but the least is four text heights, 4 * 14 = 56. So
    // the separator stops after 44, and q grows from 300 to 344.
    chart.drag(x, y + 60);
    EXPECT_EQ(p.GetTop(), top + 44);
    EXPECT_EQ(p.GetHeight(), 56);
    EXPECT_EQ(q.GetHeight(), 344);
    // Measured from the press, not from the last drag: q would fall to 300 - 400, so it stops at
    // 56 and p gets the remaining 344.
    chart.drag(x, y - 400);
    EXPECT_EQ(q.GetHeight(), 56);
    EXPECT_EQ(p.GetHeight(), 344);
    chart.release(x, y);
}

TEST(IndicatorView, AutoScrollMovesOneColumnPerTick) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0);
    chart.start();
    const int count = chart.view.GetColumnCount();
    chart.view.SetCursorColumn(count - 10, false);
    // The view shows the last columns: scroll a few back first.
    chart.view.ScrollColumns(-5);
    // x = 82 lies in the eleventh visible column, where the drag's selection begins.
    chart.press(8 * 10 + 2, 100);
    const int right = (chart.view.GetEndColumn() - chart.view.GetFirstColumn()) * 8;
    chart.drag(right + 30, 100);
    EXPECT_EQ(chart.host.timers.at(IndicatorView::AutoScrollTimer), 30);
    // The pointer is beyond the columns, so the cursor is held at the last visible one.
    EXPECT_EQ(chart.view.GetCursorColumn(), chart.view.GetEndColumn() - 1);
    // The view was scrolled back by five columns, so ten ticks are more than are left. The later
    // ones must not go past the last column, and the view has to stop the timer itself while the
    // button is still down.
    for (int tick = 0; tick < 10; ++tick)
        chart.view.OnTimer(IndicatorView::AutoScrollTimer);
    EXPECT_EQ(chart.view.GetCursorColumn(), count - 1);
    EXPECT_EQ(chart.view.GetEndColumn(), count);
    EXPECT_TRUE(chart.host.timers.empty());
    // Backward, killed on release.
    chart.drag(-30, 100);
    EXPECT_EQ(chart.host.timers.count(IndicatorView::AutoScrollTimer), 1u);
    chart.view.OnTimer(IndicatorView::AutoScrollTimer);
    chart.release(-30, 100);
    EXPECT_TRUE(chart.host.timers.empty());
    EXPECT_EQ(chart.view.GetAutoScrollInterval(), 0);
}

TEST(IndicatorPane, HitTestWithinFourPixels) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0, 1, {856, 600});
    chart.start();
    IndicatorPane& pane = chart.pane();
    // One unit a pixel: positions and values map back to the same pixels.
    chart::PaneScaleForm form = pane.GetScaleForm();
    // The range of values is made as large as the pane's height in pixels. Without that, rounding
    // could shift a line by a pixel, and the cases below turn on a single pixel.
    form.maximum = 1000;
    form.minimum = 1000 - pane.GetHeight();
    form.maximumFixed = form.minimumFixed = 1;
    pane.ApplyScaleForm(form);
    // Puts exactly one line in the pane, then checks that its ends map back to the given pixels,
    // so that the distances in the table are exact. A failed ASSERT leaves just this lambda.
    auto lineThrough = [&](Point a, Point b) {
        pane.DeleteAllLines();
        pane.BeginLine(UserLine::StraightLine, a.x, a.y);
        pane.EndLine(UserLine::StraightLine, b.x, b.y);
        const UserLine& line = pane.GetLines().back();
        ASSERT_EQ(chart.view.PositionToX(line.position1), a.x);
        ASSERT_EQ(pane.ValueToY(line.value1), a.y);
        ASSERT_EQ(chart.view.PositionToX(line.position2), b.x);
        ASSERT_EQ(pane.ValueToY(line.value2), b.y);
    };
    // The slanted line passes through (150, 150), so y = 146 is 4 pixels off and hits, while 145
    // is 5 off and misses. At right angles to the line that miss would be about 3.5 pixels, so the
    // distance is not measured that way. The upright line shows the same limit sideways: 104 and
    // 96 hit, 105 misses.
    struct Case {
        Point a, b, mouse;
        bool hit;
    } cases[] = {
        {{100, 200}, {200, 100}, {150, 146}, true}, {{100, 200}, {200, 100}, {150, 145}, false},
        {{100, 200}, {200, 100}, {150, 154}, true}, {{100, 200}, {200, 100}, {95, 200}, false},
        {{100, 100}, {100, 200}, {104, 150}, true}, {{100, 100}, {100, 200}, {105, 150}, false},
        {{100, 100}, {100, 200}, {96, 150}, true},
    };
    for (const Case& c : cases) {
        lineThrough(c.a, c.b);
        pane.HitTest(c.mouse.x, c.mouse.y);
        EXPECT_EQ(pane.GetSelectedLine() != nullptr, c.hit) << c.mouse.x << "," << c.mouse.y;
    }
}

TEST(IndicatorPane, OtherKindsAreKeptButNeverSelectedOrDrawn) {
    chart::PaneRecord record;
    record.name = "p";
    UserLine other;
    // The lines made elsewhere in these tests are of kind StraightLine; this one has a kind the
    // pane neither selects nor draws.
    other.kind = 2;
    other.position1 = 10;
    other.position2 = 20;
    other.value1 = other.value2 = 120;
    record.lines = {other};
    // Built with no panes, because the pane comes from the record below. The series is then
    // appended through the view and has to end up in that pane.
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0, 0);
    chart.view.AppendPane(std::make_unique<chart::PaneRecord>(record));
    chart.view.AppendSeries(std::make_unique<TableSeries>(std::vector<double>(400, 120.0)));
    chart.start();
    IndicatorPane& pane = chart.pane();
    // Tries 40 by 30 points over the chart, and no point may select the line.
    for (int x = 0; x < 800; x += 20)
        for (int y = 0; y < 600; y += 20) {
            pane.HitTest(x, y);
            ASSERT_EQ(pane.GetSelectedLine(), nullptr);
        }
    // Being ignored must not lose the line: the record read back has to hold it unchanged, so that
    // saving a chart keeps it.
    EXPECT_EQ(chart.view.Record(0).lines, record.lines);
    EXPECT_EQ(chart.view.Record(0).name, "p");
    EXPECT_EQ(chart.view.SeriesCount(0), 1);
}

TEST(IndicatorView, DrawingSelectingAndDeletingLines) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0, 2);
    chart.start();
    // In line mode without a pane under the mouse the button does nothing.
    chart.view.OnCommand(IndicatorView::LineMode);
    chart.view.OnLButtonDown(MkLButton, {50, 50});
    EXPECT_EQ(chart.host.captures, 0);
    chart.view.OnCommand(IndicatorView::RangeMode);
    EXPECT_TRUE(chart.view.IsCommandChecked(IndicatorView::RangeMode));

    chart.move(50, 60);
    IndicatorPane& pane = chart.pane(0);
    EXPECT_EQ(chart.view.GetPaneUnderMouse(), &pane);
    chart.view.OnCommand(IndicatorView::LineMode);
    EXPECT_TRUE(chart.view.IsCommandChecked(IndicatorView::LineMode));
    chart.view.OnLButtonDown(MkLButton, {50, 60});
    // Drops what the host has recorded so far, so that the invalidations checked next come from
    // the drag alone.
    chart.host.clear();
    chart.drag(150, 160);
    EXPECT_FALSE(chart.host.invalidations.empty());
    chart.release(150, 160);
    ASSERT_EQ(pane.GetLines().size(), 1u);
    const UserLine& line = pane.GetLines().front();
    // The line keeps positions and values rather than pixels, each converted from the points of
    // the press and the release.
    EXPECT_DOUBLE_EQ(line.position1, chart.view.XToPosition(50));
    EXPECT_DOUBLE_EQ(line.value1, pane.YToValue(60));
    EXPECT_DOUBLE_EQ(line.position2, chart.view.XToPosition(150));
    EXPECT_DOUBLE_EQ(line.value2, pane.YToValue(160));
    // One finished line ends line mode, marks the document as changed once and gives the mouse
    // back once.
    EXPECT_EQ(chart.view.GetMouseMode(), 0);
    EXPECT_EQ(chart.document.modified, 1);
    EXPECT_EQ(chart.host.releases, 1);

    // The line is drawn in the default pen.
    RecordingCanvas canvas;
    chart.view.OnDraw(canvas);

    // (100, 110) is the midpoint of the line from (50, 60) to (150, 160), so the move selects it,
    // and DeleteLine becomes available.
    chart.move(100, 110);
    ASSERT_NE(pane.GetSelectedLine(), nullptr);
    EXPECT_EQ(chart.view.GetCursorShape(), chart::ChartCursor::Arrow);
    EXPECT_TRUE(chart.view.IsCommandEnabled(IndicatorView::DeleteLine));
    chart.view.OnCommand(IndicatorView::DeleteLine);
    EXPECT_TRUE(pane.GetLines().empty());
    EXPECT_FALSE(chart.view.IsCommandEnabled(IndicatorView::DeleteLine));

    // These lines go straight into the panes, without mouse or mode, so that DeleteAll finds one
    // in each.
    pane.BeginLine(UserLine::StraightLine, 10, 10);
    pane.EndLine(UserLine::StraightLine, 20, 20);
    chart.pane(1).BeginLine(UserLine::StraightLine, 10, 300);
    chart.pane(1).EndLine(UserLine::StraightLine, 20, 320);
    chart.view.OnCommand(IndicatorView::DeleteAll);
    EXPECT_TRUE(pane.GetLines().empty());
    EXPECT_TRUE(chart.pane(1).GetLines().empty());
    // The count stood at 1 after the drawn line. The two deletions and the two lines put straight
    // into the panes may add just two more, so clearing both panes must not count once for each
    // pane.
    EXPECT_EQ(chart.document.modified, 3);
}

TEST(IndicatorView, ARemovedPaneIsForgotten) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0, 2);
    chart.start();
    chart.move(50, 60);
    ASSERT_EQ(chart.view.GetPaneUnderMouse(), &chart.pane(0));
    chart.view.OnCommand(IndicatorView::LineMode);
    chart.view.RemovePane(&chart.pane(0));
    EXPECT_EQ(chart.view.GetPaneUnderMouse(), nullptr);
    // The line would have gone on the removed pane: the mouse selects ranges again.
    EXPECT_TRUE(chart.view.IsCommandChecked(IndicatorView::RangeMode));
    EXPECT_EQ(chart.view.GetCursorShape(), chart::ChartCursor::Crosshair);
    // There is no pane under the mouse any more, so this command must find nothing to work on. The
    // press in line mode that follows takes no capture for the same reason.
    chart.view.OnCommand(IndicatorView::DeleteLine);
    chart.view.OnCommand(IndicatorView::LineMode);
    chart.view.OnLButtonDown(MkLButton, {50, 60});
    EXPECT_EQ(chart.host.captures, 0);
    // So does the removal of a pane other than the one under the mouse.
    Chart two(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0, 2);
    two.start();
    two.move(50, 60);
    ASSERT_EQ(two.view.GetPaneUnderMouse(), &two.pane(0));
    two.view.OnCommand(IndicatorView::LineMode);
    two.view.RemovePane(&two.pane(1));
    // The mouse hasn't moved, and its pane still exists and is still known; even so, line mode
    // ends.
    EXPECT_EQ(two.view.GetPaneUnderMouse(), &two.pane(0));
    EXPECT_TRUE(two.view.IsCommandChecked(IndicatorView::RangeMode));
}

TEST(IndicatorView, KeyboardMenuOpensAtTheClientCorner) {
    Chart chart(Weekdays(Date(2008, 10, 1), Date(2009, 12, 31)), 0);
    chart.start();
    // No point means that the menu was opened from the keyboard, and it goes to (5, 5). A given
    // point is passed on unchanged.
    chart.view.OnContextMenu(std::nullopt);
    chart.view.OnContextMenu(Point{40, 50});
    EXPECT_EQ(chart.host.menus, (std::vector<Point>{{5, 5}, {40, 50}}));
}

// The tree reports what the view's metrics are while a page prints.
class PrintingTree : public RecordingTree {
public:
    chart::ChartView* view = nullptr;
    std::vector<std::vector<int>> seen; // column width, chart top, pane top, pane height
    void PrintItems(Canvas&, int) override {
        auto* pane = view->GetFirstPane();
        seen.push_back({view->GetColumnWidth(), view->GetChartTop(), pane->GetTop(), pane->GetHeight()});
    }
};

struct Printing {
    FakeChartHost host;
    MapProfile profile;
    RecordingDocument document;
    PrintingTree tree;
    DateDocument doc;
    IndicatorView view{doc};
    // Handed over to the pane in the constructor, which then owns it. The plain pointer is kept to
    // read which columns were drawn, and is good for as long as the view keeps the pane.
    TableSeries* series = new TableSeries(std::vector<double>(1000, 50.0));
    RecordingCanvas printer;
    PrintInfo info;

    explicit Printing(int paneHeight) {
        // The extra 21 pixels are what the layout takes besides the pane: a client height of 421
        // gives a pane 400 high with its top at 7.
        host.client = {856, paneHeight + 21};
        tree.view = &view;
        view.attach(&host);
        view.AttachChart(&host, &profile, &document, &tree);
        auto* pane = new IndicatorPane;
        view.AppendPane(pane);
        pane->AppendSeries(std::unique_ptr<chart::ChartSeries>(series));
        view.initial_update();
        view.OnSize(host.client.cx, host.client.cy);
        printer.set_printing(true);
        // Printed text is 28 high, twice the 14 of the screen, and 12 wide for each byte, so the
        // printed layout is the screen's at double size.
        printer.measure = [](std::string_view text, const Font*) {
            return Size{12 * static_cast<int>(text.size()), 28};
        };
        info.page_pixels = {2000, 3000};
    }
    // A snapshot of the screen layout. Printing changes these values while a page is drawn, and
    // comparing snapshots shows that all of them came back.
    std::vector<int> metrics() const {
        const auto* pane = view.GetFirstPane();
        return {view.GetColumnWidth(), view.GetChartTop(),      view.GetTextHeight(),  view.GetScaleWidth(),
                view.GetTotalHeight(), view.GetVisibleHeight(), view.GetFirstColumn(), view.GetEndColumn(),
                pane->GetTop(),        pane->GetHeight()};
    }
};

TEST(ChartPrinting, PlanStripsPagesAndRestore) {
    Printing p(400);
    ASSERT_EQ(p.view.GetFirstPane()->GetTop(), 7);
    ASSERT_EQ(p.view.GetFirstPane()->GetHeight(), 400);
    const auto before = p.metrics();
    const auto scale = p.view.GetFirstPane()->GetScale();
    // The calls follow the order of a print job: the command, preparation, which makes the plan
    // and sets the number of pages, the start, each page, and the end.
    ASSERT_TRUE(p.view.OnPrintCommand());
    ASSERT_TRUE(p.view.OnPreparePrinting(p.printer, p.info));
    EXPECT_EQ(p.metrics(), before);
    const auto& plan = p.view.GetPrintPlan();
    // Without a selection the plan covers the whole chart, from 0 to an exclusive end of 1000.
    EXPECT_EQ(plan.first, 0);
    EXPECT_EQ(plan.end, 1000);
    EXPECT_EQ(plan.summaryHeight, 56);
    // 1000 columns in strips of 111 make ten strips, and at three to a page that is four pages.
    // The first nine strips hold columns 0 to 998, which leaves 999 alone on the last page.
    EXPECT_EQ(plan.stripColumns, 111);
    EXPECT_EQ(plan.stripsPerPage, 3);
    EXPECT_EQ(p.info.max_page, 4);
    p.view.OnBeginPrinting(p.printer, p.info);
    for (int page = 1; page <= 4; ++page) {
        // Emptied before each page, so that after the loop it holds the last page's columns alone.
        p.series->drawn.clear();
        p.info.current_page = page;
        p.view.OnPrint(p.printer, p.info);
        EXPECT_EQ(p.metrics(), before) << page;
    }
    // The last page's one strip: column 999 (the series starts a column early to join it).
    EXPECT_EQ(p.series->drawn, (std::vector<int>{998, 999}));
    // The first page at double size: columns of 16 instead of 8, the pane's top at 14 instead of 7
    // and its height 800 instead of 400.
    EXPECT_EQ(p.tree.seen.front(), (std::vector<int>{16, 14, 14, 800}));
    p.view.OnEndPrinting(p.info);
    EXPECT_EQ(p.metrics(), before);
    EXPECT_EQ(p.view.GetFirstPane()->GetScale(), scale);
}

TEST(ChartPrinting, TallChartsShrinkToTheLimit) {
    // Doubled, this pane would be 6000 high on a page of 3000, so its heights shrink instead: 3000
    // * 11 / 14 gives 2357 and the top 7 * 11 / 14 gives 5, both rounded down. The column width
    // and the chart's top keep the 16 and 14 of the smaller chart.
    Printing p(3000);
    const auto before = p.metrics();
    p.view.OnPrintCommand();
    p.view.OnPreparePrinting(p.printer, p.info);
    p.view.OnPrint(p.printer, p.info);
    // b = 28 x 2400 / 6056 = 11: heights shrink by 11 / 14.
    EXPECT_EQ(p.tree.seen.front(), (std::vector<int>{16, 14, 5, 2357}));
    p.view.OnEndPrinting(p.info);
    EXPECT_EQ(p.metrics(), before);
}

TEST(ChartPrinting, RangeQuestionAndSelection) {
    Printing p(400);
    // With nothing selected the command asks first, and Cancel makes it return false, so no
    // printing follows.
    p.host.answer = platform::MbAnswer::Cancel;
    EXPECT_FALSE(p.view.OnPrintCommand());
    ASSERT_EQ(p.host.boxes.size(), 1u);
    EXPECT_EQ(p.host.boxes[0].text,
              "チャートのすべての範囲を印刷します。範囲を指定して\n印刷コマンドを実行すると、その範囲のみ印刷します。");
    EXPECT_EQ(p.host.boxes[0].caption, "印刷範囲の確認");
    EXPECT_EQ(p.host.boxes[0].icon, platform::MbIcon::Information);

    // Selected backwards, from 120 to 100, and the plan still runs from the lower column to one
    // past the higher.
    p.view.SetCursorColumn(120, false);
    p.view.SetCursorColumn(100, true);
    EXPECT_TRUE(p.view.OnPrintCommand());
    // The host would still answer Cancel, but with a selection no question is put, so the command
    // goes ahead and the count of boxes stays at one.
    EXPECT_EQ(p.host.boxes.size(), 1u);
    p.view.OnPreparePrinting(p.printer, p.info);
    EXPECT_EQ(p.view.GetPrintPlan().first, 100);
    EXPECT_EQ(p.view.GetPrintPlan().end, 121);
    // 21 columns fit into a single strip, so one page is enough.
    EXPECT_EQ(p.info.max_page, 1);
}

} // namespace
