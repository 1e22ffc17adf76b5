// The ledger table headless: its columns, cells and colours as drawn, the states of its commands
// and of its right-button menu, and its editing commands with scripted dialogs and boxes.
#include "views/tallybook_view.h"

#include "engine/ledger_commands.h"
#include "engine/lqp_format.h"

#include <platform/ui/recording_canvas.h>

#include <testing/fake_view_host.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace tallybook {
namespace {

using ledra::Date;
using platform::ui::Colorref;
using platform::ui::RecordingCanvas;

// What the user does in the dialogs: each run takes the next script step, which edits the values
// and answers OK (true) or Cancel.
class ScriptedDialogs : public TallybookViewDialogs {
public:
    // Steps are used from the front, one for each dialog opened. A step gets the values the dialog
    // would show and may change them before it answers.
    std::vector<std::function<bool(DealDialogValues&)>> deals;
    std::vector<std::function<bool(FilterDialogValues&)>> filters;
    std::vector<DealDialogValues> shown; // the deal dialogs as they opened

    bool RunDealDialog(DealDialogValues& values) override {
        // The copy is taken before the step runs, so it holds what the view filled in and not what
        // the script made of it.
        shown.push_back(values);
        // A dialog without a script counts as cancelled, so a test can look at the opening values
        // without changing the ledger.
        if (deals.empty()) return false;
        auto step = deals.front();
        // The step leaves the queue before it runs; the local copy keeps it alive.
        deals.erase(deals.begin());
        return step(values);
    }
    // Filter dialogs aren't recorded in "shown", which lists deal dialogs only.
    bool RunFilterDialog(FilterDialogValues& values) override {
        if (filters.empty()) return false;
        auto step = filters.front();
        filters.erase(filters.begin());
        return step(values);
    }
};

// With the default amounts the profit is 10000 less a fee of 190, the 9810 that recurs in the
// totals below.
CDealingData Closed(const std::string& remark, float sell = 1000, float buy = 900, float quantity = 100) {
    CDealingData deal;
    deal.code = "1301";
    deal.sides[SellSide] = {Date(2024, 3, 15), sell, quantity};
    deal.sides[BuySide] = {Date(2024, 3, 1), buy, quantity};
    deal.multiplier = 1;
    deal.fixedFee = 0;
    deal.fee = 0.1f;
    deal.closed = 1;
    deal.remark = remark;
    return deal;
}

// Bought 100 of 1301 at 900 on 26/04/01, still open.
CDealingData OpenDeal(const std::string& remark, float quantity = 100) {
    // The sell price is 0 because that side is still open; the view shows an estimate in its
    // place.
    CDealingData deal = Closed(remark, 0, 900, quantity);
    deal.sides[BuySide].date = Date(2026, 4, 1);
    deal.closed = 0;
    // Without a fee the estimated profits are whole products, such as 110 * 100 = 11000.
    deal.fee = 0;
    return deal;
}

// Only code, kind and delivery differ from a spot deal, enough to test how contracts are told
// apart.
CDealingData Futures(const std::string& remark, const Date& delivery) {
    CDealingData deal = Closed(remark);
    deal.code = "NK";
    deal.kind = FuturesKind;
    deal.delivery = delivery;
    return deal;
}

class LedgerTable : public ::testing::Test {
protected:
    // The stored filter outlives a test, so all its settings are reset before a ledger is loaded.
    void SetUp() override {
        const platform::Profile profile = LedgerProfile();
        profile.write_int(kLastSelection, "PFilterOn", 0);
        for (const char* key : {"PFromDate", "PToDate", "PRemark"})
            profile.write_string(kLastSelection, key, "");
        profile.write_int(kLastSelection, "POnlyCheck", 0);
    }

    // Opens a ledger of these deals in the view, as the program does.
    void Show(const std::vector<CDealingData>& deals) {
        std::string text = LqpHeaderLine(static_cast<int>(deals.size())) + "\n";
        for (const CDealingData& deal : deals)
            text += FormatLqpLine(deal) + "\n";
        std::istringstream in(text);
        // The deals pass through the file format, so they get their sequences and totals as they
        // would from a file. A failed assertion leaves only this helper, not the test that called
        // it.
        ASSERT_TRUE(doc_.Load(in, "ledger.lqp"));
        // The client size is set before the view is attached, and the first update comes after the
        // load, so the view builds its table from a filled document.
        host_.client = {900, 400};
        view_.attach(&host_);
        view_.initial_update();
    }

