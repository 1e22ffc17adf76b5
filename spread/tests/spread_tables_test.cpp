// The spread program's tables over the test market, headless: what each shows, how the
// selection drives its document, the day steps and their enabling, the given-day loop and the
// windows the commands ask for.
#include "market.h"

#include "views/page_decoration.h"
#include "views/positioning_view.h"
#include "views/spread_tables.h"

#include <platform/ui/recording_canvas.h>
#include <testing/fake_view_host.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace corspr;
using ledra::Date;
using ledra::StockCode;
using testing_support::FakeViewHost;

namespace {

// The program as the tables reach it: records the windows asked for and answers the day dialog.
struct FakeWindows : SpreadWindows {
    // Each window asked for, in order, with the resource and the selection handed to it.
    std::vector<std::pair<int, PendingSelection>> opened;
    std::vector<std::string> dayTexts;
    // Answers the day dialog gives, taken from the front, one per question. An empty list acts as
    // a cancelled dialog, which also ends a loop that keeps asking.
    std::vector<std::optional<Date>> dayAnswers;
    std::vector<std::string> refusals;
    std::vector<int> documentCommands;

    bool Open(int resource, const PendingSelection& pending) override {
        opened.push_back({resource, pending});
        return true;
    }
    std::optional<Date> AskDay(const std::string&, const std::string& dateText) override {
        dayTexts.push_back(dateText);
        if (dayAnswers.empty()) return std::nullopt;
        std::optional<Date> answer = dayAnswers.front();
        dayAnswers.erase(dayAnswers.begin());
        return answer;
    }
    void Refuse(const std::string& text) override { refusals.push_back(text); }
    void RunDocumentCommand(int command) override { documentCommands.push_back(command); }
};

// The document's updates as its views receive them.
struct RecordingViews : DocumentViews {
    // Sender and hint of each update in order. A null sender means that no view is left out.
    std::vector<std::pair<const void*, long>> updates;
    void UpdateAllViews(const void* sender, long hint) override { updates.push_back({sender, hint}); }
};

// The export as text, its lines ended by CR LF, which is what first_line cuts at and the line
// count below looks for.
std::string export_text(platform::ui::TableWindow& table) {
    std::ostringstream out;
    table.WriteTable(out, true);
    return out.str();
}

std::string first_line(const std::string& text) {
    // Without a line end, find gives npos and the whole text comes back.
    return text.substr(0, text.find("\r\n"));
}

std::string date_text(Date date) {
    std::ostringstream out;
    out << date;
    return out.str();
}

// The host, the windows and the views belong to the fixture, so they outlive the documents and
// tables that each test makes and that refer to them.
struct Tables : ::testing::Test {
    FakeViewHost host;
    FakeWindows windows;
    RecordingViews views;

    void SetUp() override { host.top_level = false; }

    // The contract of a code delivering in a month.
    static std::unique_ptr<SingleFuturesDoc> contract(const char* code, Date delivery) {
        auto doc = std::make_unique<SingleFuturesDoc>();
        PendingSelection pending;
        pending.code1 = StockCode(code);
        pending.date1 = delivery;
        // EXPECT is used because ASSERT returns without a value and can't stand in a function that
        // returns the document.
        EXPECT_TRUE(doc->OnNewDocument(pending));
        return doc;
    }

