#include "market.h"

#include "engine/dual_futures_doc.h"
#include "engine/multi_futures_doc2.h"
#include "engine/single_futures_doc.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corspr;
using ledra::Date;
using ledra::Month;
using ledra::Stock;
using ledra::StockCode;

namespace {

struct ViewsRecorder : DocumentViews {
    void UpdateAllViews(const void* sender, long hint) override { updates.emplace_back(sender, hint); }
    std::vector<std::pair<const void*, long>> updates;
};

PendingSelection pair(const char* code1, Date date1, const char* code2, Date date2, int r1 = 1, int r2 = 1) {
    PendingSelection p;
    p.code1 = StockCode(code1);
    p.code2 = StockCode(code2);
    p.date1 = date1;
    p.date2 = date2;
    p.ratio1 = r1;
    p.ratio2 = r2;
    return p;
}

TEST(SingleFuturesDoc, OpensAContractOrFails) {
    SingleFuturesDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(pair("512", market::delivery(2025, 11), "", Date())));
    EXPECT_EQ(doc.GetTitle(), "Tesbel 25/11");
    EXPECT_EQ(doc.stock->begin(), market::pos(Date(2025, 3, 3)));
    EXPECT_EQ(doc.strike, 0);
    struct Case {
        const char* code;
        Date delivery;
    } failures[] = {{"512", market::delivery(2027, 3)}, {"999", market::delivery(2025, 11)}, {"512", Date()}};
    for (const Case& k : failures) {
        SingleFuturesDoc missing;
        EXPECT_FALSE(missing.OnNewDocument(pair(k.code, k.delivery, "", Date()))) << k.code;
    }
    SingleFuturesDoc spot;
    ASSERT_TRUE(spot.OnNewDocument(pair("1001", Date(), "", Date())));
    EXPECT_EQ(spot.GetTitle(), "Maruko Index");
}

TEST(DualFuturesDoc, SpreadIsRatioTimesClosesOnCommonDays) {
    DualFuturesDoc doc;
    ASSERT_TRUE(doc.OnNewDocument(pair("512", market::delivery(2025, 11), "512", market::delivery(2025, 7), 2, 3)));
    ASSERT_TRUE(doc.spread);
    const int begin = market::pos(Date(2025, 3, 3));
    const int end = market::pos(Date(2025, 7, 10)) + 1;
    EXPECT_EQ(doc.begin, begin);
    EXPECT_EQ(doc.end, end);
    EXPECT_EQ(doc.spread->begin(), begin);
    EXPECT_EQ(doc.spread->end(), end);
    EXPECT_EQ(doc.GetTitle(), "Tesbel 25/11 : Tesbel 25/07");
    auto expected = [](Date d, Date second_close_day) {
        return 2 * market::close512(2025, 11, d) - 3 * market::close512(2025, 7, second_close_day);
    };
    const Date days[] = {Date(2025, 3, 3), Date(2025, 3, 5), Date(2025, 6, 16), Date(2025, 7, 10)};
    for (Date d : days) {
        EXPECT_TRUE(doc.spread->is_valid(market::pos(d)));
        EXPECT_EQ(doc.spread->get(market::pos(d)), expected(d, d));
    }
    // The second contract's untraded day carries its last close; its day without record is invalid.
    EXPECT_EQ(doc.spread->get(market::pos(Date(2025, 3, 4))), expected(Date(2025, 3, 4), Date(2025, 3, 3)));
    EXPECT_FALSE(doc.spread->is_valid(market::pos(Date(2025, 3, 11))));
    EXPECT_FALSE(doc.spread->is_inbound(begin - 1));
    EXPECT_FALSE(doc.spread->is_inbound(end));

    std::vector<std::pair<bool, double>> before;
    for (int p = begin; p < end; ++p)
        before.emplace_back(doc.spread->is_valid(p), doc.spread->get(p));
    doc.SwapContracts();
    EXPECT_EQ(doc.GetTitle(), "Tesbel 25/07 : Tesbel 25/11");
    EXPECT_EQ(doc.ratio1, 3);
    EXPECT_EQ(doc.ratio2, 2);
    EXPECT_EQ(doc.spread->get(market::pos(Date(2025, 3, 5))), -expected(Date(2025, 3, 5), Date(2025, 3, 5)));
    doc.SwapContracts();
    EXPECT_EQ(doc.GetTitle(), "Tesbel 25/11 : Tesbel 25/07");
    EXPECT_EQ(doc.ratio1, 2);
    EXPECT_EQ(doc.ratio2, 3);
    EXPECT_EQ(doc.begin, begin);
    EXPECT_EQ(doc.end, end);
    EXPECT_EQ(doc.spread->begin(), begin);
    EXPECT_EQ(doc.spread->end(), end);
    for (int p = begin; p < end; ++p) {
        const auto& [valid, value] = before[p - begin];
        ASSERT_EQ(doc.spread->is_valid(p), valid) << p;
        if (valid) {
            ASSERT_EQ(doc.spread->get(p), value) << p;
        }
    }

    doc.SetTradeRatios(1, 1);
    EXPECT_EQ(doc.spread->get(market::pos(Date(2025, 3, 5))), 40);
}