    RecordingCanvas Draw() {
        RecordingCanvas canvas;
        view_.OnDraw(canvas);
        return canvas;
    }

    // The text drawn in a cell, and its colour.
    std::pair<std::string, Colorref> Cell(int row, int column) {
        platform::ui::Rect rect;
        // A text belongs to the cell if its rectangle lies wholly inside the cell's; the first
        // such text is taken.
        view_.GetCellRect(rect, row, column);
        for (const auto& call : Draw().texts())
            if (call.rect.left >= rect.left && call.rect.right <= rect.right && call.rect.top >= rect.top &&
                call.rect.bottom <= rect.bottom)
                return {call.text, call.color};
        // A cell without text gives an empty string and colour 0, which the colour checks for the
        // blank columns take as black.
        return {"", 0};
    }

    std::vector<std::string> Remarks() const {
        std::vector<std::string> remarks;
        for (const CDealingData& deal : doc_.shownList)
            remarks.push_back(deal.remark);
        return remarks;
    }

    // Goes through a save and a second document, so the result is what the file holds and not what
    // the view shows. Saving merges the shown list first, so the fixture's own document changes
    // too.
    std::vector<std::string> SavedRemarks() {
        std::ostringstream out;
        EXPECT_TRUE(doc_.Store(out, "ledger.lqp"));
        std::istringstream in(out.str());
        TallybookDoc saved;
        EXPECT_TRUE(saved.Load(in, "ledger.lqp"));
        std::vector<std::string> remarks;
        // The full list is read because the stored filter may still be on and would shorten the
        // shown list.
        for (const CDealingData& deal : saved.fullList)
            remarks.push_back(deal.remark);
        return remarks;
    }

    void Key(int key) {
        platform::ui::KeyEvent event;
        event.key = key;
        view_.OnKeyDown(event);
    }

