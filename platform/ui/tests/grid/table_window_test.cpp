#include "grid_test_tables.h"

#include <platform/ui/save_name.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <unistd.h>

namespace grid_test {
namespace {

using testing_support::FakeViewHost;
using Table = Scripted<TableWindow>;

struct TableFixture : ::testing::Test {
    FakeViewHost host;
    Table table;
    void SetUp() override { host.top_level = false; }
};

TEST_F(TableFixture, DefaultLayoutFollowsTheExtentOfEightDigits) {
    host.client = {400, 300};
    open(table, host);
    const TableLayout& layout = table.GetTableLayout();
    EXPECT_EQ(layout.rowHeight, 14);
    EXPECT_EQ(layout.columnEdges, (std::vector<int>{0, 57, 114, 171}));
    EXPECT_EQ(layout.columnFormats, (std::vector<unsigned>(3, DtRight)));
    EXPECT_TRUE(layout.startAtEnd);
    EXPECT_EQ(host.bars[ScrollBar::Vertical].max, 2);
    EXPECT_EQ(host.bars[ScrollBar::Horizontal].max, 171);
}

TEST_F(TableFixture, HitTestsAndRectangles) {
    open(table, host);
    struct {
        int offset, x, column;
    } cases[] = {{0, 0, 0}, {0, 56, 0}, {0, 57, 1}, {0, 170, 2}, {0, 171, -1}, {10, 160, 2}, {10, 161, -1}};
    for (auto c : cases) {
        table.horizontal_offset_ = c.offset;
        EXPECT_EQ(table.ColumnAt(c.x), c.column) << "x " << c.x << " offset " << c.offset;
    }
    table.horizontal_offset_ = 0;
    table.first_row_ = 1;
    Rect cell, row;
    table.GetCellRect(cell, 2, 1);
    table.GetRowRect(row, 2);
    EXPECT_EQ(cell, (Rect{58, 15, 114, 28}));
    EXPECT_EQ(row, (Rect{0, 15, 170, 28}));
    // A click below the rows reports a row past the end; right of the table column -1.
    table.OnLButtonDown(MkLButton, {200, 14 * 5 + 3});
    ASSERT_EQ(table.clicks.size(), 1u);
    EXPECT_EQ(table.clicks[0].first, (Cell{6, -1}));
    table.OnLButtonDblClk(MkLButton | MkShift, {60, 0});
    EXPECT_EQ(table.doubleClicks[0], (std::pair<Cell, unsigned>{{1, 1}, MkLButton | MkShift}));
}

TEST_F(TableFixture, VerticalScrolling) {
    table.rowCount = 100;
    host.client = {400, 20 * 14};
    open(table, host);
    ASSERT_EQ(table.GetPageRows(), 20);
    struct {
        int from, code, to;
    } cases[] = {{75, SbPageDown, 80}, {80, SbLineDown, 80}, {79, SbLineDown, 80},      {5, SbPageUp, 0},
                 {0, SbLineUp, 0},     {3, SbLineUp, 2},     {10, SbThumbPosition, 42}, {10, SbThumbTrack, 10}};
    for (auto c : cases) {
        table.first_row_ = c.from;
        table.OnVScroll(c.code, 42);
        EXPECT_EQ(table.GetFirstRow(), c.to) << "from " << c.from << " code " << c.code;
        if (c.to != c.from) {
            EXPECT_EQ(host.bars[ScrollBar::Vertical].pos, c.to);
        }
    }
    table.first_row_ = 0;
    table.EnsureVisible(50, 0);
    EXPECT_EQ(table.GetFirstRow(), 31);
    table.EnsureVisible(10, 0);
    EXPECT_EQ(table.GetFirstRow(), 10);
    // Cells outside the table are ignored.
    table.EnsureVisible(-1, 0);
    table.EnsureVisible(5, 3);
    EXPECT_EQ(table.GetFirstRow(), 10);
    table.first_row_ = 95;
    table.OnSize(400, 145);
    EXPECT_EQ(table.GetPageRows(), 10);
    EXPECT_EQ(table.GetFirstRow(), 90);
    EXPECT_EQ(host.bars[ScrollBar::Vertical].page, 10);
    // The wheel: one row a message whatever the delta.
    table.OnMouseWheel(-360);
    EXPECT_EQ(table.GetFirstRow(), 90);
    table.OnMouseWheel(120);
    EXPECT_EQ(table.GetFirstRow(), 89);
    table.OnKeyDown({VkPageUp});
    EXPECT_EQ(table.GetFirstRow(), 79);
}

TEST_F(TableFixture, AddRowsGrowsTheRowsAndTheRange) {
    table.rowCount = 10;
    open(table, host);
    EXPECT_EQ(table.AddRows(1), 11);
    EXPECT_EQ(table.GetRowCount(), 11);
    EXPECT_EQ(host.bars[ScrollBar::Vertical].min, 0);
    EXPECT_EQ(host.bars[ScrollBar::Vertical].max, 11);
}

TEST_F(TableFixture, HorizontalScrolling) {
    table.layoutRule = [](TableLayout& layout, Size, int) { layout.columnEdges = {0, 500, 800, 1000}; };
    host.client = {400, 300};
    open(table, host);
    ASSERT_EQ(table.GetPageWidth(), 400);
    EXPECT_EQ(host.bars[ScrollBar::Horizontal].max, 1000);
    table.OnHScroll(SbLineRight, 0);
    EXPECT_EQ(table.GetHorizontalOffset(), 40);
    table.OnHScroll(SbPageRight, 0);
    table.OnHScroll(SbPageRight, 0);
    EXPECT_EQ(table.GetHorizontalOffset(), 601);
    EXPECT_EQ(host.scrolled.back(), (Point{440 - 601, 0}));
    table.OnKeyDown({VkLeft});
    EXPECT_EQ(table.GetHorizontalOffset(), 561);
    table.OnHScroll(SbPageLeft, 0);
    table.OnHScroll(SbPageLeft, 0);
    EXPECT_EQ(table.GetHorizontalOffset(), 0);
    table.EnsureVisible(0, 2);
    EXPECT_EQ(table.GetHorizontalOffset(), 601);
    table.EnsureVisible(0, 0);
    EXPECT_EQ(table.GetHorizontalOffset(), 0);
    // A narrower client pulls the offset back.
    table.horizontal_offset_ = 601;
    table.OnSize(800, 300);
    EXPECT_EQ(table.GetHorizontalOffset(), 201);
}

TEST(TableFrameFit, FitsATopLevelFrameAndStartsAtTheEnd) {
    struct {
        int rows;
        bool top;
        Size resized;
        int firstRow;
    } cases[] = {{5, true, {192, 122}, 0}, {200, true, {192, 345}, 200 - 295 / 14}, {200, false, {420, 350}, 179}};
    for (auto c : cases) {
        FakeViewHost host;
        host.top_level = c.top;
        host.client = {400, 300};
        host.frame = {420, 350};
        Table table;
        table.rowCount = c.rows;
        if (!c.top) host.client = {400, 295};
        open(table, host);
        EXPECT_EQ(host.frame, c.resized) << c.rows << " rows, top " << c.top;
        EXPECT_EQ(host.frame_resizes.size(), c.top ? 1u : 0u);
        EXPECT_EQ(table.GetFirstRow(), c.firstRow) << c.rows;
        if (c.rows == 200) {
            EXPECT_EQ(host.bars[ScrollBar::Vertical].pos, c.firstRow);
        }
    }
}

TEST(TableFrameFit, ATabOpenedAtNoSizeIsClampedByItsFirstSize) {
    FakeViewHost host;
    host.top_level = false;
    host.client = {0, 0};
    Table table;
    table.rowCount = 200;
    open(table, host);
    EXPECT_EQ(table.GetPageRows(), 0);
    EXPECT_EQ(table.GetFirstRow(), 200);
    table.OnSize(400, 145);
    EXPECT_EQ(table.GetFirstRow(), 190);
    // Nothing outside the table was asked for while it lay past the rows.
    RecordingCanvas canvas;
    table.OnDraw(canvas);
    for (const Cell& c : table.written)
        EXPECT_LT(c.first, 200);
}

TEST_F(TableFixture, PaintingDrawsCellTextsInTheirColours) {
    table.rowCount = 2;
    table.text = [](int r, int c) { return r == 0 && c == 0 ? std::string() : std::to_string(r) + std::to_string(c); };
    const Colorref red = rgb(255, 0, 0);
    table.colors[{0, 0}] = red; // empty: nothing drawn
    table.colors[{0, 1}] = red;
    open(table, host);
    RecordingCanvas canvas;
    canvas.paint_area = Rect{0, 0, 110, 100}; // the third column is not being painted
    table.written.clear();
    table.OnDraw(canvas);
    auto texts = canvas.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "01");
    EXPECT_EQ(texts[0].color, red);
    EXPECT_EQ(texts[0].rect, (Rect{58, 1, 114, 14}));
    EXPECT_EQ(texts[0].format, DtRight);
    EXPECT_EQ(texts[1].text, "10");
    EXPECT_EQ(texts[1].color, canvas.system_color(SystemColor::WindowText));
    EXPECT_EQ(texts[2].text, "11");
    EXPECT_EQ(table.written.size(), 4u);
}

TEST_F(TableFixture, TheFontIsTakenUpAtTheNextUpdate) {
    host.measure = [](std::string_view text, const Font* font) {
        int h = font ? -font->height : 13;
        return Size{static_cast<int>(text.size()) * h / 2, h};
    };
    open(table, host);
    EXPECT_EQ(table.GetTableLayout().rowHeight, 14);
    EXPECT_EQ(table.GetFont(), nullptr);
    Font big{"ＭＳ Ｐゴシック", -20};
    host.font = &big; // the owner of the window chose a font
    EXPECT_EQ(table.GetFont(), &big);
    EXPECT_EQ(table.GetTableLayout().rowHeight, 14);
    table.update(nullptr, 0);
    EXPECT_EQ(table.GetTableLayout().rowHeight, 21);
    EXPECT_EQ(table.GetTableLayout().columnEdges[1], 81);
    RecordingCanvas canvas;
    table.OnDraw(canvas);
    ASSERT_FALSE(canvas.of(RecordingCanvas::Op::Font).empty());
    EXPECT_EQ(canvas.of(RecordingCanvas::Op::Font)[0].text, big.face);
}

TEST_F(TableFixture, WritesTheExportRangeAsTabSeparatedLines) {
    table.rowCount = 2;
    table.text = [](int r, int c) { return std::string(1, static_cast<char>('a' + r * 3 + c)); };
    open(table, host);
    struct {
        std::optional<std::array<int, 4>> range;
        bool crlf;
        std::string expected;
    } cases[] = {{{}, true, "a\tb\tc\r\nd\te\tf\r\n"},
                 {std::array<int, 4>{0, 1, 1, 3}, true, "b\tc\r\n"},
                 {{}, false, "a\tb\tc\nd\te\tf\n"},
                 // A range reaching outside the table is held to it.
                 {std::array<int, 4>{-1, 9, 2, 7}, true, "c\r\nf\r\n"}};
    for (const auto& c : cases) {
        table.exportRange = c.range;
        std::ostringstream out;
        table.WriteTable(out, c.crlf);
        EXPECT_EQ(out.str(), c.expected);
    }
    EXPECT_EQ(host.wait_depth, 0);
    EXPECT_GT(host.wait_count, 0);
    table.exportRange.reset();
    table.OnCommand(TableWindow::kCommandCopy);
    EXPECT_EQ(host.clipboard, "a\tb\tc\r\nd\te\tf\r\n");
    host.clipboard.reset();
    table.OnCommand(TableWindow::kCommandCopyAll);
    EXPECT_EQ(host.clipboard, "a\tb\tc\r\nd\te\tf\r\n");
}

TEST_F(TableFixture, ExportWritesCodePage932BytesToTheChosenFile) {
    table.rowCount = 1;
    table.columnCount = 2;
    table.text = [](int, int c) { return c == 0 ? std::string("終値") : std::string("1"); };
    open(table, host);
    char dir[] = "/tmp/grid-export-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    std::string path = std::string(dir) + "/out.txt";
    host.save_answer = path;
    EXPECT_TRUE(table.OnCommand(TableWindow::kCommandExport));
    ASSERT_EQ(host.save_requests.size(), 1u);
    EXPECT_EQ(host.save_requests[0].default_extension, "txt");
    EXPECT_EQ(host.save_requests[0].filter, "テキストファイル (*.txt)|*.txt");
    EXPECT_TRUE(host.save_requests[0].overwrite_prompt);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "\x8F\x49\x92\x6C\t1\r\n");
    EXPECT_TRUE(host.boxes.empty());
    std::remove(path.c_str());
    ::rmdir(dir);
}

