// The daily sheet and the method run of one code, loaded from the described market; the signal
// list that follows a method chart.
#include "stock_market.h"
#include "stock_test_host.h"

#include "stock/data/stock_hiashi_data.h"
#include "stock/docs/stock_documents.h"

#include "morvid_recording/recording_sink.h"

#include <gtest/gtest.h>

namespace {

using morvid::KIZAMI_FIXED;
using morvid::KIZAMI_VARIABLE;
using morvid::PKizami;
using namespace morvid::stock;
using namespace morvid::stock::test;

// LoadData decides whether a sheet can be used at all: it returns false for A123, and the later
// checks need the loaded 7203.
TEST(StockDocuments, DailySheetPeriodsAndDates) {
    TestHost host;
    StockDailySheet missing(host);
    EXPECT_FALSE(missing.LoadData("A123"));
    StockDailySheet sheet(host);
    ASSERT_TRUE(sheet.LoadData("7203"));
    EXPECT_EQ(sheet.DefaultFileName(), "H7203");
    EXPECT_EQ(sheet.Header(), "年月日\t始値\t高値\t安値\t終値\t出来高\t  権利落ち");
    // Periods count rows, not calendar days. Without a date the view is the last rows of the
    // record, so 70 starts at MARKET_DAYS - 70. With a date it starts at that day's row and runs
    // forward: 2005-03-01 is row 40, so three months cover rows 40 to 109, while 2006-02-20 has 6
    // rows left and a year is cut to those. A count of 1000 gives the whole record, with the first
    // row held at 0.
    const struct {
        int days;
        ledra::Date date;
        int first;
        std::size_t rows;
    } periods[] = {
        {PERIOD_THREE_MONTHS, {}, MARKET_DAYS - 70, 70},
        {PERIOD_ONE_YEAR, {}, MARKET_DAYS - 256, 256},
        {PERIOD_ALL, {}, 0, MARKET_DAYS},
        {1000, {}, 0, MARKET_DAYS},
        {PERIOD_THREE_MONTHS, ledra::Date(2005, 3, 1), 40, 70},
        {PERIOD_ALL, ledra::Date(2005, 3, 1), 40, MARKET_DAYS - 40},
        {PERIOD_ONE_YEAR, ledra::Date(2006, 2, 20), MARKET_DAYS - 6, 6},
    };
    for (const auto& p : periods) {
        // Starts at -1, which is no row, so the check passes only if FillView sets it.
        int first = -1;
        const auto rows = sheet.FillView(p.days, p.date, first);
        EXPECT_EQ(first, p.first) << p.days;
        EXPECT_EQ(rows.size(), p.rows) << p.days;
    }
    int first = 0;
    const auto rows = sheet.FillView(PERIOD_ALL, ledra::Date(2005, 3, 1), first);
    // Eleven characters are the ten of the date and the tab after it.
    EXPECT_EQ(rows.front().substr(0, 11), "2005/03/01\t");
    // The day without trade, and the ex-rights day with its ratio.
    const int untraded = sheet.source()->FindRowOfDate(ledra::Date(2005, 4, 1)) - first;
    EXPECT_EQ(rows[static_cast<std::size_t>(untraded)], "2005/04/01\t0\t0\t0\t0\t0\t");
    // FindRowOfDate counts from the start of the record and the view from its own first row, so
    // first has to be subtracted before indexing.
    const int exrights = sheet.source()->FindRowOfDate(ledra::Date(2005, 6, 1)) - first;
    EXPECT_NE(rows[static_cast<std::size_t>(exrights)].find("\t  1:1.50"), std::string::npos);
}

TEST(StockDocuments, MethodRunAndTitle) {
    TestHost host;
    StockMethodDocument missing(host);
    EXPECT_FALSE(missing.LoadData("A123"));

    StockMethodDocument doc(host);
    ASSERT_TRUE(doc.LoadData("7203"));
    EXPECT_EQ(doc.maximum(), 3500);
    EXPECT_EQ(doc.minimum(), 1800);
    const std::string label = Codes()->FormatCodeLabel("7203");
    PKizami bands;
    bands.SetCount(7);
    bands.kind = KIZAMI_FIXED;
    std::string error;
    ASSERT_EQ(doc.DoMorvid(bands, error), 1);
    // The record has seven bands, but the title names just those the prices reach: 1800 to 3500
    // touches the first three, hence steps 1, 5 and 10 with the boundaries 2000 and 3000 between
    // them.
    EXPECT_EQ(doc.title(), label + "  固定キザミ  1円/分-[2000円]-5円/分-[3000円]-10円/分");
    EXPECT_EQ(doc.runner().texts().size(), static_cast<std::size_t>(MARKET_DAYS - 1)); // one day without trade
    PKizami variable;
    variable.kind = KIZAMI_VARIABLE;
    variable.value = 120;
    ASSERT_EQ(doc.DoMorvid(variable, error), 1);
    EXPECT_EQ(doc.title(), label + "  変動キザミ  120分の1");

    StockMethodDocument dead(host);
    // This code loads, so the failure comes from the run itself: DoMorvid returns 0 and puts the
    // message in error.
    ASSERT_TRUE(dead.LoadData("9991"));
    EXPECT_EQ(dead.DoMorvid(PKizami(), error), 0);
    EXPECT_EQ(error, StockMethodDocument::RUN_FAILURE);
}

TEST(StockDocuments, TheSignalListFollowsItsChartAndClosesBeforeIt) {
    TestHost host;
    StockMethodDocument chart(host);
    ASSERT_EQ(chart.OpenWithCode("130", nullptr), 1);
    PKizami bands;
    bands.SetCount(7);
    bands.kind = KIZAMI_FIXED;
    ASSERT_EQ(chart.DoMorvid(bands), 1);
    ASSERT_TRUE(chart.OnCommand(morvid::ID_REPORT));
    ASSERT_EQ(host.opened_codes.size(), 1u);
    // The command asks the host to open a list for the chart's code; the test then opens the
    // report itself, passing the chart in the context.
    EXPECT_EQ(host.opened_codes[0], (std::pair<int, std::string>{1, "130"}));

    // Only from its chart, and one list a chart.
    StockReportDocument report(host);
    EXPECT_EQ(report.OpenWithCode("130", nullptr), 0);
    morvid::PContext context;
    context.document = &chart;
    ASSERT_EQ(report.OpenWithCode("130", &context), 1);
    EXPECT_EQ(chart.report(), &report);
    EXPECT_FALSE(chart.IsCommandEnabled(morvid::ID_REPORT));
    StockReportDocument second(host);
    EXPECT_EQ(second.OpenWithCode("130", &context), 0);
    // The list's window offers no list of its own and no period (it follows its chart's).
    for (int refused : {morvid::ID_REPORT, ID_STOCK_PERIOD_3_MONTHS, ID_STOCK_PERIOD_1_YEAR, morvid::ID_PERIOD_ALL}) {
        EXPECT_FALSE(report.IsCommandEnabled(refused)) << refused;
        // A refused command still counts as handled, but must do nothing: the host's count of
        // opened codes, checked below, stays at 1.
        EXPECT_TRUE(report.OnCommand(refused)) << refused;
    }
    EXPECT_TRUE(report.IsCommandEnabled(morvid::ID_MORVID));
    EXPECT_EQ(host.opened_codes.size(), 1u);

    morvid_recording::RecordingSink view;
    report.AttachView(&view);
    report.FillView(&view);
    ASSERT_GE(view.lines.size(), 2u);
    EXPECT_EQ(view.lines[0].rfind("05/01/04  ", 0), 0u) << view.lines[0];
    EXPECT_EQ(view.lines[1].rfind("05/03/01  ", 0), 0u) << view.lines[1]; // the first turn
    EXPECT_EQ(report.RowOfLine(0), 0);

    // A new step on the chart fills the list again.
    const std::vector<std::string> before = view.lines;
    PKizami variable;
    variable.kind = KIZAMI_VARIABLE;
    variable.value = 5;
    ASSERT_EQ(chart.DoMorvid(variable), 1);
    // FillView isn't called again here; DoMorvid on the chart reaches the attached view through
    // the report.
    EXPECT_NE(view.lines, before);

    // Closing the chart's window closes its list first.
    EXPECT_TRUE(chart.CanCloseFrame());
    EXPECT_EQ(host.closed, std::vector<morvid::CBaseDocument*>{&report});
    // The link is cleared on both sides, so neither document keeps a pointer to the other once the
    // list is closed.
    EXPECT_EQ(chart.report(), nullptr);
    EXPECT_EQ(report.method(), nullptr);
}

} // namespace
