// The chain reads over months that lie within a later month's term: a month whose dates all do is
// left unread, one whose dates reach beyond is read and its trading decides, over a market of its
// own (chain_months.desc); and the step optimiser's reads of the months through them.
#include "docs_fixture.h"

#include "core/data/code_tables.h"
#include "core/docs/morvid_doc.h"

#include <ledra/stock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace morvid;
using namespace morvid::test;

// Each code's chain as the method document's own preparation gives it, with the months expected;
// through one reader, code after code, and every month of the code (a month left unread is read
// when asked) gives the days the contract's own read gives.
TEST_F(DocsTest, ChainReadsOverMonthsInsideALaterTerm) {
    const auto& tables = profile_->code_tables();
    struct Case {
        int code;
        std::vector<ledra::Date> chain;
    };
    const Case cases[] = {
        // 05/03 within 05/06's dates and term; 05/04's dates reach before it, its trading does not.
        {301, {ledra::Date(2005, 5, 1), ledra::Date(2005, 6, 1)}},
        // 05/03 within 05/06's dates, not within its trading: the chain's first month.
        {302, {ledra::Date(2005, 3, 1), ledra::Date(2005, 6, 1)}},
        // 05/03 still listed, within 05/06's term.
        {303, {ledra::Date(2005, 6, 1)}},
        {301, {ledra::Date(2005, 5, 1), ledra::Date(2005, 6, 1)}},
    };
    FuturesChainReads chain, scan_chain;
    PStockHiashiData chain_source(tables), own_source(tables), scan_source(tables);
    for (const Case& c : cases) {
        PKizami step;
        std::vector<ledra::Date> months, dates, own_months, own_dates;
        int first = -7, lines = -7, own_first = -7, own_lines = -7;
        ASSERT_EQ(chain.Prepare(*host_, c.code, step, chain_source, months, dates, first, lines), 1) << c.code;
        ASSERT_EQ(PrepareFuturesRun(*host_, c.code, step, own_source, own_months, own_dates, own_first, own_lines), 1)
            << c.code;
        EXPECT_EQ(months, c.chain) << c.code;
        EXPECT_TRUE(months == own_months && dates == own_dates) << c.code;
        EXPECT_EQ(first, own_first) << c.code;
        EXPECT_EQ(lines, own_lines) << c.code;
        // Without the trading days (a scan's), the same chain.
        std::vector<ledra::Date> scan_months;
        int scan_first = -7, scan_lines = -7;
        ASSERT_EQ(scan_chain.Prepare(*host_, c.code, step, scan_source, scan_months, scan_first, scan_lines), 1);
        EXPECT_TRUE(scan_months == months && scan_first == first && scan_lines == lines) << c.code;
        const MorvidLoader own = MakeContractLoader(tables, c.code);
        const ContractReader reader = chain.Reader(chain_source, c.code);
        for (ledra::Date month : tables->contract_months().at(static_cast<std::uint16_t>(c.code))) {
            const std::int32_t code = DateCode(month.year(), month.month(), 0);
            ContractDays own_read;
            std::vector<std::int32_t> day_dates, own_day_dates;
            std::vector<ContractDay> days, own_days;
            ASSERT_TRUE(own(month, own_read) && ContractDayRecords(own_read, code, own_day_dates, own_days))
                << c.code << " month " << month.month();
            CleanContractDays(own_day_dates, own_days, code);
            std::int32_t span_first = 0, span_last = 0;
            ASSERT_EQ(reader.span(code, span_first, span_last), 1) << c.code << " month " << month.month();
            EXPECT_EQ(span_first, own_day_dates.front()) << c.code << " month " << month.month();
            EXPECT_EQ(span_last, own_day_dates.back()) << c.code << " month " << month.month();
            EXPECT_EQ(reader.load(code, 0, day_dates, days), 1) << c.code << " month " << month.month();
            EXPECT_EQ(day_dates, own_day_dates) << c.code << " month " << month.month();
            EXPECT_TRUE(std::equal(days.begin(), days.end(), own_days.begin(), own_days.end(),
                                   [](const ContractDay& x, const ContractDay& y) {
                                       return x.unit == y.unit && x.open == y.open && x.high == y.high &&
                                              x.low == y.low && x.close == y.close && x.value == y.value &&
                                              x.number == y.number && x.month == y.month;
                                   }))
                << c.code << " month " << month.month();
        }
    }
}