    std::unique_ptr<MultiFuturesDoc> all_months(Date date) {
        auto doc = std::make_unique<MultiFuturesDoc>();
        PendingSelection pending;
        pending.code1 = StockCode("512");
        pending.date1 = date;
        EXPECT_TRUE(doc->OnNewDocument(pending));
        // The views are connected after opening, so nothing sent during OnNewDocument is recorded.
        doc->SetViews(&views);
        return doc;
    }
};

TEST_F(Tables, FourPricesExportOneLinePerDayOldestFirst) {
    auto doc = contract("512", market::delivery(2025, 7));
    ASSERT_TRUE(doc->stock);
    FourPricesTable table(*doc);
    table.attach(&host);
    table.initial_update();
    const std::string text = export_text(table);
    EXPECT_EQ(first_line(text), "25/01/06\t1060\t1062\t1058\t1060\t106");
    // A day without prices still gets its line, with a star in each of the five columns.
    EXPECT_NE(text.find("25/03/04\t*\t*\t*\t*\t*\r\n"), std::string::npos);
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    // One line end per day from begin up to, but not including, end; a header line would make the
    // count one too high.
    EXPECT_EQ(static_cast<int>(lines), doc->stock->end() - doc->stock->begin());
    // The newest rows show first.
    EXPECT_EQ(table.GetFirstRow(), table.GetRowCount() - table.GetPageRows());
}

TEST_F(Tables, FourPricesDrawTheCellsOfTheLastRows) {
    auto doc = contract("514", market::delivery(2025, 12));
    ASSERT_TRUE(doc->stock);
    FourPricesTable table(*doc);
    table.attach(&host);
    table.initial_update();
    platform::ui::RecordingCanvas canvas;
    table.OnDraw(canvas);
    // The delivery day, last row, sits on the page's last whole row, right-aligned in its cell.
    const int row = table.GetRowCount() - 1;
    platform::ui::Rect cell;
    // The cell's rectangle comes from the table itself, so the text must have been drawn in
    // exactly that cell and not just somewhere on the page.
    table.GetCellRect(cell, row, 0);
    bool found = false;
    for (const auto& call : canvas.texts())
        if (call.text == "25/12/10" && call.rect == cell) found = true;
    EXPECT_TRUE(found);
}

TEST_F(Tables, AllMonthsExportStartsWithTheMonths) {
    auto doc = all_months(Date(2025, 6, 16));
    MonthlySpreadTable table(*doc, windows);
    table.attach(&host);
    table.initial_update();
    // The first field is empty because it stands above the date column; the delivery months follow
    // in ascending order.
    EXPECT_EQ(first_line(export_text(table)), "\t25/07\t25/08\t25/09\t25/10\t25/11\t25/12\t26/01\t26/02");
}

TEST_F(Tables, AllMonthsSelectionDrivesTheDocument) {
    auto doc = all_months(Date(2025, 6, 16));
    MonthlySpreadTable table(*doc, windows);
    table.attach(&host);
    table.initial_update();
    const int row = table.GetSelectedRow(), column = table.GetSelectedColumn();
    // Row 0 is the header and column 0 the dates, so a selection inside the data has both indexes
    // above zero.
    ASSERT_GT(row, 0);
    ASSERT_GT(column, 0);
    // The header and the date column beep and keep the selection.
    // Page up to the top: row 0 is the header.
    while (table.GetFirstRow() > 0)
        table.OnVScroll(platform::ui::SbPageUp, 0);
    // The first point is in the header row and the second in the date column, which is why the
    // table had to be scrolled to its top.
    for (platform::ui::Point at : {platform::ui::Point{60, 2}, platform::ui::Point{3, 30}}) {
        host.beeps.clear();
        table.OnLButtonDown(platform::ui::MkLButton, at);
        EXPECT_EQ(host.beeps.size(), 1u);
        EXPECT_EQ(table.GetSelectedRow(), row);
    }
    // Each arrow step sets the current contract and day, the table itself not updated.
    views.updates.clear();
    platform::ui::KeyEvent up;
    up.key = platform::ui::VkUp;
    table.OnKeyDown(up);
    // Row 1 shows the spread's first day, so a row stands for begin + row - 1. One row up from the
    // old row gives begin + row - 2.
    EXPECT_EQ(doc->currentPosition, doc->futuresSpread->begin() + row - 2);
    platform::ui::KeyEvent right;
    right.key = platform::ui::VkRight;
    table.OnKeyDown(right);
    // The contracts start in column 1, so the contract's index is one less than the column.
    EXPECT_EQ(doc->currentIndex, table.GetSelectedColumn() - 1);
    ASSERT_EQ(views.updates.size(), 2u);
    // The sender is the address of the table's View base, which may differ from the table's own
    // address; hence the cast to View before the one to void.
    EXPECT_EQ(views.updates[0].first, static_cast<const void*>(static_cast<platform::ui::View*>(&table)));
    // Enter opens the block of the row's day.
    platform::ui::KeyEvent enter;
    enter.key = platform::ui::VkReturn;
    table.OnKeyDown(enter);
    ASSERT_EQ(windows.opened.size(), 1u);
    EXPECT_EQ(windows.opened[0].first, BlockResource);
    EXPECT_EQ(windows.opened[0].second.date1, ledra::FuturesSpread::date(doc->currentPosition));
    // The four prices and the candle chart of the selected month.
    table.OnCommand(CmdFourPricesOfMonth);
    table.OnCommand(CmdCandleOfMonth);
    // Three windows in all: the block opened by Enter and one for each of the two commands.
    ASSERT_EQ(windows.opened.size(), 3u);
    EXPECT_EQ(windows.opened[1].first, FourPricesResource);
    EXPECT_EQ(windows.opened[2].first, CandleChartResource);
    EXPECT_EQ(windows.opened[2].second.lowerPane, LowerPane::VolumeChart);
}

TEST_F(Tables, BlockStepsDaysWithinTheSpread) {
    auto doc = all_months(Date(2025, 6, 16));
    const ledra::FuturesSpread& spread = *doc->futuresSpread;
    SpreadBlockTable table(*doc, windows, ledra::FuturesSpread::date(spread.begin()));
    table.attach(&host);
    table.initial_update();
    EXPECT_EQ(table.GetPosition(), spread.begin());
    // On the spread's first day there is no earlier day to step to.
    EXPECT_FALSE(table.IsCommandEnabled(CmdPreviousDay));
    EXPECT_TRUE(table.IsCommandEnabled(CmdNextDay));
    views.updates.clear();
    table.OnCommand(CmdNextDay);
    EXPECT_EQ(table.GetPosition(), spread.begin() + 1);
    // Every view, this one included, hears of the new position.
    ASSERT_EQ(views.updates.size(), 1u);
    // The null sender makes this table receive the update too, unlike the arrow keys in the
    // all-months table, which name themselves as sender. The hint carries the new position.
    EXPECT_EQ(views.updates[0], (std::pair<const void*, long>{nullptr, spread.begin() + 1}));
    // The loop ends because the command is disabled on the last day, at end - 1.
    while (table.IsCommandEnabled(CmdNextDay))
        table.OnCommand(CmdNextDay);
    EXPECT_EQ(table.GetPosition(), spread.end() - 1);
    const std::size_t steps = views.updates.size();
    table.OnCommand(CmdNextDay);
    // A command that arrives while disabled moves nothing and sends no update.
    EXPECT_EQ(views.updates.size(), steps);
}

TEST_F(Tables, GivenDayOutsideTheBlockAsksAgainWithTheUnchangedDate) {
    auto doc = all_months(Date(2025, 6, 16));
    const ledra::FuturesSpread& spread = *doc->futuresSpread;
    SpreadBlockTable table(*doc, windows, Date(2025, 6, 16));
    table.attach(&host);
    table.initial_update();
    const int shown = table.GetPosition();
    // The first answer lies outside the block's spread and is refused; the second, the spread's
    // third day, is accepted.
    windows.dayAnswers = {Date(2025, 1, 6), ledra::FuturesSpread::date(spread.begin() + 2)};
    views.updates.clear();
    table.OnCommand(CmdGivenDay);
    EXPECT_EQ(windows.refusals, std::vector<std::string>{BlockDayRefused});
    ASSERT_EQ(windows.dayTexts.size(), 2u);
    EXPECT_EQ(windows.dayTexts[0], date_text(ledra::Stock::date(shown)));
    // The second question offers the day still shown, not the refused one.
    EXPECT_EQ(windows.dayTexts[1], windows.dayTexts[0]);
    EXPECT_EQ(table.GetPosition(), spread.begin() + 2);
    // Only the accepted day sends an update.
    EXPECT_EQ(views.updates.size(), 1u);
}

TEST_F(Tables, BlockActivationOpensTheChartOrTheDateDialog) {
    auto doc = all_months(Date(2025, 6, 16));
    SpreadBlockTable table(*doc, windows, Date(2025, 6, 16));
    table.attach(&host);
    table.initial_update();
    const int n = doc->futuresSpread->get_num_futures();
    EXPECT_EQ(table.GetSelectedRow(), n);
    EXPECT_EQ(table.GetSelectedColumn(), 2);
    platform::ui::KeyEvent enter;
    enter.key = platform::ui::VkReturn;
    table.OnKeyDown(enter);
    ASSERT_EQ(windows.opened.size(), 1u);
    // Enter on the selected cell opens the chart of the second delivery against the first, with
    // the block's current day marked.
    EXPECT_EQ(windows.opened[0].first, DualChartResource);
    EXPECT_EQ(windows.opened[0].second.date1, doc->deliveries[1]);
    EXPECT_EQ(windows.opened[0].second.date2, doc->deliveries[0]);
    EXPECT_EQ(windows.opened[0].second.markedPosition, table.GetPosition());
    table.OnCommand(CmdAllMonthsOfBlock);
    ASSERT_EQ(windows.opened.size(), 2u);
    EXPECT_EQ(windows.opened[1].first, AllMonthsResource);
}

TEST_F(Tables, TwoCommodityBlockRatioCellRunsTheTradeRatios) {
    MultiFuturesDoc2 doc;
    PendingSelection pending;
    pending.code1 = StockCode("512");
    pending.code2 = StockCode("513");
    pending.date1 = Date(2025, 6, 16);
    pending.ratio1 = 2;
    pending.ratio2 = 3;
    // The document opens with ratios 2 and 3, so the ratio cell has its own values to act on.
    ASSERT_TRUE(doc.OnNewDocument(pending));
    doc.SetViews(&views);
    SpreadBlockTable2 table(doc, windows, Date(2025, 6, 16));
    table.attach(&host);
    table.initial_update();
    const BlockLayout2& blocks = table.GetBlockLayout();
    EXPECT_EQ(table.GetSelectedRow(), blocks.b3 + 1);
    EXPECT_EQ(table.GetSelectedColumn(), 1);
    // Enter on the ratio cell runs the trade ratios of the document.
    table.Select(blocks.b3, 0, true);
    platform::ui::KeyEvent enter;
    enter.key = platform::ui::VkReturn;
    table.OnKeyDown(enter);
    // The table doesn't change the ratios itself: it hands the command to the program, which runs
    // it on the document.
    EXPECT_EQ(windows.documentCommands, std::vector<int>{CmdTradeRatios});
    // The cross block has no all-months table.
    table.Select(blocks.b3 + 1, 1, true);
    EXPECT_FALSE(table.IsCommandEnabled(CmdAllMonthsOfBlock));
    // The given day repaints this window only.
    windows.dayAnswers = {Date(2025, 6, 17)};
    // Both records are emptied so that only the effect of the next command is measured. The day is
    // the table's own here, so a repaint is expected and no update to the other views, unlike the
    // one-commodity block.
    views.updates.clear();
    host.invalidated.clear();
    table.OnCommand(CmdGivenDay);
    EXPECT_TRUE(views.updates.empty());
    EXPECT_FALSE(host.invalidated.empty());
    EXPECT_EQ(table.GetPosition(), market::pos(Date(2025, 6, 17)));
}

// The texts drawn in the cell's rectangle.
std::string drawn_in(platform::ui::TableWindow& table, int row, int column) {
    // The whole table is drawn again on a new canvas, so each call sees the current state. Only
    // texts whose rectangle equals the cell's are joined; the result is empty when none was drawn
    // there.
    platform::ui::RecordingCanvas canvas;
    table.OnDraw(canvas);
    platform::ui::Rect cell;
    table.GetCellRect(cell, row, column);
    std::string text;
    for (const auto& call : canvas.texts())
        if (call.rect == cell) text += call.text;
    return text;
}

TEST_F(Tables, SearchTableShowsTheSearchAndOpensThePairChart) {
    PendingSelection range;
    range.date1 = market::X;
    range.date2 = market::X5;
    PositioningSearcher searcher;
    // The document is opened before the view is built, so the first drawing already shows the
    // search as running.
    ASSERT_TRUE(searcher.OnNewDocument(range));
    PositioningView table(searcher, windows);
    table.attach(&host);
    table.initial_update();
    EXPECT_TRUE(table.IsReady());
    // "00000000" measures 56: edges 0, 64, 128, 241, 354, rows 14 high, from the top.
    EXPECT_EQ(table.GetTableLayout().columnEdges, (std::vector<int>{0, 64, 128, 241, 354}));
    EXPECT_EQ(table.GetTableLayout().rowHeight, 14);
    EXPECT_EQ(table.GetFirstRow(), 0);
    EXPECT_EQ(table.GetRowCount(), 50);
    EXPECT_EQ(drawn_in(table, 0, 0), "検索中");

    // Three pairs, each two blank rows and its two signals.
    EXPECT_FALSE(searcher.RunSearch());
    table.ShowSearchEnded();
    EXPECT_EQ(drawn_in(table, 0, 0), "検索終了");
    EXPECT_EQ(drawn_in(table, 2, 1), "仕掛け");
    EXPECT_EQ(drawn_in(table, 3, 2), "買1");

    platform::ui::KeyEvent enter;
    enter.key = platform::ui::VkReturn;
    EXPECT_EQ(table.GetSelectedRow(), 0);
    table.OnKeyDown(enter);
    // The selection starts on row 0, which carries the state text and opens no chart, so Enter
    // only beeps.
    EXPECT_EQ(host.beeps, std::vector<unsigned>{platform::ui::kBeepExclamation}) << "the header beeps";
    EXPECT_TRUE(windows.opened.empty());

    struct Case {
        int row;
        int marked;
    } cases[] = {{2, market::pos(market::X)}, {3, market::pos(market::X5)}, {1, -1}, {5, -1}};
    // Rows 2 and 3 are the first pair's signals and mark their own days. Rows 1 and 5 are the
    // second blank rows of the first two pairs: they open the pair's chart with -1, no marked day.
    for (const Case& k : cases) {
        table.Select(k.row, 0, true);
        EXPECT_EQ(table.GetSelectedRow(), k.row);
        table.OnCommand(CmdSpreadChart);
        ASSERT_FALSE(windows.opened.empty());
        const auto& [resource, pending] = windows.opened.back();
        EXPECT_EQ(resource, DualChartResource) << k.row;
        EXPECT_EQ(pending.markedPosition, k.marked) << k.row;
        EXPECT_EQ(pending.ratio1, 1);
        EXPECT_EQ(pending.ratio2, 1);
        EXPECT_EQ(pending.lowerPane, LowerPane::DualSpreadChart);
        EXPECT_EQ(pending.code1, ledra::StockCode("512"));
    }
    // One window per case, so selecting a row opens nothing by itself.
    EXPECT_EQ(windows.opened.size(), 4u);
}

TEST_F(Tables, SearchTableGrowsToTheRowsFoundAndAFontChangeAddsNone) {
    // No document is opened: the rows are added directly, so the count of 60 doesn't depend on the
    // market.
    PositioningSearcher searcher;
    PositioningView table(searcher, windows);
    table.attach(&host);
    table.initial_update();
    for (int i = 0; i < 60; ++i)
        searcher.AddRow(SearchResultRow());
    table.ShowRowsFound();
    // The table starts with 50 rows and grows only by the 10 it lacks.
    EXPECT_EQ(table.GetRowCount(), 60);
    table.update(nullptr, 0);
    // The update lays the table out again but must not add the found rows a second time.
    EXPECT_EQ(table.GetRowCount(), 60);
    host.invalidated.clear();
    table.RepaintRow(59);
    platform::ui::Rect row;
    table.GetRowRect(row, 59);
    // Only the rectangle of the one row is repainted, not the whole window.
    EXPECT_EQ(host.invalidated, (std::vector<std::optional<platform::ui::Rect>>{row}));
    table.ShowTooManyRows();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, TooManyRowsMessage);
}

