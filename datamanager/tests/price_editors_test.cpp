// The price editors headless: their documents over the library, the cells, and what a
// dialog's answer writes, read back through the library.
#include "editors/four_prices_editor.h"
#include "editors/monthly_spread_editor.h"

#include <ledra/stock_modify.h>

#include <testing/fake_view_host.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>

namespace {

using datamanager::FourPricesEditor;
using datamanager::MonthlySpreadEditor;
using datamanager::MultiFuturesDoc;
using datamanager::PriceEditFields;
using datamanager::SingleFuturesDoc;
using ledra::Date;

// Answers each dialog with the next scripted change (none left: Cancel) and keeps what it was shown.
class ScriptedPrompt : public datamanager::PriceEditPrompt {
public:
    std::deque<std::function<void(PriceEditFields&)>> answers;
    std::vector<PriceEditFields> shown;
    bool edit(PriceEditFields& fields) override {
        // The fields are recorded before the answer changes them, so shown holds what the editor
        // offered, not what the user typed.
        shown.push_back(fields);
        // Cancelling when no answers are left is what ends an edit that was refused: the editor
        // offers the dialog again, and without this the exchange would not stop.
        if (answers.empty()) return false;
        answers.front()(fields);
        answers.pop_front();
        return true;
    }
};

std::string cell(platform::ui::TableWindow& table, int row, int column) {
    std::ostringstream out;
    // The column range is half open, so column to column + 1 writes a single cell.
    table.WriteRowCells(out, row, column, column + 1);
    return out.str();
}

struct Editor {
    explicit Editor(const char* code, Date delivery = Date(), float strike = 0) {
        // The document has to be open before the view takes its first update. A document that
        // failed to open leaves the view without one, and the tests check opened before they use
        // the cells.
        opened = doc.open(ledra::StockCode(code), 0, delivery, strike);
        view.attach(&host);
        if (opened) view.initial_update();
    }
    SingleFuturesDoc doc;
    ScriptedPrompt prompt;
    // The view keeps working on the document and the prompt, so it is declared after them: members
    // are built in this order and destroyed in reverse.
    FourPricesEditor view{doc, prompt};
    testing_support::FakeViewHost host;
    bool opened = false;
};

TEST(FourPricesEditor, CellsSelectionAndDialogFields) {
    Editor e("7203");
    ASSERT_TRUE(e.opened);
    EXPECT_EQ(e.view.GetRowCount(), 3);
    EXPECT_EQ(e.view.GetColumnCount(), 7);
    // The selection starts on the newest of the three days and in column 1, because column 0 holds
    // the date and is not a valid cell.
    EXPECT_EQ(e.view.GetSelectedRow(), 2);
    EXPECT_EQ(e.view.GetSelectedColumn(), 1);
    EXPECT_FALSE(e.view.IsValidCell(2, 0));
    EXPECT_EQ(cell(e.view, 0, 0), "25/03/03");
    EXPECT_EQ(cell(e.view, 0, 4), "2520");
    for (int column = 1; column < 7; ++column)
        EXPECT_EQ(cell(e.view, 1, column), "*") << column;

    PriceEditFields closed = e.view.fields_for(1, 3);
    EXPECT_TRUE(closed.market_closed);
    EXPECT_EQ(closed.date, "25/03/04");
    // The dialog counts its fields without the date column, so table column 3 becomes 2 and column
    // 4 becomes 3. This holds on a closed day too.
    EXPECT_EQ(closed.focus_column, 2);
    PriceEditFields traded = e.view.fields_for(2, 4);
    EXPECT_FALSE(traded.market_closed || traded.no_trade);
    EXPECT_EQ(traded.close, 2560);
    EXPECT_EQ(traded.focus_column, 3);
    EXPECT_EQ(traded.instrument, e.doc.title());
}

TEST(FourPricesEditor, DialogAnswersAndWhatTheyWrite) {
    testing_support::MessageBoxRecorder boxes;
    struct Case {
        const char* name;
        std::function<void(PriceEditFields&)> change;
        const char* box; // nullptr: written at once
        const char* close_cell;
        const char* volume_cell;
    };
    // "too large" raises the high along with the close. With the close alone at 70001 the high of
    // 2580 would lie below it, and the box about contradicting prices could appear instead of the
    // one about range.
    const Case cases[] = {
        {"high below low", [](PriceEditFields& f) { f.high = f.low - 10; }, "四本値が矛盾しています。", "2560",
         nullptr},
        {"too large", [](PriceEditFields& f) { f.close = f.high = 70001; },
         "桁溢れか桁落ちが発生するため更新できません。", "2560", nullptr},
        // A negative close would store the day as having no record: only the closed box blanks a day.
        {"negative close", [](PriceEditFields& f) { f.close = -2560; },
         "桁溢れか桁落ちが発生するため更新できません。", "2560", nullptr},
        {"negative low", [](PriceEditFields& f) { f.low = -1; }, "桁溢れか桁落ちが発生するため更新できません。",
         "2560", nullptr},
        {"unchanged", [](PriceEditFields&) {}, nullptr, "2560", nullptr},
        {"new close", [](PriceEditFields& f) { f.close = 2570; }, nullptr, "2570", nullptr},
        {"market closed", [](PriceEditFields& f) { f.market_closed = true; }, nullptr, "*", "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a new editor, so its first dialog shows what the database holds after
        // the previous case was put back.
        Editor e("7203");
        boxes.clear();
        e.prompt.answers.push_back(c.change);
        e.view.Select(2, 4, false);
        e.view.OnKeyDown(platform::ui::KeyEvent{platform::ui::VkReturn});
        if (c.box) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
            // Offered again with the user's values.
            ASSERT_EQ(e.prompt.shown.size(), 2u);
            // Applying the same change to the first fields gives what the user had entered: with a
            // low of 2520, the high of the first case is offered again as 2510.
            PriceEditFields expected = e.prompt.shown[0];
            c.change(expected);
            EXPECT_EQ(e.prompt.shown[1].high, expected.high);
            EXPECT_EQ(e.prompt.shown[1].close, expected.close);
        } else {
            EXPECT_TRUE(boxes.boxes().empty());
            EXPECT_EQ(e.prompt.shown.size(), 1u);
        }
        EXPECT_EQ(cell(e.view, 2, 4), c.close_cell);
        if (c.volume_cell) {
            EXPECT_EQ(cell(e.view, 2, 5), c.volume_cell);
        }
        // Written again, open interest and all.
        if (std::string(c.name) == "unchanged") {
            // Row n of the table is position begin() + n of the stock, so this is the day just
            // edited. Confirming without a change still writes, and the open interest must remain
            // zero.
            EXPECT_EQ(e.doc.stock().day(e.doc.stock().begin() + 2).oi_mantissa(), 0u);
        }
        // Put the day back for the next case.
        e.prompt.answers.push_back([](PriceEditFields& f) {
            // Starting from fresh fields clears market_closed, which the dialog shows as set after
            // the last case. Assigning the prices alone would leave the day closed.
            f = PriceEditFields{};
            f.open = 2540, f.high = 2580, f.low = 2520, f.close = 2560, f.volume = 40000;
        });
        e.view.Activate(2, 1, 0);
    }
}

TEST(FourPricesEditor, ClosedDayAndNoTradeKeepTheUnits) {
    Editor e("7203");
    ASSERT_TRUE(e.opened);
    // The price and volume units belong to the whole instrument. A day without prices or volume
    // gives no basis for choosing new ones, so writing it must not change them.
    const int pexp = e.doc.stock().pexp(), vexp = e.doc.stock().vexp();
    e.prompt.answers.push_back([](PriceEditFields& f) {
        // The 4th is a closed day, so the dialog comes up with this flag set, and it has to be
        // cleared for no_trade to count.
        f.market_closed = false;
        f.no_trade = true;
        f.exr = 50;
    });
    e.view.Activate(1, 1, 0);
    EXPECT_EQ(cell(e.view, 1, 4), "*");
    // The ex-rights value is kept even on a day without trades, next to the "*" of the empty
    // price.
    EXPECT_EQ(cell(e.view, 1, 6), "50");
    EXPECT_EQ(e.doc.stock().pexp(), pexp);
    EXPECT_EQ(e.doc.stock().vexp(), vexp);
    PriceEditFields again = e.view.fields_for(1, 1);
    EXPECT_TRUE(again.no_trade);
    EXPECT_EQ(again.exr, 50);
}

TEST(FourPricesEditor, ContractMonthWritesTheContractItRead) {
    // The call chosen by its month (the 1st) delivers on the 14th.
    Editor e("8301", Date(2025, 3, 1), -15000);
    ASSERT_TRUE(e.opened);
    // The last six characters are the space and the month, so the title names the contract by
    // month and not by its delivery day.
    EXPECT_EQ(e.doc.title().substr(e.doc.title().size() - 6), " 25/03");
    e.prompt.answers.push_back([](PriceEditFields& f) { f.close = 120; });
    e.view.Activate(2, 4, 0);
    EXPECT_EQ(cell(e.view, 2, 4), "120");
    // Opening the contract by its exact day shows where the 120 went. Had the edit been written
    // under the 1st, this document would still have the old close.
    SingleFuturesDoc exact;
    ASSERT_TRUE(exact.open(ledra::StockCode("8301"), 0, Date(2025, 3, 14), -15000));
    EXPECT_EQ(exact.stock().c(exact.stock().begin() + 2), 120.0f);
}

TEST(MonthlySpreadEditor, ColumnsAndTypedCloses) {
    testing_support::MessageBoxRecorder boxes;
    MultiFuturesDoc doc;
    ASSERT_TRUE(doc.open(ledra::StockCode("1001"), 0, Date(2025, 3, 5)));
    MonthlySpreadEditor view(doc);
    testing_support::FakeViewHost host;
    view.attach(&host);
    view.initial_update();
    // One date column and three contract months make four columns. Row 0 is the heading row, whose
    // date cell is empty.
    EXPECT_EQ(view.GetColumnCount(), 4);
    EXPECT_EQ(cell(view, 0, 0) + "|" + cell(view, 0, 1) + "|" + cell(view, 0, 2) + "|" + cell(view, 0, 3),
              "|25/03|25/06|25/09");
    const int last = view.GetRowCount() - 1;
    EXPECT_EQ(cell(view, last, 0), "25/03/05");
    EXPECT_EQ(cell(view, 1, 3), "*"); // 25/09 untraded on the 3rd

    struct Case {
        const char* text;
        bool accepted;
        std::size_t boxes;
        const char* shown;
    };
    // The cases build on each other: they type into the same cell, and the number of boxes is a
    // running total. Text that is no number is refused without a box; a number that can't be
    // stored raises one. After 12345 is accepted, the refused -12345 has to leave it in place.
    const Case cases[] = {{"abc", false, 0, "*"},
                          {"70001", false, 1, "*"},
                          {"12345", true, 1, "12345"},
                          {"-12345", false, 2, "12345"}};
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(view.ParseCell(in, 1, 3), c.accepted) << c.text;
        EXPECT_EQ(boxes.boxes().size(), c.boxes) << c.text;
        EXPECT_EQ(cell(view, 1, 3), c.shown) << c.text;
    }
    EXPECT_EQ(boxes.boxes()[0].text, "桁溢れか桁落ちが発生するため更新できません。");
    // Column 0 holds the date, so column 3 is the contract with index 2. In the same way the
    // heading takes row 0, so the typed row 1 is the first day, begin().
    const ledra::Stock& contract = doc.spread().get_futures(2);
    const int p = doc.spread().begin();
    // The day had no trade, so a typed close also becomes its open, high and low, with a volume of
    // 1.
    EXPECT_EQ(contract.o(p), 12345.0f);
    EXPECT_EQ(contract.h(p), 12345.0f);
    EXPECT_EQ(contract.l(p), 12345.0f);
    EXPECT_EQ(contract.v(p), 1.0f);

