/*
 * Checks how selection tables move, draw, copy and report their selection, with a fake host in
 * place of a window. The table classes here override the hooks with fixed answers and record the
 * calls; a test opens one on a host, sends it keys, clicks, updates or commands, and compares the
 * records with the host's beeps, repaints and clipboard. Settings the opening depends on, such as
 * the initial cell or the geometry, must be in place before open. Expected pixels rest on rows 14
 * high and column edges at 0, 57, 114 and 171. The last tests repeat the geometry for tables drawn
 * from edge to edge.
 */
#include "grid_test_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace grid_test {
namespace {

using testing_support::FakeViewHost;

class Cells : public Scripted<SelectionTable> {
public:
    // One selectable cell in each of the three rows, each in another column, so a step has to skip
    // cells and cross rows.
    std::set<Cell> selectable{{0, 0}, {1, 2}, {2, 1}};
    Cell initial{0, 0};
    std::vector<Cell> changes;
    std::vector<std::pair<Cell, unsigned>> activated;
    // Each cell the table asks about is kept, to show that the search stays within the rows and
    // columns.
    std::vector<Cell> asked;

    void GetInitialSelection(int& row, int& column) override { std::tie(row, column) = initial; }
    bool IsSelectable(int row, int column) override {
        asked.push_back({row, column});
        return selectable.count({row, column}) > 0;
    }
    void Activate(int row, int column, unsigned flags) override { activated.push_back({{row, column}, flags}); }
    void OnSelectionChanged(int row, int column) override { changes.push_back({row, column}); }
    Cell selection() const { return {GetSelectedRow(), GetSelectedColumn()}; }
};

class Rows : public Scripted<RowSelectionTable> {
public:
    int initial = 0;
    std::vector<int> changes;
    std::vector<int> activated;
    void GetInitialRow(int& row) override { row = initial; }
    // The gap at row 1 makes a step between rows 0 and 2 skip it.
    bool IsRowSelectable(int row) override { return row != 1; }
    void ActivateRow(int row, unsigned) override { activated.push_back(row); }
    void OnRowChanged(int row) override { changes.push_back(row); }
};

struct SelectionFixture : ::testing::Test {
    FakeViewHost host;
    Cells table;
    void SetUp() override {
        // A top-level host would be fitted to the table; here the client size must stay as given.
        host.top_level = false;
        host.client = {400, 2 * 14}; // two rows a page
    }
};

TEST_F(SelectionFixture, KeysMoveBetweenSelectableCells) {
    open(table, host);
    EXPECT_EQ(table.selection(), (Cell{0, 0}));
    // Opening sets the initial selection without reporting a change.
    EXPECT_TRUE(table.changes.empty());
    // Tab and Shift+Tab walk the cells in reading order, and Left and Right do the same across row
    // ends: Left from (2, 1) finds (2, 0) unselectable and goes on to (1, 2). Up and Down keep to
    // the column, so Up from (2, 1) finds nothing in column 1 and beeps.
    struct {
        KeyEvent key;
        Cell after;
        bool beep;
    } steps[] = {
        {{VkTab}, {1, 2}, false},      {{VkTab}, {2, 1}, false},   {{VkTab}, {2, 1}, true},
        {{VkUp}, {2, 1}, true},        {{VkLeft}, {1, 2}, false},  {{VkTab, true}, {0, 0}, false},
        {{VkTab, true}, {0, 0}, true}, {{VkRight}, {1, 2}, false}, {{VkDown}, {1, 2}, true},
    };
    std::vector<Cell> expectedChanges;
    for (const auto& s : steps) {
        host.beeps.clear();
        Cell before = table.selection();
        EXPECT_TRUE(table.OnKeyDown(s.key));
        EXPECT_EQ(table.selection(), s.after) << "key " << s.key.key;
        EXPECT_EQ(host.beeps, s.beep ? std::vector<unsigned>{48} : std::vector<unsigned>{});
        // A key that only beeps must not be reported as a change.
        if (s.after != before) expectedChanges.push_back(s.after);
    }
    EXPECT_EQ(table.changes, expectedChanges);
    // Nothing outside the table was asked.
    for (const Cell& c : table.asked) {
        EXPECT_GE(c.first, 0);
        EXPECT_LT(c.first, 3);
        EXPECT_GE(c.second, 0);
        EXPECT_LT(c.second, 3);
    }
}

TEST_F(SelectionFixture, CtrlKeysScrollAndEnterActivates) {
    open(table, host);
    EXPECT_EQ(table.GetFirstRow(), 0);
    EXPECT_TRUE(table.OnKeyDown({VkDown, false, true}));
    // Three rows with two on a page leave 1 as the furthest first row.
    EXPECT_EQ(table.GetFirstRow(), 1);
    EXPECT_EQ(table.selection(), (Cell{0, 0}));
    // Page keys scroll without Ctrl too; other keys are left to the window.
    EXPECT_TRUE(table.OnKeyDown({VkPageUp}));
    EXPECT_EQ(table.GetFirstRow(), 0);
    // False tells the caller that the table did not use the key.
    EXPECT_FALSE(table.OnKeyDown({'A'}));
    // The last field of the key event, 7 here, reaches Activate as its flags.
    EXPECT_TRUE(table.OnKeyDown({VkReturn, false, false, 7}));
    EXPECT_EQ(table.activated, (std::vector<std::pair<Cell, unsigned>>{{{0, 0}, 7}}));
}

TEST_F(SelectionFixture, ClicksSelectOrBeep) {
    open(table, host);
    // At y = 15 the point is in row 1, as rows are 14 high. x = 130 lies between the edges 114 and
    // 171, so in column 2, and x = 60 in column 1.
    struct {
        Point at;
        bool doubleClick;
        Cell selection;
        size_t activations;
        bool beep;
    } cases[] = {
        {{130, 15}, false, {1, 2}, 0, false},   // (1, 2) selectable
        {{200, 15}, false, {1, 2}, 0, true},    // right of the table: column -1
        {{10, 14 * 9}, false, {1, 2}, 0, true}, // below the rows
        {{60, 15}, true, {1, 2}, 0, true},      // (1, 1) not selectable: no activation
        {{130, 15}, true, {1, 2}, 1, false},    // (1, 2) activates
    };
    for (const auto& c : cases) {
        host.beeps.clear();
        if (c.doubleClick)
            table.OnLButtonDblClk(MkLButton, c.at);
        else
            table.OnLButtonDown(MkLButton, c.at);
        EXPECT_EQ(table.selection(), c.selection);
        EXPECT_EQ(table.activated.size(), c.activations);
        EXPECT_EQ(host.beeps.empty(), !c.beep) << c.at.x << "," << c.at.y;
    }
    // Both the first click and the last double click hit (1, 2), but only the first changed the
    // selection.
    EXPECT_EQ(table.changes, (std::vector<Cell>{{1, 2}}));
}

TEST_F(SelectionFixture, UpdatesKeepOrReturnToTheInitialCell) {
    open(table, host);
    table.OnKeyDown({VkTab});
    table.changes.clear();
    table.update(nullptr, 0);
    EXPECT_EQ(table.selection(), (Cell{1, 2}));
    table.update(nullptr, 1);
    EXPECT_EQ(table.selection(), (Cell{0, 0}));
    // Going back to the initial cell by an update is not reported either.
    EXPECT_TRUE(table.changes.empty());
}

TEST_F(SelectionFixture, TheFrameIsDrawnOnTheScreenOnly) {
    open(table, host);
    // Set directly, so the table does not scroll or repaint by itself; the list is then cleared to
    // hold just what Select adds.
    table.first_row_ = 1;
    host.invalidated.clear();
    table.Select(2, 1, false);
    // The old and the new frame are repainted (both in the current scroll position).
    ASSERT_GE(host.invalidated.size(), 2u);
    // Row 0 is one row above the view, so its frame runs from -14 to 0, with one pixel more on the
    // right and at the bottom for the lines it is drawn on. Row 2 gives 14 to 28 in the same way.
    EXPECT_EQ(host.invalidated[0], (Rect{0, -14, 58, 1}));
    EXPECT_EQ(host.invalidated[1], (Rect{57, 14, 115, 29}));
    RecordingCanvas screen;
    table.OnDraw(screen);
    auto frames = screen.of(RecordingCanvas::Op::Rectangle);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].color, screen.system_color(SystemColor::Highlight));
    // No brush, so the frame does not cover the cell's text.
    EXPECT_EQ(frames[0].brush, std::nullopt);

    RecordingCanvas printer;
    PrintInfo info;
    info.page_pixels = {4800, 6600};
    table.OnPreparePrinting(printer, info);
    table.OnPrint(printer, info);
    EXPECT_TRUE(printer.of(RecordingCanvas::Op::Rectangle).empty());
    // The texts show that the page was really printed, so the missing frame is not just an empty
    // page.
    EXPECT_FALSE(printer.texts().empty());
}

