// Code texts, daily bars and the one-day list of the stock edition over the described market.
#include "stock_market.h"

#include "core/engine/pkizami.h"
#include "stock/data/stock_hiashi_data.h"
#include "stock/data/stock_list.h"
#include "stock/docs/method_title.h"
#include "stock/docs/series.h"
#include "stock/engine/cmorvid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using morvid::CODE_KIND_CONTRACTS;
using morvid::CODE_KIND_SPOT;
using morvid::DailyBar;
using morvid::FILL_EXCLUDE_GIVEN;
using morvid::FILL_FROM_GIVEN;
using morvid::KIZAMI_FIXED;
using morvid::KIZAMI_VARIABLE;
using morvid::LIST_ALL_CODES;
using morvid::LIST_FAVOURITES;
using morvid::PKizami;
using morvid::VALUE_CLOSE;
using morvid::VALUE_EXRIGHTS;
using morvid::VALUE_HIGH;
using morvid::VALUE_LOW;
using morvid::VALUE_OPEN;
using morvid::VALUE_VOLUME;
using namespace morvid::stock;
using namespace morvid::stock::test;

TEST(StockCodes, OrderKindsAndIndexCodes) {
    EXPECT_EQ(Codes()->CollectCodes(CODE_KIND_SPOT),
              (std::vector<std::string>{"130", "1001", "7203", "9990", "9991", "A123"}));
    EXPECT_EQ(Codes()->CollectCodes(CODE_KIND_CONTRACTS), std::vector<std::string>{"101"});
    std::vector<std::string> codes = {"7203", "A123", "1001", "130", "B1", "99"};
    std::sort(codes.begin(), codes.end(), CodeLess);
    EXPECT_EQ(codes, (std::vector<std::string>{"99", "130", "1001", "7203", "A123", "B1"}));
    const struct {
        const char* code;
        bool index;
    } indexes[] = {{"1001", true}, {"1000", true}, {"1299", true}, {"1300", false}, {"999", false}, {"A123", false}};
    for (const auto& c : indexes)
        EXPECT_EQ(IsIndexCode(c.code), c.index) << c.code;
    std::string name;
    EXPECT_EQ(Codes()->LookupCodeName("101", name, CODE_KIND_SPOT), 0);
    EXPECT_EQ(Codes()->LookupCodeName("7203", name, CODE_KIND_SPOT), CODE_KIND_SPOT);
    EXPECT_EQ(Codes()->FormatCodeLabel("7203"), "7203  " + name);
    EXPECT_EQ(Codes()->FormatCodeLabel("X9"), "X9  ");
}

// Records what the list gives its items.
class RecordedList : public PStockList {
public:
    RecordedList() : PStockList(Codes()) {}
    int AddItem(const std::string& code) override {
        items.push_back(code);
        return static_cast<int>(items.size()) - 1;
    }
    int SetItemCode(int index, const std::string& code) override {
        attached.emplace_back(index, code);
        return 1;
    }
    void ResetItems() override {
        items.clear();
        attached.clear();
    }
    std::vector<std::string> items;
    std::vector<std::pair<int, std::string>> attached;
};

TEST(StockCodes, ListFillsByCodeText) {
    RecordedList list;
    list.FillFromCodes({"7203", "130"}, FILL_FROM_GIVEN | CODE_KIND_SPOT);
    EXPECT_EQ(list.items, (std::vector<std::string>{"7203", "130"}));
    EXPECT_EQ(list.attached.back(), (std::pair<int, std::string>{1, "130"}));
    list.FillFromCodes({"7203", "130"}, FILL_FROM_GIVEN | FILL_EXCLUDE_GIVEN | CODE_KIND_SPOT);
    EXPECT_EQ(list.items, (std::vector<std::string>{"1001", "9990", "9991", "A123"}));
    EXPECT_EQ(list.attached.size(), 4u);
    list.FillByKind(CODE_KIND_CONTRACTS);
    EXPECT_EQ(list.items, std::vector<std::string>{"101"});
}

// A fill of the last rows only gives what the whole fill and its tail give: the values, the index
// of the first row and the scale; where it declines, the whole fill has nothing either.
TEST(StockSources, AFillOfTheLastRowsIsTheTailOfTheWholeFill) {
    const int kinds[] = {VALUE_OPEN, VALUE_HIGH, VALUE_LOW, VALUE_CLOSE, VALUE_VOLUME, VALUE_EXRIGHTS, 9};
    for (const char* code : {"7203", "1001", "9991", "A123", ""})
        for (int kind : kinds)
            for (int n : {-3, 0, 1, 10, MARKET_DAYS - 1, MARKET_DAYS, MARKET_DAYS + 5}) {
                SCOPED_TRACE(testing::Message() << "code " << code << " kind " << kind << " n " << n);
                PStockHiashiData whole(code), tail(code);
                const int rows = whole.FillValues(kind);
                std::vector<std::int32_t> expected;
                const int expected_first = whole.GetIntTail(expected, n);
                int first = -1;
                if (!tail.FillTailValues(kind, n, first)) {
                    EXPECT_EQ(rows, 0);
                    EXPECT_TRUE(tail.values().empty());
                    continue;
                }
                EXPECT_EQ(first, expected_first);
                EXPECT_EQ(tail.values(), expected);
                EXPECT_EQ(tail.GetScale(), whole.GetScale());
            }
}