TEST_F(TableFixture, FailedWritesAreReported) {
    open(table, host);
    for (std::string path : {"/nonexistent-folder/out.txt", "/dev/full"}) {
        host.boxes.clear();
        host.save_answer = path;
        table.OnFileExport();
        ASSERT_EQ(host.boxes.size(), 1u) << path;
        EXPECT_EQ(host.boxes[0].text, "指定されたテキストファイルに書き込めません。");
        EXPECT_EQ(host.boxes[0].caption, "テキストファイルへ出力");
        EXPECT_EQ(host.boxes[0].icon, platform::MbIcon::Warning);
    }
    // Cancelled: nothing written, nothing said.
    host.boxes.clear();
    host.save_answer.reset();
    table.OnFileExport();
    EXPECT_TRUE(host.boxes.empty());
    host.clipboard_fails = true;
    table.OnEditCopy();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "クリップボードに書き込めませんでした。");
}

TEST(SaveName, ANameWithoutExtensionGetsTheDefaultAndIsAskedAboutAgain) {
    char dir[] = "/tmp/grid-name-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    std::string base = dir;
    std::ofstream(base + "/there.txt") << "x";
    int asked = 0;
    auto confirm = [&](bool answer) {
        return [&asked, answer](const std::string&) {
            ++asked;
            return answer;
        };
    };
    EXPECT_EQ(complete_save_name(base + "/out", "txt", true, confirm(true)), base + "/out.txt");
    EXPECT_EQ(complete_save_name(base + "/out.csv", "txt", true, confirm(true)), base + "/out.csv");
    EXPECT_EQ(complete_save_name(base + "/.hidden", "txt", true, confirm(true)), base + "/.hidden.txt");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(complete_save_name(base + "/there", "txt", true, confirm(false)), std::nullopt);
    EXPECT_EQ(complete_save_name(base + "/there", "txt", true, confirm(true)), base + "/there.txt");
    EXPECT_EQ(asked, 2);
    std::remove((base + "/there.txt").c_str());
    ::rmdir(dir);
}