TEST(DualFuturesDoc, FailsWithoutACommonPeriod) {
    struct Case {
        Date first, second;
    } cases[] = {
        {market::delivery(2025, 1), market::delivery(2026, 10)}, // never traded together
        {market::delivery(2025, 11), market::delivery(2029, 1)}, // second missing
    };
    for (const Case& k : cases) {
        DualFuturesDoc doc;
        EXPECT_FALSE(doc.OnNewDocument(pair("512", k.first, "512", k.second)));
    }
}

TEST(DualFuturesDoc, SignalPairsGetAPositioning) {
    struct Case {
        const char* code;
        Date first, second;
        bool positioning;
    } cases[] = {
        {"512", market::delivery(2026, 1), market::delivery(2025, 10), true},
        {"512", market::delivery(2026, 1), market::delivery(2025, 9), true},
        {"512", market::delivery(2026, 1), market::delivery(2025, 8), true},
        {"512", market::delivery(2026, 1), market::delivery(2025, 11), false},
        {"512", market::delivery(2026, 1), market::delivery(2025, 7), false},
        {"512", market::delivery(2025, 10), market::delivery(2026, 1), false},
        {"513", market::delivery(2025, 12), market::delivery(2025, 8), false},
    };
    for (const Case& k : cases) {
        DualFuturesDoc doc;
        ASSERT_TRUE(doc.OnNewDocument(pair(k.code, k.first, k.code, k.second)));
        EXPECT_EQ(doc.positioning != nullptr, k.positioning) << k.code << ' ' << k.first.month();
        if (!doc.positioning) continue;
        const int x = market::pos(market::X);
        EXPECT_EQ(doc.positioning->get(x), 1);
        EXPECT_EQ(doc.positioning->get(x - 1), 0);
        EXPECT_EQ(doc.positioning->get(market::pos(market::X5)), -1);
        EXPECT_EQ(doc.positioning->begin(), market::pos(Date(2025, 5, 1)) + 15);

        // A ratio change builds a new one; a swap keeps the old one; back again a new one.
        doc.SetTradeRatios(2, 2);
        ASSERT_TRUE(doc.positioning);
        const Vaskos13bPositioning* kept = doc.positioning.get();
        doc.SwapContracts();
        EXPECT_EQ(doc.positioning.get(), kept);
        EXPECT_EQ(doc.positioning->get(x), 1);
        doc.SwapContracts();
        ASSERT_TRUE(doc.positioning);
        EXPECT_EQ(doc.positioning->get(x), 1);
        doc.OnCloseDocument();
        EXPECT_FALSE(doc.positioning);
        EXPECT_FALSE(doc.spread);
    }
}