// The step optimiser's reads of each month through the chain's kept reads are the plain reads of
// the month: the engine loader's days (ReadContractDays of the month read with its dates) and the
// opens and closes of each position (ForEachBar of the month read without). Over tables that leave
// out a futures holiday inside the terms; through one chain, code after code, every month of the
// code (301's 05/03 is not read for the chain) and a month without an instrument. The opens and
// closes alone, and a position's alone, are the same.
TEST_F(DocsTest, OptimiserReadsThroughTheChainAreThePlainReads) {
    const ledra::Date holiday(2005, 1, 19);
    const std::shared_ptr<const CodeTables> tables = CodeTables::Load({holiday});
    FuturesChainReads chain;
    PStockHiashiData chain_source(tables);
    for (int code : {301, 302, 303, 304, 301}) {
        PKizami step;
        std::vector<ledra::Date> months, dates;
        int first = 0, lines = 0;
        ASSERT_EQ(chain.Prepare(*host_, code, step, chain_source, months, dates, first, lines), 1) << code;
        std::vector<ledra::Date> asked = tables->contract_months().at(static_cast<std::uint16_t>(code));
        asked.emplace_back(2005, 9, 1);
        for (const bool with_bars : {true, false}) {
            for (ledra::Date month : asked) {
                const std::int32_t contract = WithContractMonth(code, month);
                PStockHiashiData dated(tables, contract);
                ContractDays own;
                const int own_loaded = ReadContractDays(dated, own);
                PStockHiashiData undated(tables);
                undated.SetOpenValue(contract, true);
                ContractOpensCloses own_bars;
                if (undated.IsValid()) {
                    own_bars.begin = undated.GetBegin();
                    undated.ForEachBar(false, [&own_bars](int, const DailyBar& bar) {
                        own_bars.open.push_back(bar.open);
                        own_bars.close.push_back(bar.close);
                    });
                    own_bars.price_scale = undated.GetPriceScale();
                }
                ContractDays days;
                ContractOpensCloses bars;
                const std::string at = std::to_string(code) + " month " + std::to_string(month.month());
                EXPECT_EQ(chain.ContractBars(chain_source, code, month, days, with_bars ? &bars : nullptr), own_loaded)
                    << at;
                EXPECT_EQ(days.unit, own.unit) << at;
                EXPECT_EQ(days.dates, own.dates) << at;
                EXPECT_EQ(days.open, own.open) << at;
                EXPECT_EQ(days.high, own.high) << at;
                EXPECT_EQ(days.low, own.low) << at;
                EXPECT_EQ(days.close, own.close) << at;
                EXPECT_EQ(days.numbers, own.numbers) << at;
                EXPECT_TRUE(days.values.empty()) << at;
                if (!with_bars) continue;
                EXPECT_EQ(bars.begin, own_bars.begin) << at;
                EXPECT_EQ(bars.price_scale, own_bars.price_scale) << at;
                EXPECT_EQ(bars.open, own_bars.open) << at;
                EXPECT_EQ(bars.close, own_bars.close) << at;
                // The opens and closes alone, as a run whose engine took the days through the
                // chain's reader asks them.
                const ContractOpensCloses alone = chain.OpensCloses(chain_source, code, month);
                EXPECT_EQ(alone.begin, own_bars.begin) << at;
                EXPECT_EQ(alone.price_scale, own_bars.price_scale) << at;
                EXPECT_EQ(alone.open, own_bars.open) << at;
                EXPECT_EQ(alone.close, own_bars.close) << at;
                // A position's open and close alone, from the rows the chain keeps of the code's
                // months (-1: not kept), around and over the rows.
                const int rows = static_cast<int>(own_bars.open.size());
                for (int i = -2; i <= rows + 1; ++i) {
                    std::int32_t open = -7, close = -7;
                    double scale = -7;
                    const int kept =
                        chain.KeptOpenClose(chain_source, code, month, own_bars.begin + i, open, close, scale);
                    if (kept < 0) continue;
                    const bool in = i >= 0 && i < rows;
                    EXPECT_EQ(open, in ? own_bars.open[static_cast<std::size_t>(i)] : 0) << at << " row " << i;
                    EXPECT_EQ(close, in ? own_bars.close[static_cast<std::size_t>(i)] : 0) << at << " row " << i;
                    EXPECT_EQ(kept, open != 0 ? 1 : 0) << at << " row " << i;
                    if (kept) {
                        EXPECT_EQ(scale, own_bars.price_scale) << at << " row " << i;
                    }
                }
                // The cases the market is made for: 304's 05/03 has weekdays without trade within
                // its rows and ends before its last date; its 05/06 trades on the holiday alone,
                // which leaves it one undated row.
                if (code == 304 && month.month() == 3) {
                    EXPECT_EQ(std::count(bars.close.begin(), bars.close.end(), 0), 6) << at;
                    EXPECT_EQ(days.dates.back(), ledra::Date(2005, 2, 10)) << at;
                    EXPECT_EQ(std::count(days.dates.begin(), days.dates.end(), holiday), 0) << at;
                }
                if (code == 304 && month.month() == 6) {
                    EXPECT_TRUE(days.dates.empty()) << at;
                    EXPECT_EQ(days.close.size(), 1u) << at;
                }
            }
        }
    }
}