// Closes and ex-rights values read in one pass are what their own fills give, with the closes'
// scale, over buffers that held a longer series before; without prices nothing is touched.
TEST(StockSources, ClosesAndExRightsInOnePassAreTheirFills) {
    for (const char* code : {"7203", "1001", "130", "9990", "9991", "A123", ""}) {
        SCOPED_TRACE(code);
        PStockHiashiData one(code), fills(code);
        std::vector<std::int32_t> closes(MARKET_DAYS + 7, -5), exrights(MARKET_DAYS + 7, -5);
        if (!one.FillClosesAndExrights(closes, exrights)) {
            EXPECT_EQ(fills.FillValues(VALUE_CLOSE), 0);
            EXPECT_EQ(closes, std::vector<std::int32_t>(MARKET_DAYS + 7, -5));
            continue;
        }
        fills.FillValues(VALUE_EXRIGHTS);
        EXPECT_EQ(exrights, fills.values());
        fills.FillValues(VALUE_CLOSE);
        EXPECT_EQ(closes, fills.values());
        EXPECT_EQ(one.GetScale(), fills.GetScale());
        EXPECT_EQ(one.GetMaxValue(), fills.GetMaxValue());
    }
}

// A reader of the last rows gives the series of those rows as the whole reader does, whether the
// last days hold them or not (days without a record, a code that ended, one without prices).
TEST(StockSources, AReaderOfTheLastRowsGivesTheirSeries) {
    for (const char* code : {"7203", "1001", "130", "9990", "9991", "A123"})
        for (int n : {1, 10, 100, 149, 150, 151, MARKET_DAYS - 1, MARKET_DAYS, MARKET_DAYS + 5}) {
            SCOPED_TRACE(testing::Message() << "code " << code << " rows " << n);
            PStockHiashiData whole(code), part(code, n);
            ASSERT_EQ(part.IsValid(), whole.IsValid());
            if (!whole.IsValid()) continue;
            const Series expected = ReadSeries(whole, n), series = ReadSeries(part, n);
            EXPECT_EQ(series.closes, expected.closes);
            EXPECT_EQ(series.opens, expected.opens);
            EXPECT_EQ(series.exrights, expected.exrights);
            EXPECT_TRUE(std::equal(series.dates.begin() + series.first_row, series.dates.end(),
                                   expected.dates.begin() + expected.first_row, expected.dates.end()));
        }
    // The period alone is read.
    EXPECT_LT(PStockHiashiData("7203", 10).rows().size(), PStockHiashiData("7203").rows().size());
}

// One source reading code after code (a long history after a short one and the reverse) gives
// what a fresh source gives, up to the position it stops at: the same rows before it and the same
// values of every kind; over the whole calendar also the same extremes.
TEST(StockSources, ASourceReadAgainIsAFreshSourceUpToItsEnd) {
    const int kinds[] = {VALUE_OPEN, VALUE_HIGH, VALUE_LOW, VALUE_CLOSE, VALUE_VOLUME, VALUE_EXRIGHTS};
    PStockHiashiData reused;
    for (const char* code : {"7203", "A123", "130", "9991", "1001", "", "7203"}) {
        PStockHiashiData fresh(code);
        std::vector<int> ends = {0, ledra::Stock::Days};
        if (!fresh.rows().empty())
            for (std::size_t row : {std::size_t{0}, fresh.rows().size() / 2, fresh.rows().size() - 1})
                ends.push_back(fresh.rows()[row] + 1);
        for (int end : ends) {
            SCOPED_TRACE(testing::Message() << "code " << code << " end " << end);
            reused.ReadCode(code, end);
            std::vector<std::uint16_t> rows;
            for (std::uint16_t p : fresh.rows())
                if (p < end) rows.push_back(p);
            EXPECT_EQ(reused.rows(), rows);
            EXPECT_EQ(reused.IsValid(), fresh.IsValid() && !rows.empty());
            EXPECT_EQ(reused.code(), code);
            for (int kind : kinds) {
                fresh.FillValues(kind);
                ASSERT_EQ(reused.FillValues(kind), static_cast<int>(rows.size())) << kind;
                EXPECT_TRUE(std::equal(reused.values().begin(), reused.values().end(), fresh.values().begin())) << kind;
                // Nothing read has no scale of its own.
                if (!rows.empty()) {
                    EXPECT_EQ(reused.GetScale(), fresh.GetScale()) << kind;
                }
            }
            if (end == ledra::Stock::Days) {
                EXPECT_EQ(reused.GetMaxValue(), fresh.GetMaxValue());
                EXPECT_EQ(reused.GetMinValue(), fresh.GetMinValue());
            }
        }
    }
}