TEST(MultiFuturesDoc, LoadsTheContractsTradingOnADate) {
    struct Case {
        Date date;
        bool loaded;
        int count;
        Date first_listing;
        Date next_listing; // none: to the window's end
        Month first_month;
    } cases[] = {
        {Date(2025, 9, 15), true, 8, Date(2025, 9, 1), Date(2025, 10, 1), Month(2025, 10)},
        {Date(2025, 9, 13), true, 8, Date(2025, 9, 1), Date(2025, 10, 1), Month(2025, 10)},
        {Date(2026, 2, 16), true, 8, Date(2026, 2, 2), Date(), Month(2026, 3)},
        {Date(2024, 12, 2), false, 0, Date(), Date(), Month()},
    };
    for (const Case& k : cases) {
        std::unique_ptr<Date[]> deliveries;
        std::unique_ptr<ledra::FuturesSpread> spread;
        ASSERT_EQ(MultiFuturesDoc::LoadFuturesSpread(deliveries, spread, StockCode("512"), k.date), k.loaded);
        if (!k.loaded) continue;
        EXPECT_EQ(spread->get_num_futures(), k.count);
        EXPECT_EQ(spread->begin(), Stock::datepos_eq_or_next(k.first_listing));
        EXPECT_EQ(spread->end(), k.next_listing ? market::pos(k.next_listing) : Stock::Days);
        EXPECT_EQ(Month(spread->get_delivery(0)), k.first_month);
        EXPECT_EQ(Month(deliveries[k.count - 1]), k.first_month + (k.count - 1));
    }
    std::unique_ptr<Date[]> deliveries;
    std::unique_ptr<ledra::FuturesSpread> spread;
    EXPECT_FALSE(MultiFuturesDoc::LoadFuturesSpread(deliveries, spread, StockCode("999"), Date(2025, 9, 15)));
}

TEST(MultiFuturesDoc, CurrentContractAndDayReachTheOtherViews) {
    ViewsRecorder views;
    MultiFuturesDoc doc;
    doc.SetViews(&views);
    PendingSelection pending = pair("512", Date(2025, 9, 13), "", Date());
    ASSERT_TRUE(doc.OnNewDocument(pending));
    EXPECT_EQ(doc.GetTitle(), "Tesbel ");
    EXPECT_EQ(doc.currentIndex, 0);
    EXPECT_EQ(doc.currentPosition, market::pos(Date(2025, 9, 12)));
    int sender = 0;
    doc.SetCurrent(3, doc.currentPosition - 1, &sender);
    EXPECT_EQ(doc.currentIndex, 3);
    EXPECT_EQ(doc.currentPosition, market::pos(Date(2025, 9, 11)));
    ASSERT_EQ(views.updates.size(), 1u);
    EXPECT_EQ(views.updates[0].first, &sender);

    MultiFuturesDoc before_calendar;
    EXPECT_FALSE(before_calendar.OnNewDocument(pair("512", Date(2024, 12, 2), "", Date())));
}

TEST(MultiFuturesDoc2, TwoCommoditiesSwapWithTheirRatios) {
    ViewsRecorder views;
    MultiFuturesDoc2 doc;
    doc.SetViews(&views);
    ASSERT_TRUE(doc.OnNewDocument(pair("512", Date(2025, 9, 15), "513", Date(), 2, 3)));
    EXPECT_EQ(doc.GetTitle(), "Tesbel Orvane ");
    EXPECT_EQ(doc.futuresSpread2->get_num_futures(), 2);
    const ledra::FuturesSpread* first = doc.futuresSpread.get();
    doc.SwapCommodities();
    EXPECT_EQ(doc.GetTitle(), "Orvane Tesbel ");
    EXPECT_EQ(doc.futuresSpread2.get(), first);
    EXPECT_EQ(doc.ratio1, 3);
    EXPECT_EQ(doc.ratio2, 2);
    EXPECT_EQ(doc.code, StockCode("513"));
    EXPECT_EQ(Month(doc.deliveries[0]), Month(2025, 10));
    doc.SetTradeRatios(5, 7);
    EXPECT_EQ(doc.ratio2, 7);
    EXPECT_EQ(views.updates.size(), 2u);

    MultiFuturesDoc2 missing;
    EXPECT_FALSE(missing.OnNewDocument(pair("512", Date(2025, 9, 15), "999", Date())));
}

} // namespace