// Screen row height 14 from a 13-pixel text; the printer's text is 39 high.
struct PrintFixture : TableFixture {
    RecordingCanvas printer;
    PrintInfo info;
    std::vector<int> headerPages;
    PageHeaderPrinter previousHeader;

    void SetUp() override {
        TableFixture::SetUp();
        printer.measure = [](std::string_view text, const Font*) {
            return Size{static_cast<int>(text.size()) * 20, 39};
        };
        info.page_pixels = {4800, 6600};
        previousHeader = set_page_header_printer([this](Canvas& canvas, const PrintInfo& i) {
            headerPages.push_back(i.current_page);
            canvas.draw_text({0, 0, 100, 39}, "header", DtRight);
        });
    }
    void TearDown() override { set_page_header_printer(previousHeader); }

    // Prints one page and gives the rows drawn on it.
    std::vector<int> print_page(int page) {
        printer.calls.clear();
        info.current_page = page;
        table.OnBeginPrinting(printer, info);
        table.OnPrint(printer, info);
        table.OnEndPrinting(info);
        std::vector<int> rows;
        for (const auto& t : printer.texts())
            if (t.text != "header" && t.text.ends_with(",0")) rows.push_back(std::stoi(t.text));
        return rows;
    }
};

TEST_F(PrintFixture, PrintLayoutIsTheScreenLayoutScaledToThePrinterText) {
    table.rowCount = 300;
    open(table, host);
    table.first_row_ = 7;
    table.horizontal_offset_ = 3;
    ASSERT_TRUE(table.OnPreparePrinting(printer, info));
    EXPECT_EQ(info.max_page, 2);
    std::vector<int> rows = print_page(1);
    auto texts = printer.texts();
    // Header first, at the page's origin, then the table moved by (HORZRES / 16, 2 x text height).
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "header");
    auto origins = printer.of(RecordingCanvas::Op::Origin);
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_EQ(origins[0].points[0], (Point{300, 78}));
    EXPECT_EQ(texts[1].rect, (Rect{1, 1, 171, 42}));
    EXPECT_EQ(texts[2].rect, (Rect{172, 1, 342, 42}));
    EXPECT_EQ(texts[3].rect, (Rect{343, 1, 513, 42}));
    // page_rows_ 153, and one row more on each page.
    ASSERT_EQ(rows.size(), 154u);
    EXPECT_EQ(rows.front(), 0);
    EXPECT_EQ(rows.back(), 153);
    rows = print_page(2);
    EXPECT_EQ(rows.front(), 153);
    EXPECT_EQ(rows.back(), 299);
    EXPECT_EQ(headerPages, (std::vector<int>{1, 2}));
    // The screen layout is back after every page.
    EXPECT_EQ(table.GetTableLayout().rowHeight, 14);
    EXPECT_EQ(table.GetTableLayout().columnEdges, (std::vector<int>{0, 57, 114, 171}));
    EXPECT_EQ(table.GetFirstRow(), 7);
    EXPECT_EQ(table.GetHorizontalOffset(), 3);
    EXPECT_EQ(table.GetPageRows(), 300 / 14);
    EXPECT_FALSE(table.printing());
}