TEST_F(SelectionFixture, AnInitialCellOutsideTheTableIsNeverAskedFor) {
    table.initial = {-1, 1};
    table.rowCount = 30;
    open(table, host);
    // A table opening at its end would otherwise be scrolled to row -1.
    EXPECT_EQ(table.GetFirstRow(), 28);
    table.first_row_ = 0;
    table.update(nullptr, 1);
    EXPECT_EQ(table.GetFirstRow(), 0);
    RecordingCanvas canvas;
    table.OnDraw(canvas);
    EXPECT_TRUE(canvas.of(RecordingCanvas::Op::Rectangle).empty());
    host.beeps.clear();
    // With no valid cell selected, Enter beeps instead of activating row -1.
    table.OnKeyDown({VkReturn});
    EXPECT_TRUE(table.activated.empty());
    EXPECT_EQ(host.beeps, std::vector<unsigned>{48});
    table.CopySelectedRow();
    EXPECT_FALSE(host.clipboard);
    // Row -1 was never passed on to be written, so the copy stopped before asking for its text.
    EXPECT_FALSE(table.wrote(-1));
}

struct RowFixture : ::testing::Test {
    FakeViewHost host;
    Rows table;
    void SetUp() override {
        host.top_level = false;
        // Gives each cell its own letter: row 0 is a, b, c, row 1 d, e, f and row 2 g, h, i.
        table.text = [](int r, int c) { return std::string(1, static_cast<char>('a' + r * 3 + c)); };
    }
};