TEST_F(Tables, PrintingFitsRowsToThePageWithAtLeastOneAPage) {
    auto doc = contract("512", market::delivery(2025, 7));
    ASSERT_TRUE(doc->stock);
    FourPricesTable table(*doc);
    table.attach(&host);
    table.initial_update();
    platform::ui::RecordingCanvas printer;
    // A printer font with fixed sizes: 20 wide per character and 39 high, so the page counts can
    // be worked out by hand.
    printer.measure = [](std::string_view text, const platform::ui::Font*) {
        return platform::ui::Size{int(text.size()) * 20, 39};
    };
    platform::ui::PrintInfo info;
    info.page_pixels = {4800, 6600};
    table.OnPreparePrinting(printer, info);
    // (6600 - 4 x 39) / (39 x 14 / 13 = 42) = 153 rows a page.
    EXPECT_EQ(info.max_page, table.GetRowCount() / 153 + 1);
    // After the four text heights only 41 are left, less than the row height of 42. The quotient
    // of 0 is raised to one row a page, or the page count would divide by zero.
    info.page_pixels = {4800, 4 * 39 + 41};
    table.OnPreparePrinting(printer, info);
    EXPECT_EQ(info.max_page, table.GetRowCount() + 1);
}

TEST(PageDecoration, TitleAtASixteenthFooterRightAlignedAboveTheBottom) {
    platform::ui::RecordingCanvas printer;
    printer.measure = [](std::string_view text, const platform::ui::Font*) {
        return platform::ui::Size{int(text.size()) * 20, 39};
    };
    platform::ui::PrintInfo info;
    info.page_pixels = {4800, 6600};
    // The page number ends the footer, so the expected text below closes with 2.
    info.current_page = 2;
    PrintPageTitle(printer, info, "Tesbel 25/07");
    PrintPageFooter(printer, info);
    const auto texts = printer.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Tesbel 25/07");
    // A sixteenth of the page width: 4800 / 16 = 300.
    EXPECT_EQ(texts[0].rect.left, 300);
    EXPECT_EQ(texts[0].rect.top, 0);
    const std::string footer = date_text(Date::today()) + "  Cor Spread   2";
    EXPECT_EQ(texts[1].text, footer);
    const int width = int(footer.size()) * 20;
    // The footer's box ends at the right edge and starts two text heights, 2 * 39 = 78, above the
    // bottom. With a date of 8 characters the text has 24, so it is 480 wide and starts at 4320.
    EXPECT_EQ(texts[1].rect, (platform::ui::Rect{4800 - width, 6600 - 78, 4800, 6600}));
}

} // namespace
