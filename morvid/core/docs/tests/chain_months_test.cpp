// The chain reads over months that lie within a later month's term: a month whose dates all do is
// left unread, one whose dates reach beyond is read and its trading decides, over a market of its
// own (chain_months.desc).
#include "docs_fixture.h"

#include "core/data/code_tables.h"
#include "core/docs/morvid_doc.h"

#include <algorithm>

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
    FuturesChainReads chain;
    PStockHiashiData chain_source(tables), own_source(tables);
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

} // namespace