TEST_F(RowFixture, TabStepsTheColumnBeforeTheRow) {
    open(table, host);
    Rect frame;
    table.first_row_ = 1;
    RecordingCanvas canvas;
    table.Select(2, 0, false);
    table.OnDraw(canvas);
    ASSERT_EQ(canvas.of(RecordingCanvas::Op::Rectangle).size(), 1u);
    // The frame of a row spans all columns, from 0 to the last edge 171 plus one pixel.
    EXPECT_EQ(canvas.of(RecordingCanvas::Op::Rectangle)[0].rect, (Rect{0, 14, 172, 29}));
    table.first_row_ = 0;
    table.Select(0, 0, false);
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < 3; ++i) {
        table.OnKeyDown({VkTab});
        seen.push_back({table.GetSelectedRow(), table.GetSelectedColumn()});
    }
    // Row 1 is not selectable.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {2, 0}}));
    // Only the three Tabs are listed, with the row repeated when just the column moved. The Select
    // calls above, with false as last argument, reported nothing.
    EXPECT_EQ(table.changes, (std::vector<int>{0, 0, 2}));
    table.OnKeyDown({VkUp});
    EXPECT_EQ(table.GetSelectedRow(), 0);
    table.OnKeyDown({VkReturn});
    EXPECT_EQ(table.activated, std::vector<int>{0});
}

TEST_F(RowFixture, LeftAndRightScroll) {
    // Columns 1000 pixels wide leave something to scroll sideways.
    table.layoutRule = [](TableLayout& layout, Size, int) { layout.columnEdges = {0, 300, 800, 1000}; };
    open(table, host);
    table.OnKeyDown({VkRight});
    // In a row table the arrow scrolls by 40 pixels and leaves the column alone, unlike in a cell
    // table, where it moves the selection.
    EXPECT_EQ(table.GetHorizontalOffset(), 40);
    EXPECT_EQ(table.GetSelectedColumn(), 0);
    table.OnKeyDown({VkLeft});
    EXPECT_EQ(table.GetHorizontalOffset(), 0);
}

