/*
 * Drives the option table over an OptionDoc whose dialogs a scripted host answers, and checks its
 * cells, clipping, selection and price marker. The fixture queues one option series, creates the
 * document from it and only then attaches the table. A test picks a day with GoTo and reads the
 * table as it stands on that day: text and colour straight from WriteCell, clipping from the calls
 * a recording canvas collects, the marker from its computed points.
 */
#include "option_table.h"
#include "scripted_option_host.h"

#include <gtest/gtest.h>
#include <platform/ui/recording_canvas.h>
#include <testing/fake_view_host.h>

#include <sstream>

namespace chart {
namespace {

struct OpenTable : OptionTable {
    using OptionTable::GetSize;
    using OptionTable::IsSelectable;
    using OptionTable::OptionTable;
    // The colour starts at 0, so a cell that sets none reports 0, the value the traded put's price
    // is checked against.
    std::string Cell(int row, int column, platform::ui::Colorref* color = nullptr) {
        std::ostringstream out;
        platform::ui::Colorref c = 0;
        WriteCell(out, c, row, column);
        if (color) *color = c;
        return out.str();
    }
};

struct OptionTableTest : ::testing::Test {
    // Declaration order matters: doc is built on docHost and table on doc, and members are built
    // top to bottom and destroyed in reverse.
    ScriptedOptionHost docHost;
    OptionDoc doc{docHost};
    testing_support::FakeViewHost viewHost;
    int charts = 0;
    OpenTable table{doc, [this](const LedgerChartRequest&) { ++charts; }};
    void SetUp() override {
        docHost.series = {{ledra::StockCode("1001"), ledra::Date(2008, 6, 13)}};
        ASSERT_TRUE(doc.OnNewDocument());
        table.attach(&viewHost);
        table.initial_update();
    }
    // Replaces the date script, so one call supplies one answer. A failed assertion here ends this
    // helper, not the calling test.
    void GoTo(ledra::Date date) {
        docHost.dates = {date};
        doc.GoToDate();
        ASSERT_EQ(doc.CurrentDate(), date);
    }
};

TEST_F(OptionTableTest, SummaryTitlesAndStrikeRows) {
    int rows = 0, columns = 0;
    table.GetSize(rows, columns);
    // Four strikes follow three heading rows, so the first strike, 12500, is row 3 and the last is
    // row 6.
    EXPECT_EQ(rows, 4 + 3);
    EXPECT_EQ(columns, 11);
    GoTo(ledra::Date(2008, 5, 1));
    EXPECT_EQ(table.Cell(0, 0), "08/05/01");
    EXPECT_EQ(table.Cell(0, 1), "SQ 6/13");
    EXPECT_EQ(table.Cell(0, 2), "43日後");
    EXPECT_EQ(table.Cell(0, 5), "13000");
    EXPECT_EQ(table.Cell(0, 8).substr(0, 3), "HV ");
    EXPECT_EQ(table.Cell(2, 0), "コール");
    EXPECT_EQ(table.Cell(2, 5), "行使");
    EXPECT_EQ(table.Cell(3, 5), "12500");

    // The call at 12500 has no close on the first day: no price and no IV, but its model.
    platform::ui::Colorref color = 0;
    EXPECT_EQ(table.Cell(3, 0), "");
    EXPECT_EQ(table.Cell(3, 2), "");
    EXPECT_NE(table.Cell(3, 1, &color), "");
    EXPECT_EQ(color, OptionTable::ComputedColor);
    const std::string delta = table.Cell(3, 3);
    // Counts from the point to the end: "0.512" gives 5 - 1 = 4, so delta has three decimals, and
    // theta's 3 means two.
    EXPECT_EQ(delta.size() - delta.find('.'), 4u) << delta;
    const std::string theta = table.Cell(3, 4);
    EXPECT_EQ(theta.size() - theta.find('.'), 3u) << theta;
    // The put at 13000 traded: price in the default colour, IV with one decimal.
    EXPECT_NE(table.Cell(4, 6, &color), "");
    EXPECT_EQ(color, 0u);
    const std::string iv = table.Cell(4, 8);
    EXPECT_EQ(iv.size() - iv.find('.'), 2u) << iv;
}

// The day's volatility is wider than its eight-digit cell: drawn whole, reaching into the empty
// cell on its left, where a clipped cell showed "V 20.54..." without its first letter. Cells of
// the other columns stay clipped.
TEST_F(OptionTableTest, VolatilityTextIsNotCutAtItsCell) {
    GoTo(ledra::Date(2008, 5, 1));
    platform::ui::Rect column8;
    table.GetCellRect(column8, 0, 8);
    platform::ui::RecordingCanvas canvas;
    table.OnDraw(canvas);
    bool volatility = false;
    for (const auto& call : canvas.texts()) {
        const bool in_column8 = call.rect.left == column8.left;
        if (call.text.rfind("HV ", 0) == 0) {
            volatility = true;
            EXPECT_TRUE(in_column8);
        }
        // Tested both ways: text in column 8 must carry the flag, and text elsewhere must not.
        EXPECT_EQ((call.format & platform::ui::DtNoClip) != 0, in_column8) << call.text;
    }
    EXPECT_TRUE(volatility);
}

TEST_F(OptionTableTest, SelectableCellsAndChartCommand) {
    struct Case {
        int row, column;
        bool selectable, chart;
    } cases[] = {
        {0, 0, true, false}, {0, 5, true, true},  {0, 1, false, false}, {2, 0, false, false}, {3, 0, true, true},
        {3, 2, true, true},  {3, 3, false, true}, {3, 5, false, true},  {6, 8, true, true},   {6, 9, false, true},
    };
    // The two answers are independent: row 3, column 3 cannot be selected yet can be charted,
    // while row 0, column 0 is the reverse.
    for (const Case& c : cases) {
        EXPECT_EQ(table.IsSelectable(c.row, c.column), c.selectable) << c.row << "," << c.column;
        table.Select(c.row, c.column, false);
        EXPECT_EQ(table.IsCommandEnabled(OptionTable::kCommandChart), c.chart) << c.row << "," << c.column;
    }
}

TEST_F(OptionTableTest, MarkerFollowsTheUnderlyingPrice) {
    struct Case {
        ledra::Date date;
        int row;
        bool middle;
    } cases[] = {
        {ledra::Date(2008, 5, 15), 2, false}, // below the lowest strike: the title row's bottom
        {ledra::Date(2008, 5, 1), 4, true},   // on 13000
        {ledra::Date(2008, 5, 2), 4, false},  // between 13000 and 13500
    };
    for (const Case& c : cases) {
        GoTo(c.date);
        platform::ui::Rect r;
        table.GetCellRect(r, c.row, 5);
        // The halved height is rounded before it is subtracted: a cell from 40 to 61 gives 61 - 10
        // = 51, where (40 + 61) / 2 would give 50.
        const int y = c.middle ? r.bottom - (r.bottom - r.top) / 2 : r.bottom;
        const std::vector<platform::ui::Point> expected{{r.right, y}, {r.right + 3, y - 3}, {r.right + 3, y + 3}};
        EXPECT_EQ(table.MarkerPoints(), expected) << c.date;
    }
}

} // namespace
} // namespace chart