// The rows are the positions from a code's first record to its last but the days without one, as
// a plain walk over the positions finds them: over the whole calendar and read up to every
// position (a code with a record every day, one with a day without, one recorded without trade).
TEST(StockSources, RowsAreThePositionsWithARecord) {
    PStockHiashiData reused;
    for (const char* code : {"7203", "9990", "9991", "130"}) {
        PStockHiashiData whole(code);
        ASSERT_TRUE(whole.IsValid()) << code;
        const ledra::Stock& s = whole.stock();
        std::vector<std::uint16_t> expected;
        for (int p = s.begin(); p < s.end(); ++p)
            if (!s.is_closed(p)) expected.push_back(static_cast<std::uint16_t>(p));
        EXPECT_EQ(whole.rows(), expected) << code;
        for (int end = s.begin(); end <= s.end(); ++end) {
            reused.ReadCode(code, end);
            const auto upto = std::lower_bound(expected.begin(), expected.end(), end);
            ASSERT_TRUE(std::equal(reused.rows().begin(), reused.rows().end(), expected.begin(), upto))
                << code << " end " << end;
        }
    }
    const PStockHiashiData gap("9990");
    EXPECT_EQ(gap.rows().size(), static_cast<std::size_t>(MARKET_DAYS - 1));
    EXPECT_EQ(gap.FindRowOfDate(ledra::Date(2005, 5, 23)), gap.FindRowOfDate(ledra::Date(2005, 5, 24)));
    EXPECT_EQ(gap.FindRowOfPosition(ledra::Stock::datepos(ledra::Date(2005, 5, 23))), -1);
}

TEST(StockSources, RowsForEveryDayWithARecord) {
    PStockHiashiData source("7203");
    ASSERT_TRUE(source.IsValid());
    ASSERT_EQ(source.FillValues(VALUE_CLOSE), MARKET_DAYS);
    EXPECT_EQ(source.GetFirstDate(), Day(0));
    EXPECT_EQ(source.GetLastDate(), Day(MARKET_DAYS - 1));
    EXPECT_EQ(source.GetMaxValue(), 3500);
    EXPECT_EQ(source.GetMinValue(), 1800);
    EXPECT_DOUBLE_EQ(source.GetScale(), 1.0);
    // 2005-04-01 has a record without trade: a row of 0s with ex-rights 100.
    const int untraded = source.FindRowOfDate(ledra::Date(2005, 4, 1));
    ASSERT_GE(untraded, 0);
    EXPECT_EQ(source.FindRowOfPosition(source.rows()[static_cast<std::size_t>(untraded)]), untraded);
    EXPECT_EQ(source.values()[static_cast<std::size_t>(untraded)], 0);
    for (int kind : {VALUE_OPEN, VALUE_HIGH, VALUE_LOW, VALUE_VOLUME}) {
        source.FillValues(kind);
        EXPECT_EQ(source.values()[static_cast<std::size_t>(untraded)], 0) << kind;
    }
    source.FillValues(VALUE_EXRIGHTS);
    EXPECT_DOUBLE_EQ(source.GetScale(), 1.0);
    EXPECT_EQ(source.values()[static_cast<std::size_t>(untraded)], 100);
    EXPECT_EQ(source.values()[static_cast<std::size_t>(source.FindRowOfDate(ledra::Date(2005, 6, 1)))], 150);
    // A Saturday finds the Monday after it; a day after the last row none.
    EXPECT_EQ(source.FindRowOfDate(ledra::Date(2005, 3, 5)), source.FindRowOfDate(ledra::Date(2005, 3, 7)));
    EXPECT_EQ(source.FindRowOfDate(ledra::Date(2007, 1, 1)), -1);
    EXPECT_EQ(source.FindRowOfPosition(0), -1);

    std::vector<std::int32_t> tail;
    EXPECT_EQ(source.GetIntTail(tail, 10), MARKET_DAYS - 10);
    EXPECT_EQ(tail.size(), 10u);

    PStockHiashiData none("A123");
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.FillValues(VALUE_CLOSE), 0);
    EXPECT_EQ(none.GetLastDate(), ledra::Stock::date(ledra::Stock::Days - 1));
    EXPECT_EQ(none.GetFirstDate(), ledra::Stock::earliest_date());

    PStockHiashiData dead("9991");
    ASSERT_TRUE(dead.IsValid());
    EXPECT_EQ(dead.FillValues(VALUE_CLOSE), MARKET_DAYS);
    EXPECT_EQ(dead.GetMaxValue(), 0);
    EXPECT_EQ(dead.GetMinValue(), 0);

    std::int32_t low = -1, high = -1;
    GetLowHigh("7203", 0, MARKET_DAYS - 1, low, high);
    EXPECT_EQ(low, 1800 - 10 < 1800 ? 1800 : 1790);
    EXPECT_EQ(high, 3500);
    GetLowHigh("9991", 0, MARKET_DAYS - 1, low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
}