    MultiFuturesDoc none;
    EXPECT_FALSE(none.open(ledra::StockCode("1001"), 0, Date(2024, 1, 5)));
    EXPECT_FALSE(none.open(ledra::StockCode("9999"), 0, Date(2025, 3, 5)));
}

// Last: it adds a day to the calendar.
TEST(PriceEditorsAfterAnUpdate, RereadFollowsARegisteredDay) {
    Editor e("7203");
    ASSERT_TRUE(e.opened);
    ASSERT_GE(ledra::StockModify::new_date(Date(2025, 3, 6), nullptr, nullptr), 0);
    // The open document learns of the new day by being read again, and the view must be updated
    // after that to show the fourth row.
    ASSERT_TRUE(e.doc.reread());
    e.view.update(nullptr, 0);
    EXPECT_EQ(e.view.GetRowCount(), 4);
    EXPECT_EQ(cell(e.view, 3, 0), "25/03/06");
    // Row 2 is still the 5th and writes the 5th.
    e.prompt.answers.push_back([](PriceEditFields& f) { f.close = 2565; });
    e.view.Activate(2, 4, 0);
    // The position is looked up by date and not by row, so the check would notice if row 2 had
    // come to mean another day.
    EXPECT_EQ(e.doc.stock().c(ledra::Stock::datepos(Date(2025, 3, 5))), 2565.0f);
}

} // namespace
