// One deal over the described market (ledger.desc): its profit, the current price of its
// estimated side, its name, its cells and the exchange with the deal dialog.
#include "engine/dealing_data.h"
#include "engine/ledger_dates.h"
#include "engine/ledger_market.h"

#include <gtest/gtest.h>

#include <limits>

namespace tallybook {
namespace {

using ledra::Date;

// Builds a closed deal, so both prices count as given and no estimate replaces them. One quantity
// serves both sides; a test that needs unequal quantities changes a side afterwards.
CDealingData Deal(float sell, float buy, float quantity, std::uint32_t multiplier, float fee, bool fixed) {
    CDealingData deal;
    deal.code = "1301";
    deal.sides[SellSide] = {Date(2024, 3, 15), sell, quantity};
    deal.sides[BuySide] = {Date(2024, 3, 1), buy, quantity};
    deal.multiplier = multiplier;
    deal.fee = fee;
    deal.fixedFee = fixed ? 1 : 0;
    deal.closed = 1;
    return deal;
}

TEST(DealProfit, IsTheAmountsLessTheFeesInWholeYen) {
    struct Case {
        const char* what;
        CDealingData deal;
        std::int64_t profit;
    };
    // The profit is the sell amount less the buy amount less a fee on each side. First row: 1000 x
    // 100 = 100000 and 900 x 100 = 90000, with fees of 100 and 90, leave 9810. In the row of three
    // billion each, the amounts cancel and two fees of 3000000 remain. A remainder of 301.5 - 300
    // = 1.5 gives 1.
    const Case cases[] = {
        {"a rate of 0.1 per cent on each side", Deal(1000, 900, 100, 1, 0.1f, false), 9810},
        {"a fixed fee of 500 a side", Deal(1000, 900, 100, 1, 500, true), 9000},
        {"beyond 32 bits", Deal(30000, 29000, 100, 1000, 0, false), 100000000},
        {"a loss", Deal(900, 1000, 100, 1, 0, false), -10000},
        {"amounts of three billion each", Deal(30000, 30000, 100, 1000, 0.1f, false), -6000000},
        {"fractions of a unit are truncated", Deal(100.5f, 100, 3, 1, 0, false), 1},
        {"a rate of 100 per cent", Deal(1000, 900, 1, 1, 100, false), -1800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.deal.CalcProfit(), c.profit) << c.what;
}

TEST(DealProfit, ADamagedFilesAmountsSaturateInsteadOfOverflowing) {
    const float huge = std::numeric_limits<float>::max();
    // The sell amount alone is far beyond 64 bits and stops at the maximum. The buy price of -1
    // makes a negative amount, so subtracting it would push past the maximum once more: the
    // subtraction has to saturate as well as the conversion.
    CDealingData gain = Deal(huge, -1, 1, 999999, 0, false);
    gain.sides[SellSide].quantity = huge;
    EXPECT_EQ(gain.CalcProfit(), std::numeric_limits<std::int64_t>::max());
    // The mirror case: the sell amount stops at the minimum, and taking off the positive buy
    // amount of 999999 must not wrap round to a gain.
    CDealingData loss = Deal(-huge, 1, 1, 999999, 0, false);
    loss.sides[SellSide].quantity = huge;
    EXPECT_EQ(loss.CalcProfit(), std::numeric_limits<std::int64_t>::min());
    // An amount that is not a number counts as 0, so 0 less the buy amount of 1 gives -1.
    // Converting NaN to an integer directly would be undefined behaviour.
    EXPECT_EQ(Deal(std::numeric_limits<float>::quiet_NaN(), 1, 1, 1, 0, false).CalcProfit(), -1);
    // The helpers are also checked on their own, one step past each end of the range.
    EXPECT_EQ(AddProfits(std::numeric_limits<std::int64_t>::max(), 1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(SubtractProfits(std::numeric_limits<std::int64_t>::min(), 1), std::numeric_limits<std::int64_t>::min());
}

TEST(CurrentPrice, IsTheLatestValidCloseOnOrBeforeTheDay) {
    struct Case {
        const char* what;
        std::string code;
        Date delivery;
        float strike;
        Date asked;
        float price;
        Date found;
    };
    const Date newest(2026, 4, 30);
    // The search goes back from the asked day to the last valid close. For 1301 it passes 30 April
    // (no trade) and 29 April (no record) and ends at 1010 on 28 April. Where nothing is found the
    // price is 0 and the date stays as asked. A negative strike means a call.
    const Case cases[] = {
        {"skips a day without trade and a day without record", "1301", {}, 0, newest, 1010, Date(2026, 4, 28)},
        {"a weekend asks the Friday before", "1301", {}, 0, Date(2026, 4, 26), 985, Date(2026, 4, 24)},
        {"a market letter that is not listed", "1301.q", {}, 0, newest, 0, newest},
        {"an unknown code", "9999", {}, 0, newest, 0, newest},
        {"before the calendar", "1301", {}, 0, Date(2020, 1, 6), 0, Date(2020, 1, 6)},
        {"an expired contract: its last close", "NK", Date(2026, 3, 13), 0, newest, 39500, Date(2026, 3, 12)},
        {"a running contract", "NK", Date(2026, 12, 11), 0, newest, 40000, newest},
        {"a call", "NK", Date(2026, 12, 11), -20000, newest, 500, newest},
        {"a contract month's first day finds its contract", "NK", Date(2026, 12, 1), 0, newest, 40000, newest},
    };
    for (const Case& c : cases) {
        CDealingData deal;
        deal.code = c.code;
        deal.delivery = c.delivery;
        deal.strike = c.strike;
        // GetCurrentPrice takes the date by reference and moves it to the day of the close it
        // found, so it gets a copy and both results can be checked.
        Date date = c.asked;
        EXPECT_EQ(deal.GetCurrentPrice(date), c.price) << c.what;
        EXPECT_EQ(date, c.found) << c.what;
    }
}

TEST(DealName, NamesTheInstrumentWithItsContract) {
    struct Case {
        std::string code;
        Date delivery;
        float strike;
        std::string name;
    };
    // A futures contract is named by its month, an option by its full date, strike and call
    // letter; the sign of the strike does not appear in the name. A known code is not enough: NK
    // with a delivery that the market lacks gives No Data, as an unknown code does.
    const Case cases[] = {
        {"1301", {}, 0, "甲水産"},
        {"1301.t", {}, 0, "甲水産"},
        {"NK", Date(2026, 12, 1), 0, "乙指数先物 26/12"},
        {"NK", Date(2026, 12, 11), -20000, "乙指数先物 26/12/11 20000C"},
        {"9999", {}, 0, "[9999]No Data"},
        {"NK", Date(2027, 6, 11), 0, "[NK]No Data"},
    };
    for (const Case& c : cases) {
        CDealingData deal;
        deal.code = c.code;
        deal.delivery = c.delivery;
        deal.strike = c.strike;
        EXPECT_EQ(deal.GetDisplayName(), c.name) << c.code;
    }
}

TEST(DealCells, GreyTheEstimatedSideAndReddenALoss) {
    CDealingData open = Deal(900, 1000, 100, 1, 0, false);
    // Bought and still open: the buy side is real and the sell side is an estimate, which its
    // three cells must show in grey.
    open.closed = 0;
    open.openingSide = BuySide;
    const platform::ui::Colorref normal = platform::ui::rgb(0, 0, 0);
    // The cell functions write the colour just when they have something to mark and otherwise
    // leave the caller's value, so it must be set beforehand. The three calls below share one
    // variable because none of them may touch it.
    platform::ui::Colorref colour = normal;
    open.GetSideDateCell(BuySide, colour);
    open.GetSidePriceCell(BuySide, colour);
    open.GetSideQuantityCell(BuySide, colour);
    EXPECT_EQ(colour, normal);
    for (int i = 0; i < 3; ++i) {
        // The reset keeps the grey of one cell from passing for that of the next.
        colour = normal;
        if (i == 0) open.GetSideDateCell(SellSide, colour);
        if (i == 1) open.GetSidePriceCell(SellSide, colour);
        if (i == 2) open.GetSideQuantityCell(SellSide, colour);
        EXPECT_EQ(colour, kEstimateColour) << i;
    }
    colour = normal;
    EXPECT_EQ(open.GetProfitCell(colour), -10000);
    EXPECT_EQ(colour, kLossColour);
    CDealingData closed = Deal(1000, 900, 100, 1, 0, false);
    colour = normal;
    closed.GetSidePriceCell(SellSide, colour);
    EXPECT_EQ(closed.GetProfitCell(colour), 10000);
    EXPECT_EQ(colour, normal);
    // The closed deal reports 24/03/15, the later of its two dates; an open deal has no closing
    // date and gives the empty Date.
    EXPECT_EQ(closed.GetClosingDate(), Date(2024, 3, 15));
    EXPECT_EQ(open.GetClosingDate(), Date());
}

TEST(DealRead, AnOpenDealGetsAFreshEstimateEachTimeItIsRead) {
    CDealingData deal;
    // The line holds the sell side's date, price and quantity, then the buy side's. The flag
    // before the remark is 0, so the stored sell side, a price of 1 on 24/03/15, is a stale
    // estimate: reading replaces it with 1010 of 28 April 2026 and keeps the bought side's 900.
    deal.Parse("      1301,        ,       0,0,     1,24/03/15,              1,       100,24/03/01,"
               "            900,       100,1,0,       0.100,0,test");
    EXPECT_EQ(deal.closed, 0);
    EXPECT_EQ(deal.sides[SellSide].date, Date(2026, 4, 28));
    EXPECT_EQ(deal.sides[SellSide].price, 1010);
    EXPECT_EQ(deal.sides[BuySide].price, 900);
    // A closed deal keeps what the file says.
    deal.Parse("      1301,        ,       0,0,     1,24/03/15,              1,       100,24/03/01,"
               "            900,       100,1,0,       0.100,1,test");
    // The second line differs just in the closed flag, and it is read into the same object, so the
    // earlier estimate must give way to the file's values.
    EXPECT_EQ(deal.sides[SellSide].date, Date(2024, 3, 15));
    EXPECT_EQ(deal.sides[SellSide].price, 1);
}

// Supplies the entry of one side. Price, quantity and date are fixed, so a test can tell them from
// the estimate on the other side; the remark contains a line break on purpose.
DealDialogValues Entry(std::string code, std::string delivery, std::string strike, int kind, int side) {
    DealDialogValues values;
    values.code = std::move(code);
    values.deliveryText = std::move(delivery);
    values.strikeText = std::move(strike);
    values.kind = kind;
    values.side = side;
    values.dateText = "26/04/01";
    values.price = 900;
    values.quantity = 2;
    values.multiplier = 1000;
    values.feeKind = FeeFixed;
    values.fee = 100;
    values.remark = "line\r\nbreak";
    return values;
}

TEST(DealFromDialog, ANewDealEstimatesItsOtherSide) {
    struct Case {
        DealDialogValues entry;
        Date delivery;
        float strike;
        float estimate;
    };
    // The kind decides how the strike is stored: 20000 becomes -20000 for a call, stays 20000 for
    // a put and becomes 0 for futures. A delivery given as a month becomes its first day. The put
    // has no close to take, so its estimate is 0.
    const Case cases[] = {
        {Entry("NK", "26/12", "", FuturesKind, BuySide), Date(2026, 12, 1), 0, 40000},
        {Entry("NK", "26/12/11", "20000", CallKind, BuySide), Date(2026, 12, 11), -20000, 500},
        {Entry("NK", "26/12/11", "20000", PutKind, SellSide), Date(2026, 12, 11), 20000, 0},
        // A strike left over from another kind names no option.
        {Entry("NK", "26/12", "20000", FuturesKind, SellSide), Date(2026, 12, 1), 0, 40000},
        {Entry("1301", "", "", SpotKind, SellSide), Date(), 0, 1010},
    };
    for (const Case& c : cases) {
        CDealingData deal;
        deal.CreateFromDialog(c.entry);
        const int entered = c.entry.side;
        const int other = entered == SellSide ? BuySide : SellSide;
        EXPECT_EQ(deal.delivery, c.delivery) << c.entry.deliveryText;
        EXPECT_EQ(deal.strike, c.strike) << c.entry.kind;
        EXPECT_EQ(deal.openingSide, entered);
        EXPECT_EQ(deal.newMark, 1);
        EXPECT_EQ(deal.closed, 0);
        EXPECT_EQ(deal.sides[entered], (DealSide{Date(2026, 4, 1), 900, 2}));
        // The estimated side takes over the entered quantity, so the profit compares equal amounts
        // of the same instrument.
        EXPECT_EQ(deal.sides[other].quantity, 2);
        EXPECT_EQ(deal.sides[other].price, c.estimate) << c.entry.code;
        // A deal is one line of the ledger file, so a line break in the remark would cut it in
        // two.
        EXPECT_EQ(deal.remark, "linebreak");
        EXPECT_EQ(deal.fixedFee, 1);
        EXPECT_EQ(deal.multiplier, 1000u);
    }
}

TEST(DealFromDialog, CloseAndCorrectionFillTheDialogFromTheDeal) {
    CDealingData deal;
    deal.CreateFromDialog(Entry("NK", "26/03", "", FuturesKind, BuySide));
    DealDialogValues close;
    // Closing leaves the date to the caller, whereas the correction below fills in the deal's own
    // date.
    close.dateText = "26/04/30";
    deal.FillDialog(CloseDealMode, deal.OpeningSide(), close);
    EXPECT_EQ(close.title, "手仕舞い");
    EXPECT_EQ(close.mode, CloseDealMode);
    EXPECT_EQ(close.price, 39500); // the expired contract's last close
    EXPECT_EQ(close.quantity, 2);
    // The side handed over is the opening one; the dialog gets its opposite, since a bought deal
    // is closed by selling.
    EXPECT_EQ(close.side, SellSide);
    EXPECT_EQ(close.dateText, "26/04/30");
    // The delivery comes back as a full date although the deal was entered as 26/03: the deal
    // holds the first day of the month.
    EXPECT_EQ(close.deliveryText, "26/03/01");
    EXPECT_EQ(close.strikeText, "");
    EXPECT_EQ(close.feeKind, FeeFixed);

    DealDialogValues correct;
    deal.FillDialog(ModifyDealMode, BuySide, correct);
    EXPECT_EQ(correct.title, "取引の修正");
    EXPECT_EQ(correct.dateText, "26/04/01");
    EXPECT_EQ(correct.price, 900);
    EXPECT_EQ(correct.side, BuySide);

    close.price = 39000;
    close.quantity = 3;
    close.dateText = "26/03/12";
    // The deal is marked closed before the update, so the price taken over is a real one and no
    // longer an estimate.
    deal.closed = 1;
    deal.UpdateFromDialog(close);
    // Date and price go to the closing side alone, but the quantity goes to both: the bought side
    // keeps 26/04/01 and 900 and changes from 2 to 3.
    EXPECT_EQ(deal.sides[SellSide], (DealSide{Date(2026, 3, 12), 39000, 3}));
    EXPECT_EQ(deal.sides[BuySide], (DealSide{Date(2026, 4, 1), 900, 3}));
    EXPECT_EQ(deal.delivery, Date(2026, 3, 1));
    EXPECT_EQ(deal.openingSide, BuySide);
}

TEST(LedgerDates, OnlyYearsThatComeBackFromTheFile) {
    // The file keeps two digits of the year, so 50 reads as 1950 and 49 as 2049. A date outside
    // those hundred years would return as a different one: 2050 as 1950.
    EXPECT_TRUE(SurvivesTheFile(Date(1950, 1, 1)));
    EXPECT_TRUE(SurvivesTheFile(Date(2049, 12, 31)));
    EXPECT_FALSE(SurvivesTheFile(Date(2050, 1, 1)));
    EXPECT_FALSE(SurvivesTheFile(Date(1949, 12, 31)));
    EXPECT_FALSE(SurvivesTheFile(Date()));
    // Without a day the first of the month stands in; an empty text gives the empty Date, which
    // means no delivery.
    EXPECT_EQ(DeliveryOf("26/12"), Date(2026, 12, 1));
    EXPECT_EQ(DeliveryOf("26/12/11"), Date(2026, 12, 11));
    EXPECT_EQ(DeliveryOf(""), Date());
    EXPECT_EQ(NewestTradingDay(), Date(2026, 4, 30));
}

} // namespace
} // namespace tallybook