// The list's labels, of its codes and names, are the code table's labels of its codes, a
// favourite that is not listed included.
TEST(StockSources, ADayListLabelsItsCodesAsTheCodeTable) {
    const PStockListData lists[] = {PStockListData(*Codes(), LIST_ALL_CODES),
                                    PStockListData(*Codes(), LIST_FAVOURITES, {"7203", "B1", "130"})};
    for (const PStockListData& list : lists) {
        ASSERT_EQ(list.names().size(), list.codes().size());
        for (std::size_t i = 0; i < list.codes().size(); ++i)
            EXPECT_EQ(StockCodeTables::CodeLabel(list.codes()[i], list.names()[i]),
                      Codes()->FormatCodeLabel(list.codes()[i]));
    }
}

TEST(StockSources, OneDayOfAllCodes) {
    PStockListData all(*Codes(), LIST_ALL_CODES);
    EXPECT_EQ(all.codes(), Codes()->CollectCodes(CODE_KIND_SPOT));
    all.SetDate(ledra::Date(2005, 3, 1));
    EXPECT_EQ(all.chosen_position(), DayPos(40));
    const struct {
        const char* code;
        double close; // in currency units
        std::int32_t exrights;
    } rows[] = {{"130", 121, 100}, {"9990", 500, 100}, {"9991", 0, 100}};
    for (const auto& r : rows) {
        const auto at = std::find(all.codes().begin(), all.codes().end(), r.code) - all.codes().begin();
        DailyBar bar;
        double scale = 0;
        EXPECT_EQ(all.GetBarAt(static_cast<int>(at), bar, scale), r.code);
        EXPECT_DOUBLE_EQ(bar.close * scale, r.close) << r.code;
        EXPECT_EQ(bar.exrights, r.exrights) << r.code;
    }
    DailyBar bar;
    double scale = 0;
    const auto a123 = std::find(all.codes().begin(), all.codes().end(), "A123") - all.codes().begin();
    // Listed without records: inside its window, a day without trade.
    EXPECT_EQ(all.GetBarAt(static_cast<int>(a123), bar, scale), "A123");
    EXPECT_EQ(bar.close, 0);
    EXPECT_DOUBLE_EQ(scale, 1.0);
    EXPECT_EQ(all.GetBarAt(99, bar, scale), "");

    PStockListData favourites(*Codes(), LIST_FAVOURITES, {"7203", "130"});
    EXPECT_EQ(favourites.codes(), (std::vector<std::string>{"7203", "130"}));
}

TEST(StockTitles, StepSettingInTheTitle) {
    const std::string label = Codes()->FormatCodeLabel("7203");
    PKizami bands;
    bands.kind = KIZAMI_FIXED;
    bands.SetCount(7);
    bands.kind = KIZAMI_FIXED;
    EXPECT_EQ(MethodTitle(*Codes(), "7203", bands, 1800, 3500),
              label + "  固定キザミ  1円/分-[2000円]-5円/分-[3000円]-10円/分");
    EXPECT_EQ(MethodTitle(*Codes(), "7203", bands, 2500, 2600), label + "  固定キザミ  5円/分");
    PKizami one;
    one.kind = KIZAMI_FIXED;
    one.steps = {3};
    EXPECT_EQ(MethodTitle(*Codes(), "7203", one, 1800, 2500), label + "  固定キザミ  3円/分-[2000円]-3円/分");
    PKizami variable;
    variable.kind = KIZAMI_VARIABLE;
    variable.value = 120;
    EXPECT_EQ(MethodTitle(*Codes(), "7203", variable, 1800, 3500), label + "  変動キザミ  120分の1");
    EXPECT_EQ(MethodTitle(*Codes(), "7203", PKizami(), 1800, 3500), label + "  標準キザミ");
}

} // namespace