// A reader dates the days by the calendar as it stands when it first reads: once a day is added,
// which moves every position by one, a new reader dates each month's days as the contract's own
// read does, and so again once the day is taken off.
TEST_F(DocsTest, ChainReadsDateTheDaysByTheCalendarAsItStands) {
    const auto& tables = profile_->code_tables();
    ledra::Calendar& calendar = ledra::Stock::calendar;
    const ledra::Date added = calendar.latest_date() + 1;
    // The day comes off again whatever the test meets: the other tests read this market.
    struct TakeOff {
        ledra::Calendar& calendar;
        ledra::Date day;
        ~TakeOff() {
            if (calendar.latest_date() == day) calendar.purge_last();
        }
    } take_off{calendar, added};
    for (const bool with_day : {false, true, false}) {
        if (with_day)
            calendar.append(added);
        else if (calendar.latest_date() == added)
            calendar.purge_last();
        FuturesChainReads chain;
        PStockHiashiData source(tables);
        for (int code : {301, 302}) {
            PKizami step;
            std::vector<ledra::Date> months, dates;
            int first = 0, lines = 0;
            ASSERT_EQ(chain.Prepare(*host_, code, step, source, months, dates, first, lines), 1) << code;
            const MorvidLoader own = MakeContractLoader(tables, code);
            const ContractReader reader = chain.Reader(source, code);
            for (ledra::Date month : months) {
                const std::string at = std::to_string(code) + " month " + std::to_string(month.month()) +
                                       (with_day ? " with the day added" : "");
                const std::int32_t month_code = DateCode(month.year(), month.month(), 0);
                ContractDays own_read;
                std::vector<std::int32_t> own_dates, day_dates;
                std::vector<ContractDay> own_days, days;
                ASSERT_TRUE(own(month, own_read) && ContractDayRecords(own_read, month_code, own_dates, own_days))
                    << at;
                CleanContractDays(own_dates, own_days, month_code);
                ASSERT_EQ(reader.load(month_code, 0, day_dates, days), 1) << at;
                EXPECT_EQ(day_dates, own_dates) << at;
            }
        }
    }
}

} // namespace