TEST_F(RowFixture, CopyTakesTheSelectedRow) {
    open(table, host);
    table.Select(1, 0, false);
    EXPECT_TRUE(table.OnCommand(TableWindow::kCommandCopy));
    EXPECT_EQ(host.clipboard, "d\te\tf");
    // The whole table through the other copy command.
    EXPECT_TRUE(table.OnCommand(TableWindow::kCommandCopyAll));
    // Here each row ends with a line break, while the single row above has none.
    EXPECT_EQ(host.clipboard, "a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n");
    // A row an update took away: beep, clipboard untouched.
    table.Select(2, 0, false);
    table.rowCount = 2;
    table.update(nullptr, 0);
    // The update keeps the selected row number although the table now has rows 0 and 1 only, so
    // the copy has to check it.
    EXPECT_EQ(table.GetSelectedRow(), 2);
    // Cleared so that the last check covers this copy alone, as row 2 was written by the earlier
    // one.
    table.written.clear();
    host.beeps.clear();
    table.OnCommand(TableWindow::kCommandCopy);
    EXPECT_EQ(host.beeps, std::vector<unsigned>{48});
    EXPECT_EQ(host.clipboard, "a\tb\tc\r\nd\te\tf\r\ng\th\ti\r\n");
    EXPECT_FALSE(table.wrote(2));
}

TEST_F(RowFixture, CopyWithNoRowSelectedLeavesTheClipboard) {
    table.initial = -1;
    open(table, host);
    table.OnCommand(TableWindow::kCommandCopy);
    EXPECT_FALSE(host.clipboard);
    EXPECT_EQ(host.beeps, std::vector<unsigned>{48});
}

} // namespace
} // namespace grid_test

namespace grid_test {
namespace {

// A program whose tables were drawn edge to edge: cells from the column's left edge, the frame in
// the gaps above and right of them, the frame fitted to the rows exactly, its own export filter.
TableGeometry EdgeToEdge() {
    TableGeometry geometry;
    geometry.cellsFromLeftEdge = true;
    geometry.frameAboveAndRight = true;
    geometry.fitExactHeight = true;
    geometry.exportFilter = "ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)|*.txt";
    return geometry;
}

struct EdgeCells : Cells {
    using Cells::GetSelectionRect;
    // Set in the constructor, so the geometry is there before open lays the table out.
    EdgeCells() { SetGeometry(EdgeToEdge()); }
};
struct EdgeRows : Rows {
    using Rows::GetSelectionRect;
    EdgeRows() { SetGeometry(EdgeToEdge()); }
};

TEST(TableGeometry, CellsAndFramesFromTheColumnEdges) {
    FakeViewHost host;
    host.top_level = false;
    EdgeCells cells;
    cells.rowCount = 5;
    open(cells, host);
    cells.first_row_ = 1;
    Rect cell, frame;
    cells.GetCellRect(cell, 2, 1);
    cells.GetSelectionRect(frame, 2, 1);
    // Column 1 lies between the edges 57 and 114. The cell starts on the edge itself and stops at
    // 113, one pixel left of where it is by default.
    EXPECT_EQ(cell, (Rect{57, 15, 113, 28}));
    // The frame ends at 28, the row's own edge, while the default frame of the same cell reaches
    // 29.
    EXPECT_EQ(frame, (Rect{57, 14, 115, 28}));

    FakeViewHost rowHost;
    rowHost.top_level = false;
    EdgeRows rows;
    rows.rowCount = 5;
    open(rows, rowHost);
    rows.first_row_ = 1;
    rows.GetSelectionRect(frame, 2, 0);
    EXPECT_EQ(frame, (Rect{0, 14, 172, 28}));
}

TEST(TableGeometry, TheFrameFitsTheRowsExactly) {
    // Five rows need 5 * 14 = 70 pixels, with nothing added for lines. Of 200 rows, 300 pixels
    // hold 21 whole ones, 21 * 14 = 294. The width is the last edge 171 plus one.
    struct {
        int rows;
        Size client;
    } cases[] = {{5, {172, 70}}, {200, {172, 294}}};
    for (auto c : cases) {
        FakeViewHost host;
        host.client = {400, 300};
        host.frame = {420, 350};
        EdgeCells table;
        table.rowCount = c.rows;
        open(table, host);
        EXPECT_EQ(host.client, c.client) << c.rows << " rows";
    }
}

TEST(TableGeometry, ExportAsksWithTheTablesFilter) {
    FakeViewHost host;
    EdgeCells table;
    open(table, host);
    table.OnFileExport();
    // The fake host records the request instead of opening a dialog, so the filter can be
    // compared.
    ASSERT_EQ(host.save_requests.size(), 1u);
    EXPECT_EQ(host.save_requests[0].filter, "ﾃｷｽﾄ ﾌｧｲﾙ (*.txt)|*.txt");
    EXPECT_EQ(host.save_requests[0].default_extension, "txt");
}

} // namespace
} // namespace grid_test