TEST_F(PrintFixture, PageCounts) {
    struct {
        int rows;
        int vertres;
        std::optional<std::array<int, 4>> range;
        int pages;
    } cases[] = {{300, 6600, {}, 2},
                 {306, 6600, {}, 3},
                 {10, 4 * 39 + 10 * 42, {}, 2}, // ten rows a page: the second holds the header only
                 {0, 6600, {}, 1},
                 {150, 100, {}, 151}}; // a page under five text lines still prints a row
    for (const auto& c : cases) {
        Table t;
        t.rowCount = c.rows;
        t.exportRange = c.range;
        FakeViewHost h;
        h.top_level = false;
        open(t, h);
        PrintInfo i;
        i.page_pixels = {4800, c.vertres};
        ASSERT_TRUE(t.OnPreparePrinting(printer, i));
        EXPECT_EQ(i.max_page, c.pages) << c.rows << " rows, " << c.vertres;
    }
}

TEST_F(PrintFixture, PrintsTheExportRowsOnly) {
    table.rowCount = 300;
    table.exportRange = std::array<int, 4>{100, 121, 0, 3};
    open(table, host);
    ASSERT_TRUE(table.OnPreparePrinting(printer, info));
    EXPECT_EQ(info.max_page, 1);
    std::vector<int> rows = print_page(1);
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows.front(), 100);
    EXPECT_EQ(rows.back(), 120);
}