    testing_support::FakeViewHost host_;
    testing_support::MessageBoxRecorder boxes_;
    TallybookDoc doc_;
    ScriptedDialogs dialogs_;
    // Declared last because it is built from doc_ and dialogs_. Members are constructed in this
    // order and destroyed in reverse, so both exist for as long as the view does.
    TallybookView view_{doc_, dialogs_};
};

const Colorref kBlack = platform::ui::rgb(0, 0, 0);

TEST_F(LedgerTable, ColumnsHaveTheirWidthsAndAlignments) {
    Show({Closed("test")});
    const auto& layout = view_.GetTableLayout();
    // Eleven columns have twelve edges. Columns 4 and 9 are only 8 wide and stay empty; they set
    // the sell side, the buy side and the remark apart.
    EXPECT_EQ(layout.columnEdges, (std::vector<int>{0, 225, 282, 353, 410, 418, 475, 546, 603, 681, 689, 858}));
    EXPECT_EQ(layout.rowHeight, 14);
    EXPECT_TRUE(layout.startAtEnd);
    const unsigned L = platform::ui::DtLeft, R = platform::ui::DtRight;
    EXPECT_EQ(layout.columnFormats, (std::vector<unsigned>{L, L, R, R, R, L, R, R, R, R, L}));
    // Row 0 is the total, row 1 the headers, and deals start at row 2. One more row follows the
    // last deal, so the count is the number of deals plus 3.
    EXPECT_EQ(view_.GetRowCount(), 4);
    EXPECT_EQ(view_.GetColumnCount(), 11);
}

TEST_F(LedgerTable, TheTotalHeadersAndDealsAreDrawn) {
    Show({Closed("test")});
    EXPECT_EQ(Cell(0, 0).first, "損益 : 9,810");
    const std::vector<std::string> headers = {"銘柄", " 売日付", "売値",     " 売数量", "",    " 買日付",
                                              "買値", " 買数量", "損益", "",        "備考"};
    for (int column = 0; column < 11; ++column)
        EXPECT_EQ(Cell(1, column).first, headers[column]) << column;
    // The deal holds only the code 1301; the name in the first column is looked up from the
    // market's data.
    const std::vector<std::string> deal = {"甲水産", "24/03/15", "1000", "100", "",    "24/03/01",
                                           "900",    "100",      "9810", "",    "test"};
    for (int column = 0; column < 11; ++column) {
        EXPECT_EQ(Cell(2, column).first, deal[column]) << column;
        EXPECT_EQ(Cell(2, column).second, kBlack) << column;
    }
}

TEST_F(LedgerTable, AnOpenDealsEstimateIsGreyAndALossRed) {
    Show({OpenDeal("open"), Closed("loss", 900, 1000)});
    // The estimate: the newest valid close (26/04/28, 1010) on the sell side.
    for (int column : {1, 2, 3}) EXPECT_EQ(Cell(2, column).second, kEstimateColour) << column;
    EXPECT_EQ(Cell(2, 1).first, "26/04/28");
    EXPECT_EQ(Cell(2, 2).first, "1010");
    for (int column : {5, 6, 7}) EXPECT_EQ(Cell(2, column).second, kBlack) << column;
    // (1010 - 900) * 100 with no fee. The estimate counts as if the deal had been closed at that
    // price.
    EXPECT_EQ(Cell(2, 8).first, "11000");
    // (900 - 1000) * 100 = -10000, less the same fee of 190, since the fee is charged on a loss as
    // well.
    EXPECT_EQ(Cell(3, 8).first, "-10190");
    EXPECT_EQ(Cell(3, 8).second, kLossColour);
    // 11000 - 10190: the open deal's estimate is part of the total.
    EXPECT_EQ(Cell(0, 0).first, "損益 : 810");
    EXPECT_EQ(Cell(0, 0).second, kBlack);
}

TEST_F(LedgerTable, ATotalLossIsRed) {
    Show({Closed("loss", 900, 1000)});
    EXPECT_EQ(Cell(0, 0).first, "損益 : -10,190");
    EXPECT_EQ(Cell(0, 0).second, kLossColour);
}

TEST_F(LedgerTable, TheNameShowsOncePerContract) {
    // "c" and "d" are delivered on different days of December 2026 and count as one contract, so
    // the name isn't repeated. "e" has another month. "f" is the same share as "b", but its name
    // shows again because the row above it differs.
    Show({Closed("a"), Closed("b"), Futures("c", Date(2026, 12, 1)), Futures("d", Date(2026, 12, 11)),
          Futures("e", Date(2026, 3, 13)), Closed("f")});
    const std::vector<std::string> names = {"甲水産", "", "乙指数先物 26/12", "", "乙指数先物 26/03", "甲水産"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Cell(2 + i, 0).first, names[i]) << i;
}

TEST_F(LedgerTable, CommandsAreOfferedWhereTheyApply) {
    Show({Closed("a"), OpenDeal("b"), Closed("c")});
    struct Case {
        int row;
        std::vector<int> enabled;
        std::vector<int> disabled;
    };
    // Rows 2, 3 and 4 hold the three deals, and only the middle one is open. Moving stops at
    // either end, closing needs an open deal, and showing all needs an active filter.
    const Case cases[] = {
        {2, {CmdNewDeal, CmdCorrectDeal, CmdDeleteDeal, CmdFilter, CmdMoveDown}, {CmdMoveUp, CmdCloseDeal, CmdShowAll}},
        {3, {CmdMoveUp, CmdMoveDown, CmdCloseDeal}, {CmdShowAll}},
        {4, {CmdMoveUp}, {CmdMoveDown, CmdCloseDeal}},
    };
    for (const Case& c : cases) {
        // The states depend on the selected row, so it is set before the commands are asked. The
        // right-button menu must agree with the main menu.
        view_.Select(c.row, 1, true);
        for (int command : c.enabled) {
            EXPECT_TRUE(view_.IsCommandEnabled(command)) << c.row << " " << command;
            EXPECT_TRUE(view_.IsContextMenuItemEnabled(command)) << c.row << " " << command;
        }
        for (int command : c.disabled) {
            EXPECT_FALSE(view_.IsCommandEnabled(command)) << c.row << " " << command;
            EXPECT_FALSE(view_.IsContextMenuItemEnabled(command)) << c.row << " " << command;
        }
    }
}

TEST_F(LedgerTable, WithoutDealsOnlyTheNewDealIsOffered) {
    Show({});
    // The selection sits on row 2 even though no deal is there, so a command has to check for a
    // deal and not just for a selected row.
    EXPECT_EQ(view_.GetSelectedRow(), 2);
    EXPECT_EQ(view_.GetSelectedColumn(), 1);
    for (int command : {CmdCorrectDeal, CmdCloseDeal, CmdDeleteDeal, CmdFilter, CmdMoveUp, CmdMoveDown, CmdShowAll}) {
        EXPECT_FALSE(view_.IsCommandEnabled(command)) << command;
        EXPECT_FALSE(view_.IsContextMenuItemEnabled(command)) << command;
    }
    EXPECT_TRUE(view_.IsCommandEnabled(CmdNewDeal));
    EXPECT_TRUE(view_.IsContextMenuItemEnabled(CmdNewDeal));
    // The Delete key asks nothing.
    Key(platform::ui::VkDelete);
    EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(LedgerTable, OnlyTheDealCellsOfBothSidesAreSelectable) {
    Show({Closed("a")});
    for (int column = 0; column < 11; ++column) {
        host_.beeps.clear();
        // The click lands 2 pixels inside the column and 3 pixels inside row 2, with rows 14 high.
        view_.OnLButtonDown(platform::ui::MkLButton, {view_.GetTableLayout().columnEdges[column] + 2, 2 * 14 + 3});
        // The name, the two narrow columns, the profit and the remark refuse the selection with a
        // beep.
        const bool selectable = column != 0 && column != 4 && column < 8;
        EXPECT_EQ(host_.beeps.empty(), selectable) << column;
        if (selectable) {
            EXPECT_EQ(view_.GetSelectedColumn(), column);
        }
    }
}

TEST_F(LedgerTable, ANewDealGoesAboveTheSelectedDeal) {
    Show({Closed("a"), Closed("b")});
    // Row 3 is the second deal, "b"; the new deal must take its place and push it down.
    view_.Select(3, 1, true);
    // The step runs only when the command opens the dialog. It fills in every value because a new
    // deal has none of its own.
    dialogs_.deals.push_back([](DealDialogValues& values) {
        values.code = "1301";
        values.kind = SpotKind;
        values.side = BuySide;
        values.dateText = "26/04/01";
        values.price = 900;
        values.quantity = 10;
        values.multiplier = 1;
        values.feeKind = FeeRate;
        values.fee = 0;
        values.remark = "new";
        return true;
    });
    view_.OnCommand(CmdNewDeal);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].title, "仕掛け");
    EXPECT_EQ(dialogs_.shown[0].mode, NewDealMode);
    EXPECT_EQ(Remarks(), (std::vector<std::string>{"a", "new", "b"}));
    // The selection ends up on the new deal, which now has the row "b" had.
    EXPECT_EQ(view_.GetSelectedRow(), 3);
    EXPECT_EQ(view_.GetSelectedColumn(), 5); // bought: the buy side
    EXPECT_EQ(view_.GetRowCount(), 6);
    EXPECT_EQ(doc_.shownCount, 3);
    // The new deal adds (1010 - 900) * 10 = 1100 at the estimated price, with a fee of 0.
    EXPECT_EQ(doc_.totalProfit, 2 * 9810 + 1100); // sold at the estimate 1010
    EXPECT_TRUE(doc_.IsModified());
    EXPECT_EQ(SavedRemarks(), (std::vector<std::string>{"a", "new", "b"}));
}