// A value wider than its scaled column widens the column on paper; the columns right of it move
// over, and no text is given a box narrower than itself.
TEST_F(PrintFixture, ColumnsWidenToTheirPrintedValues) {
    table.rowCount = 20;
    table.text = [](int r, int c) { return c == 1 && r == 5 ? std::string("2005/12/30 SQ") : std::to_string(r); };
    open(table, host);
    ASSERT_TRUE(table.OnPreparePrinting(printer, info));
    print_page(1);
    std::vector<Rect> boxes;
    for (const auto& t : printer.texts()) {
        if (t.text == "header") continue;
        EXPECT_GE(t.rect.width(), printer.measure(t.text, nullptr).cx) << t.text;
        if (t.text == "2005/12/30 SQ") {
            EXPECT_EQ(t.rect, (Rect{172, 5 * 42 + 1, 172 + 13 * 20 + 10, 6 * 42}));
        }
    }
    // The third column starts after the widened second one.
    const auto texts = printer.texts();
    EXPECT_EQ(texts[3].rect.left, 172 + 13 * 20 + 10 + 1);
}

// A table wider than the page prints its columns on pages across: every column whole on one
// page of each band of rows, the pages of one band of rows next to each other.
TEST_F(PrintFixture, WideTablesPrintOnPagesAcross) {
    table.rowCount = 300;
    table.columnCount = 40;
    open(table, host);
    ASSERT_TRUE(table.OnPreparePrinting(printer, info));
    // 171 dots a column, 4500 beside the margin: 26 columns, then 14.
    EXPECT_EQ(info.max_page, 4);
    std::map<int, std::vector<int>> columnsOfPage;
    for (int page = 1; page <= 4; ++page) {
        printer.calls.clear();
        info.current_page = page;
        table.OnBeginPrinting(printer, info);
        table.OnPrint(printer, info);
        table.OnEndPrinting(info);
        for (const auto& t : printer.texts()) {
            if (t.text == "header") continue;
            EXPECT_GE(t.rect.left, 0);
            EXPECT_LE(t.rect.right, 4500);
            const int column = std::stoi(t.text.substr(t.text.find(',') + 1));
            // The first row of the page: 0 on the first band of rows, 153 on the second.
            if (t.text.starts_with(page <= 2 ? "0," : "153,")) columnsOfPage[page].push_back(column);
        }
    }
    ASSERT_EQ(columnsOfPage[1].size(), 26u);
    EXPECT_EQ(columnsOfPage[1].front(), 0);
    EXPECT_EQ(columnsOfPage[2].front(), 26);
    EXPECT_EQ(columnsOfPage[2].back(), 39);
    EXPECT_EQ(columnsOfPage[3].front(), 0);
    EXPECT_EQ(columnsOfPage[4].front(), 26);
}