TEST_F(LedgerTable, CancellingADialogChangesNothing) {
    Show({OpenDeal("a")});
    for (int command : {CmdNewDeal, CmdCloseDeal, CmdCorrectDeal, CmdFilter}) view_.OnCommand(command);
    // Three deal dialogs for four commands: the filter dialog opens by the other method and isn't
    // counted here.
    EXPECT_EQ(dialogs_.shown.size(), 3u);
    EXPECT_FALSE(doc_.IsModified());
    // The merge mark must stay clear as well, so that a later save doesn't rebuild the list for
    // nothing.
    EXPECT_EQ(doc_.edited, 0);
}

TEST_F(LedgerTable, ClosingPartOfADealLeavesTheRestOpenBelowIt) {
    Show({OpenDeal("a"), Closed("b")});
    // 11000 for the open deal at its estimate plus 9810 for the closed one.
    const std::int64_t before = doc_.totalProfit;
    // 30 is less than the 100 opened, so the view asks before it splits the deal.
    boxes_.script({platform::MbAnswer::Yes});
    dialogs_.deals.push_back([](DealDialogValues& values) {
        values.quantity = 30;
        values.price = 1100;
        values.dateText = "26/04/28";
        return true;
    });
    // Nothing has been selected here: the selection starts on row 2, which is the open deal "a".
    view_.OnCommand(CmdCloseDeal);
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].title, "手仕舞い");
    // The dialog opens with the estimated price, the full open quantity and the side opposite to
    // the opening one.
    EXPECT_EQ(dialogs_.shown[0].price, 1010);
    EXPECT_EQ(dialogs_.shown[0].quantity, 100);
    EXPECT_EQ(dialogs_.shown[0].side, SellSide);
    ASSERT_EQ(boxes_.boxes().size(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, "手仕舞う数量が仕掛け時より少ないですが、よろしいですか？(12)\n");
    ASSERT_EQ(doc_.shownCount, 3);
    const CDealingData& closed = doc_.shownList[0];
    const CDealingData& rest = doc_.shownList[1];
    EXPECT_EQ(closed.closed, 1);
    EXPECT_EQ(closed.sides[SellSide], (DealSide{Date(2026, 4, 28), 1100, 30}));
    // The opening side is cut to 30 too, so that both sides of the closed part match.
    EXPECT_EQ(closed.sides[BuySide].quantity, 30);
    EXPECT_EQ(rest.closed, 0);
    EXPECT_EQ(rest.sides[BuySide].quantity, 70);
    // The rest of 100 - 30 = 70 is entered on both sides, including the one still open, which the
    // estimate needs.
    EXPECT_EQ(rest.sides[SellSide].quantity, 70);
    // The rest is a deal the full list doesn't know. With its new mark and sequence 0 the next
    // save inserts it below the closed part.
    EXPECT_EQ(rest.newMark, 1);
    EXPECT_EQ(rest.sequence, 0u);
    // (1100 - 900) * 30.
    EXPECT_EQ(closed.CalcProfit(), 6000);
    // (1010 - 900) * 70, still at the estimate.
    EXPECT_EQ(rest.CalcProfit(), 7700);
    // The old estimate of 11000 is taken out and both parts are added. Forgetting either step
    // would leave the total off until the next load.
    EXPECT_EQ(doc_.totalProfit, before - 11000 + 6000 + 7700);
    EXPECT_EQ(view_.GetSelectedRow(), 2);
    EXPECT_EQ(view_.GetSelectedColumn(), 1); // the closing side: sell
    EXPECT_EQ(Remarks(), (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_EQ(SavedRemarks(), (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(LedgerTable, ClosingMoreThanWasOpenedClosesWithoutAsking) {
    Show({OpenDeal("a")});
    dialogs_.deals.push_back([](DealDialogValues& values) {
        // More than the 100 opened. The other values stay as the dialog filled them in.
        values.quantity = 120;
        return true;
    });
    view_.OnCommand(CmdCloseDeal);
    EXPECT_TRUE(boxes_.boxes().empty());
    ASSERT_EQ(doc_.shownCount, 1);
    EXPECT_EQ(doc_.shownList[0].closed, 1);
    EXPECT_EQ(doc_.shownList[0].sides[SellSide].quantity, 120);
    // The opening side is raised to 120 as well, and no rest is split off.
    EXPECT_EQ(doc_.shownList[0].sides[BuySide].quantity, 120);
    EXPECT_EQ(doc_.totalProfit, doc_.shownList[0].CalcProfit());
}

TEST_F(LedgerTable, AnsweringNoToAPartialCloseChangesNothing) {
    Show({OpenDeal("a")});
    // The dialog was confirmed, but the question after it was not, so the entered values must not
    // reach the deal.
    boxes_.script({platform::MbAnswer::No});
    dialogs_.deals.push_back([](DealDialogValues& values) {
        values.quantity = 30;
        return true;
    });
    view_.OnCommand(CmdCloseDeal);
    EXPECT_EQ(doc_.shownCount, 1);
    EXPECT_EQ(doc_.shownList[0].closed, 0);
    EXPECT_FALSE(doc_.IsModified());
}

TEST_F(LedgerTable, ActivatingACellCorrectsOrCloses) {
    Show({Closed("closed"), OpenDeal("open")});
    struct Case {
        int row, column;
        const char* title;
        int side; // the side the dialog edits
    };
    const Case cases[] = {
        {2, 2, "取引の修正", SellSide}, {2, 6, "取引の修正", BuySide}, // a closed deal: the column's side
        {3, 6, "取引の修正", BuySide},                                 // an open deal's own side
        {3, 1, "手仕舞い", SellSide},                                  // its estimate: the closing side
    };
    for (const Case& c : cases) {
        // No steps are scripted, so each dialog is recorded and cancelled, and the deals stay the
        // same for the next case.
        dialogs_.shown.clear();
        view_.Select(c.row, c.column, true);
        // The Return key activates the selected cell; the column decides which side the dialog
        // edits.
        Key(platform::ui::VkReturn);
        ASSERT_EQ(dialogs_.shown.size(), 1u) << c.row << " " << c.column;
        EXPECT_EQ(dialogs_.shown[0].title, c.title);
        EXPECT_EQ(dialogs_.shown[0].side, c.side);
    }
}

TEST_F(LedgerTable, ACorrectionChangesTheTotalByTheDifference) {
    Show({Closed("a"), Closed("b")});
    // Column 6 is the buy price, so the correction opens on the buy side and the new price goes
    // there.
    view_.Select(2, 6, true);
    dialogs_.deals.push_back([](DealDialogValues& values) {
        values.price = 800;
        return true;
    });
    view_.OnCommand(CmdCorrectDeal);
    EXPECT_EQ(doc_.shownList[0].sides[BuySide].price, 800);
    // (1000 - 800) * 100 = 20000 less a fee of 0.001 * (100000 + 80000) = 180, next to the
    // unchanged 9810.
    EXPECT_EQ(doc_.totalProfit, 9810 + 19820);
    EXPECT_EQ(Cell(2, 8).first, "19820");
}

TEST_F(LedgerTable, DeletingAsksAndMovesTheSelectionUpFromTheEnd) {
    Show({Closed("a"), OpenDeal("b"), Closed("c")});
    view_.Select(4, 1, true);
    // The first answer keeps "c", the second deletes it, and the third deletes "b".
    boxes_.script({platform::MbAnswer::No, platform::MbAnswer::Yes, platform::MbAnswer::Yes});
    Key(platform::ui::VkDelete);
    EXPECT_EQ(doc_.shownCount, 3);
    EXPECT_EQ(boxes_.boxes().back().text, "削除します。よろしいですか？(13)\n");
    view_.OnCommand(CmdDeleteDeal);
    EXPECT_EQ(Remarks(), (std::vector<std::string>{"a", "b"}));
    // Row 4 no longer holds a deal, so the selection moves up to "b" on row 3.
    EXPECT_EQ(view_.GetSelectedRow(), 3);
    EXPECT_EQ(view_.GetRowCount(), 6); // rows stay until the view is updated
    // This deletes "b" without a new selection. As "b" is still open, the question is message 11
    // instead of 13.
    view_.OnCommand(CmdDeleteDeal);
    EXPECT_EQ(boxes_.boxes().back().text, "手仕舞っていない取引ですが、削除しますか？(11)\n");
    EXPECT_EQ(Remarks(), (std::vector<std::string>{"a"}));
    // The estimate of "b" leaves the total with it; only the profit of "a" remains.
    EXPECT_EQ(doc_.totalProfit, 9810);
    EXPECT_EQ(SavedRemarks(), (std::vector<std::string>{"a"}));
}

TEST_F(LedgerTable, DeletingTheOnlyDealLeavesTheSelection) {
    Show({Closed("a")});
    boxes_.script({platform::MbAnswer::Yes});
    view_.OnCommand(CmdDeleteDeal);
    EXPECT_EQ(doc_.shownCount, 0);
    // Row 2 is the first deal row, so there is no deal row above it to move to.
    EXPECT_EQ(view_.GetSelectedRow(), 2);
    EXPECT_EQ(doc_.totalProfit, 0);
    EXPECT_EQ(Cell(0, 0).first, "損益 : 0");
}

TEST_F(LedgerTable, AMoveSwapsTheDealsInTheFile) {
    Show({Closed("a"), Closed("b"), Closed("c")});
    view_.Select(2, 3, true);
    view_.OnCommand(CmdMoveDown);
    EXPECT_EQ(Remarks(), (std::vector<std::string>{"b", "a", "c"}));
    // The selection follows the moved deal and keeps its column, so repeating the command carries
    // the same deal further.
    EXPECT_EQ(view_.GetSelectedRow(), 3);
    EXPECT_EQ(view_.GetSelectedColumn(), 3);
    view_.OnCommand(CmdMoveDown);
    EXPECT_EQ(view_.GetSelectedRow(), 4);
    // The last deal goes no further down.
    view_.OnCommand(CmdMoveDown);
    EXPECT_EQ(Remarks(), (std::vector<std::string>{"b", "c", "a"}));
    view_.Select(3, 1, true);
    view_.OnCommand(CmdMoveUp);
    EXPECT_EQ(Remarks(), (std::vector<std::string>{"c", "b", "a"}));
    // The save shows that the new order reaches the full list and not just the table.
    EXPECT_EQ(SavedRemarks(), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(LedgerTable, TheFilterShowsItsDealsAndShowAllEveryDeal) {
    Show({Closed("ax"), OpenDeal("b"), Closed("cx")});
    dialogs_.filters.push_back([](FilterDialogValues& values) {
        values.remark = 'x';
        return true;
    });
    // Row 3 is "b", which the filter is about to hide.
    view_.Select(3, 2, true);
    view_.OnCommand(CmdFilter);
    EXPECT_EQ(Remarks(), (std::vector<std::string>{"ax", "cx"}));
    // The selected deal is gone from the table, so the selection returns to the first deal row and
    // its first selectable column.
    EXPECT_EQ(view_.GetSelectedRow(), 2);
    EXPECT_EQ(view_.GetSelectedColumn(), 1);
    EXPECT_TRUE(view_.IsCommandEnabled(CmdShowAll));
    EXPECT_TRUE(view_.IsContextMenuItemEnabled(CmdShowAll));
    // The estimate of "b" is no longer in the total, which covers the shown deals only.
    EXPECT_EQ(doc_.totalProfit, 2 * 9810);
    EXPECT_EQ(LedgerProfile().get_int(kLastSelection, "PFilterOn", -1), 1);
    // The filter command shows the wait state once.
    EXPECT_EQ(host_.wait_count, 1);
    view_.OnCommand(CmdShowAll);
    EXPECT_EQ(Remarks(), (std::vector<std::string>{"ax", "b", "cx"}));
    EXPECT_FALSE(view_.IsCommandEnabled(CmdShowAll));
    // Showing all deals also clears the stored switch, so the ledger opens unfiltered the next
    // time.
    EXPECT_EQ(LedgerProfile().get_int(kLastSelection, "PFilterOn", -1), 0);
    // A filter every deal passes switches itself off.
    dialogs_.filters.push_back([](FilterDialogValues&) { return true; });
    view_.OnCommand(CmdFilter);
    EXPECT_EQ(doc_.shownCount, 3);
    EXPECT_FALSE(view_.IsContextMenuItemEnabled(CmdShowAll));
    EXPECT_EQ(LedgerProfile().get_int(kLastSelection, "PFilterOn", -1), 0);
}

TEST_F(LedgerTable, EditsUnderAFilterReachTheFile) {
    Show({Closed("ax"), Closed("b"), Closed("cx"), Closed("dx")});
    dialogs_.filters.push_back([](FilterDialogValues& values) {
        values.remark = 'x';
        return true;
    });
    view_.OnCommand(CmdFilter);
    // With "b" hidden, rows 2, 3 and 4 are "ax", "cx" and "dx"; row 3 is "cx".
    view_.Select(3, 1, true);
    view_.OnCommand(CmdMoveUp); // cx above ax
    boxes_.script({platform::MbAnswer::Yes});
    view_.Select(4, 1, true);
    view_.OnCommand(CmdDeleteDeal); // dx
    // "ax" and "cx" trade their places in the full list while the hidden "b" keeps its place
    // between them. "dx" is left out because it was deleted and not merely hidden.
    EXPECT_EQ(SavedRemarks(), (std::vector<std::string>{"cx", "b", "ax"}));
}

} // namespace
} // namespace tallybook