// A value wider than the whole page cannot go on a page across of its own: the whole table
// prints in a smaller font, every value whole, the header's band kept at its full height.
TEST_F(PrintFixture, AColumnWiderThanThePageShrinksTheTablesFont) {
    // Text scales with the font's size; 13 is the screen's, printed 39 dots high.
    printer.measure = [](std::string_view text, const Font* font) {
        const int size = font && font->height ? std::abs(font->height) : 13;
        return Size{static_cast<int>(text.size()) * size * 20 / 13, size * 3};
    };
    struct {
        const char* what;
        std::optional<Font> shared;
        std::size_t memoBytes;
        bool shrinks;
    } cases[] = {{"a memo just inside the page", Font{"ＭＳ ゴシック", -13}, 200, false},
                 {"a memo wider than the page", Font{"ＭＳ ゴシック", -13}, 300, true},
                 {"a memo three pages wide", Font{"ＭＳ ゴシック", -13}, 700, true},
                 {"a memo wider than the page, the default font", std::nullopt, 300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string memo(c.memoBytes, 'M');
        Table t;
        t.rowCount = 20;
        t.text = [&memo](int r, int col) {
            return col == 1 && r == 5 ? memo : std::to_string(r) + "," + std::to_string(col);
        };
        FakeViewHost h;
        h.top_level = false;
        h.font = c.shared ? &*c.shared : nullptr;
        open(t, h);
        PrintInfo i;
        i.page_pixels = {4800, 6600};
        ASSERT_TRUE(t.OnPreparePrinting(printer, i));
        // Still one page: the long column is not sent to pages across.
        EXPECT_EQ(i.max_page, 1);
        printer.calls.clear();
        t.OnBeginPrinting(printer, i);
        t.OnPrint(printer, i);
        t.OnEndPrinting(i);
        const auto origins = printer.of(RecordingCanvas::Op::Origin);
        ASSERT_EQ(origins.size(), 1u);
        // The table starts below the header's band of the full size (2 x 39 dots).
        EXPECT_EQ(origins[0].points[0], (Point{300, 78}));
        bool memoPrinted = false;
        int printedSize = 0;
        for (const auto& f : printer.of(RecordingCanvas::Op::Font))
            printedSize = f.width;
        for (const auto& text : printer.texts()) {
            if (text.text == "header") continue;
            EXPECT_GE(text.rect.width(), text.extent.cx) << text.text;
            EXPECT_LE(text.rect.right + 300, 4800) << text.text;
            memoPrinted = memoPrinted || text.text == memo;
        }
        EXPECT_TRUE(memoPrinted);
        if (c.shrinks) {
            EXPECT_GT(printedSize, -13) << "the table prints smaller";
            EXPECT_NE(printedSize, 0);
        } else {
            EXPECT_EQ(printedSize, c.shared ? c.shared->height : 0);
        }
        // The screen's font is the screen's again.
        EXPECT_EQ(t.GetFont(), c.shared ? &*c.shared : nullptr);
    }
}

// A column that wraps keeps its width and the table its font: a long value goes on below in its
// cell, its row as high as its lines, the next row below the last line; the rows fill the pages
// down, each row whole on one page and none left out.
TEST_F(PrintFixture, AWrappingColumnGrowsItsRowsInsteadOfShrinkingTheTable) {
    struct {
        const char* what;
        std::set<int> longRows;
        int pages;
    } cases[] = {{"one long value", {5}, 1}, {"long values on every other row", {1, 3, 5, 7, 9}, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string memo(700, 'M');
        Table t;
        t.rowCount = 10;
        t.wrappedColumn = 1;
        t.text = [&](int r, int col) {
            return col == 1 && c.longRows.count(r) ? memo : std::to_string(r) + "," + std::to_string(col);
        };
        FakeViewHost h;
        h.top_level = false;
        open(t, h);
        PrintInfo i;
        i.page_pixels = {4800, 6600};
        ASSERT_TRUE(t.OnPreparePrinting(printer, i));
        EXPECT_EQ(i.max_page, c.pages);
        std::vector<int> rows;
        for (int page = 1; page <= i.max_page; ++page) {
            printer.calls.clear();
            i.current_page = page;
            t.OnBeginPrinting(printer, i);
            t.OnPrint(printer, i);
            t.OnEndPrinting(i);
            // No smaller font: the one font set is the table's.
            for (const auto& f : printer.of(RecordingCanvas::Op::Font))
                EXPECT_EQ(f.width, 0);
            std::string joined;
            int rowTop = -1, lastBottom = 0, memoTop = -1;
            for (const auto& text : printer.texts()) {
                if (text.text == "header") continue;
                EXPECT_GE(text.rect.width(), text.extent.cx) << text.text;
                EXPECT_LE(text.rect.bottom, 6600 - 4 * 39) << text.text;
                if (text.text.ends_with(",0")) {
                    const int row = std::stoi(text.text);
                    rows.push_back(row);
                    // A row starts below the last line of the row above.
                    EXPECT_GE(text.rect.top, lastBottom) << text.text;
                    rowTop = text.rect.top;
                    memoTop = -1;
                } else if (text.text.find(',') == std::string::npos) {
                    // A memo's first line beside its row's first value, the others below it.
                    if (memoTop < 0) {
                        EXPECT_EQ(text.rect.top, rowTop);
                    }
                    EXPECT_GT(text.rect.top, memoTop);
                    memoTop = text.rect.top;
                    joined += text.text;
                    if (joined.size() == memo.size()) {
                        EXPECT_EQ(joined, memo);
                        joined.clear();
                    }
                }
                lastBottom = std::max(lastBottom, text.rect.bottom);
            }
            EXPECT_TRUE(joined.empty()) << "a memo cut at a page's end";
        }
        EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

// A wrapping column that would spill onto the page across narrows to the room its page has left,
// so that a long value stays on the page of its row's other values; with less room than a few
// characters it goes on the page across, where the columns that name a row are printed again
// beside it when the table has such columns.
TEST_F(PrintFixture, ALongValueStaysBesideWhatNamesItsRow) {
    struct {
        const char* what;
        int plainEdge; // the screen's right edge of the three plain columns
        int repeated;
        int pages;
        int memoPage;
        bool besideRow; // the memo's page holds its row's first value
    } cases[] = {{"room left for the memo", 171, 0, 1, 1, true},
                 {"too little room left", 1460, 0, 2, 2, false},
                 {"too little room left, the first column repeated", 1460, 1, 2, 2, true},
                 {"room left, the first column repeated", 171, 1, 1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string memo(700, 'M');
        Table t;
        t.rowCount = 10;
        t.columnCount = 4;
        t.wrappedColumn = 3;
        t.repeatedColumns = c.repeated;
        // Plain columns of equal width, the memo's column nearly as wide as the page.
        t.layoutRule = [&](TableLayout& layout, Size, int) {
            layout.columnEdges = {0, c.plainEdge / 3, 2 * c.plainEdge / 3, c.plainEdge, c.plainEdge + 1400};
        };
        t.text = [&](int r, int col) {
            return col == 3 && r == 5 ? memo : std::to_string(r) + "," + std::to_string(col);
        };
        FakeViewHost h;
        h.top_level = false;
        open(t, h);
        PrintInfo i;
        i.page_pixels = {4800, 6600};
        ASSERT_TRUE(t.OnPreparePrinting(printer, i));
        EXPECT_EQ(i.max_page, c.pages);
        for (int page = 1; page <= i.max_page; ++page) {
            printer.calls.clear();
            i.current_page = page;
            t.OnBeginPrinting(printer, i);
            t.OnPrint(printer, i);
            t.OnEndPrinting(i);
            for (const auto& f : printer.of(RecordingCanvas::Op::Font))
                EXPECT_EQ(f.width, 0);
            std::string joined;
            std::optional<Rect> row;
            int lastTop = -1;
            for (const auto& text : printer.texts()) {
                if (text.text == "header") continue;
                EXPECT_GE(text.rect.width(), text.extent.cx) << text.text;
                EXPECT_LE(text.rect.right + 300, 4800) << text.text;
                if (text.text == "5,0") row = text.rect;
                if (text.text.find(',') != std::string::npos) continue;
                // The memo's first line beside its row's first value, the others below it.
                if (joined.empty()) {
                    EXPECT_EQ(row.has_value(), c.besideRow);
                    if (row) {
                        EXPECT_EQ(text.rect.top, row->top);
                        EXPECT_GE(text.rect.left, row->right);
                    }
                }
                EXPECT_GT(text.rect.top, lastTop);
                lastTop = text.rect.top;
                joined += text.text;
            }
            EXPECT_EQ(joined, page == c.memoPage ? memo : "") << page;
        }
    }
}

TEST_F(PrintFixture, ARowHeightOfOneDoesNotDivideByZero) {
    table.rowCount = 50;
    table.layoutRule = [](TableLayout& layout, Size, int) { layout.rowHeight = 1; };
    open(table, host);
    ASSERT_TRUE(table.OnPreparePrinting(printer, info));
    EXPECT_GE(info.max_page, 1);
    EXPECT_FALSE(print_page(1).empty());
}

} // namespace
} // namespace grid_test
