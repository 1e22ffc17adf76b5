// Strike tables over the described database (options.desc): selections by positions and by
// dates, accumulation, copies, the at-the-money index, deliveries and the delivery-date rules.
#include <ledra/options_set.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using ledra::Date;
using ledra::OptionsSet;
using ledra::Stock;
using ledra::StockProperty;

// Builds the query record that the selection and delivery tests hand over. The strike matters to
// select_deliveries, whereas the select_options tests leave it at 0 and still get calls and puts
// at several strikes.
StockProperty option(const char* code, Date delivery, float strike = 0)
{
    StockProperty p;
    p.set_code(code);
    p.delivery = delivery;
    p.strike = strike;
    return p;
}

// Both days are second Fridays, the day delivery_date_nikkei works out for their months, so the
// described database and the monthly rule agree on them.
const Date march(2005, 3, 11);
const Date april(2005, 4, 8);

// Reads the strikes in index order, so comparing the result with a literal vector checks the
// ascending order and the absence of duplicates as well as the values.
std::vector<float> strikes(const OptionsSet& set)
{
    std::vector<float> out;
    for (int i = 0; i < set.num_strikes(); ++i) out.push_back(set.strike(i));
    return out;
}

// Which of call and put each strike holds: 'c', 'p' or 'b' (both).
std::string kinds(const OptionsSet& set)
{
    std::string out;
    for (int i = 0; i < set.num_strikes(); ++i) {
        const bool call = set.irec_call(i) != nullptr, put = set.irec_put(i) != nullptr;
        // A row with neither record gives '-'. No expected string holds one, so a strike left
        // without its records fails the comparison.
        out += call && put ? 'b' : call ? 'c' : put ? 'p' : '-';
    }
    return out;
}

// A default Date on both sides leaves the window open. The bounded cases move one edge at a time:
// ending on 14 February instead of the 10th brings in the 11000 call, and starting in January
// brings in the 8500 call. A window after the last trading day finds nothing and returns 0.
TEST(OptionsSelection, TakesTheCodeDeliveryAndWindowOnly)
{
    struct Case {
        const char* name;
        Date first, last;
        std::vector<float> strikes;
        std::string kinds;
    } cases[] = {
        {"whole window", Date(), Date(), {8500, 9000, 9500, 10000, 11000}, "cbpcc"},
        {"February before the late series", Date(2005, 2, 1), Date(2005, 2, 10), {9000, 9500, 10000}, "bpc"},
        {"the late series' first day", Date(2005, 2, 1), Date(2005, 2, 14), {9000, 9500, 10000, 11000}, "bpcc"},
        {"the early series' last day", Date(2005, 1, 14), Date(2005, 1, 20), {8500, 9000, 9500, 10000}, "cbpc"},
        {"after the last trading day", Date(2005, 3, 14), Date(2005, 3, 20), {}, ""},
    };
    for (const Case& c : cases) {
        OptionsSet set;
        const int n = set.select_options(option("8301", march), c.first, c.last);
        // The set is new in each round, so the returned count equals the number of strikes it
        // holds.
        EXPECT_EQ(n, static_cast<int>(c.strikes.size())) << c.name;
        EXPECT_EQ(strikes(set), c.strikes) << c.name;
        EXPECT_EQ(kinds(set), c.kinds) << c.name;
    }
}

TEST(OptionsSelection, PositionsAndDatesAgree)
{
    OptionsSet by_dates, by_positions;
    by_dates.select_options(option("8301", march), Date(2005, 2, 1), Date(2005, 2, 10));
    // Positions form a half-open range, so the last day's position needs 1 added; without it 10
    // February would drop out and to() would differ between the two sets.
    const int from = Stock::datepos(Date(2005, 2, 1)), to = Stock::datepos(Date(2005, 2, 10)) + 1;
    by_positions.select_options(option("8301", march), from, to);
    EXPECT_EQ(strikes(by_dates), strikes(by_positions));
    EXPECT_EQ(by_dates.from(), from);
    EXPECT_EQ(by_dates.to(), to);
    // A weekend between trading days: the last day on or before, the first on or after.
    OptionsSet weekend;
    // 30 January 2005 is a Sunday and 12 February a Saturday. The range widens at both ends, to
    // Friday the 28th and Monday the 14th, rather than shrinking to the trading days inside it.
    weekend.select_options(option("8301", march), Date(2005, 1, 30), Date(2005, 2, 12));
    EXPECT_EQ(weekend.from(), Stock::datepos(Date(2005, 1, 28)));
    EXPECT_EQ(weekend.to(), Stock::datepos(Date(2005, 2, 14)) + 1);
}

TEST(OptionsSelection, SelectionsAccumulate)
{
    OptionsSet set;
    set.select_options(option("8301", march), Date(2005, 2, 1), Date(2005, 2, 10));
    // The March window gave three strikes and April brings 10500 and 11000. The returned 5 is the
    // size of the whole table, not the number of strikes just added.
    EXPECT_EQ(set.select_options(option("8301", april), Date(), Date()), 5);
    EXPECT_EQ(strikes(set), (std::vector<float>{9000, 9500, 10000, 10500, 11000}));
    EXPECT_EQ(kinds(set), "bpcpc");
    // Row 4 is 11000. The March window ends before that month's 11000 call begins trading, so the
    // call here can come from April alone.
    EXPECT_EQ(set.irec_call(4)->delivery, april);
}

TEST(OptionsSelection, NameIsThatOfTheLastMatch)
{
    OptionsSet set;
    EXPECT_STREQ(set.name(), "");
    set.select_options(option("8301", march), Date(), Date());
    EXPECT_STREQ(set.name(), "日経平均オプション");
    set.select_options(option("8302", march), Date(), Date());
    EXPECT_STREQ(set.name(), "別指数オプション");
    // Nothing matches: the last match stays.
    set.select_options(option("8302", april), Date(), Date());
    EXPECT_STREQ(set.name(), "別指数オプション");
}

// The original is changed and then destroyed before the checks. A copy that shared its storage
// would show April's strikes or read freed memory.
TEST(OptionsSelection, CopiesOwnTheirStrikes)
{
    auto original = std::make_unique<OptionsSet>();
    original->select_options(option("8301", march), Date(2005, 2, 1), Date(2005, 2, 10));
    OptionsSet copy(*original);
    OptionsSet assigned;
    // Filling the target with another code first makes the assignment replace existing strikes and
    // an existing name, not just fill an empty set.
    assigned.select_options(option("8302", march), Date(), Date());
    assigned = *original;
    original->select_options(option("8301", april), Date(), Date());
    original.reset();
    for (const OptionsSet* set : {&copy, &assigned}) {
        EXPECT_EQ(strikes(*set), (std::vector<float>{9000, 9500, 10000}));
        EXPECT_EQ(kinds(*set), "bpc");
        EXPECT_STREQ(set->name(), "日経平均オプション");
    }
}

// With strikes 9000, 9500 and 10000, a price of 9499 stays at index 0 and 9999.5 at index 1,
// because a strike equal to the price counts but a nearer one above it does not. The answer is -1
// for an empty set and for a price below the lowest strike.
TEST(OptionsSelection, AtTheMoneyIsTheHighestStrikeNotAbove)
{
    OptionsSet set;
    EXPECT_EQ(set.atm_pos(10000), -1);
    set.select_options(option("8301", march), Date(2005, 2, 1), Date(2005, 2, 10));
    const struct {
        float price;
        int pos;
    } cases[] = {{8999, -1}, {9000, 0}, {9499, 0}, {9500, 1}, {9999.5f, 1}, {10000, 2}, {12000, 2}};
    for (const auto& c : cases) EXPECT_EQ(set.atm_pos(c.price), c.pos) << c.price;
}

// A default day sets no date limit; a given day keeps the deliveries traded on it. For example,
// -11000 finds March and April without a day but nothing on 1 February, before the March series at
// 11000 starts.
TEST(OptionsDeliveries, ByCodeDayAndStrike)
{
    struct Case {
        const char* code;
        float strike;
        Date day;
        std::set<Date> deliveries;
    } cases[] = {
        {"8301", -1, Date(), {march, april}},
        {"8301", 1, Date(2005, 3, 14), {april}},
        {"8301", 1, Date(2005, 1, 20), {march}},
        {"8301", -11000, Date(), {march, april}},
        {"8301", -11000, Date(2005, 2, 1), {}},
        {"8301", 9500, Date(2005, 1, 20), {march}},
        {"8301", 0, Date(), {march}}, // the futures record
        {"8302", -1, Date(), {march}},
        {"1001", -1, Date(), {}}, // the index has no delivery date
    };
    for (const Case& c : cases) {
        std::set<Date> out;
        EXPECT_EQ(OptionsSet::select_deliveries(out, option(c.code, Date(), c.strike), c.day),
                  static_cast<int>(c.deliveries.size()))
            << c.code << " " << c.strike;
        EXPECT_EQ(out, c.deliveries) << c.code << " " << c.strike;
    }
    // The set is not cleared first: the December date stays, March joins it, and the return value
    // 2 is the size of the set rather than the number of new dates.
    std::set<Date> out{Date(2005, 12, 9)};
    EXPECT_EQ(OptionsSet::select_deliveries(out, option("8302", Date(), -1), Date()), 2);
}

// The expected days are the second Friday, the second Thursday and the third Friday of the given
// day's month. A month that begins on a Friday puts the second Thursday after the second Friday,
// as in April 2005 with the 14th and the 8th. The day within the month has no influence: 30 April
// still gives April's dates, although they have passed.
TEST(OptionsDeliveries, MonthlyRules)
{
    struct Case {
        Date day;
        Date nikkei, kospi, us;
    } cases[] = {
        // April 2005 begins on a Friday, January 2005 on a Saturday, March 2005 on a Tuesday.
        {Date(2005, 4, 1), Date(2005, 4, 8), Date(2005, 4, 14), Date(2005, 4, 15)},
        {Date(2005, 4, 30), Date(2005, 4, 8), Date(2005, 4, 14), Date(2005, 4, 15)},
        {Date(2005, 1, 1), Date(2005, 1, 14), Date(2005, 1, 13), Date(2005, 1, 21)},
        {Date(2005, 3, 20), Date(2005, 3, 11), Date(2005, 3, 10), Date(2005, 3, 18)},
        // September 2005 begins on a Thursday.
        {Date(2005, 9, 30), Date(2005, 9, 9), Date(2005, 9, 8), Date(2005, 9, 16)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OptionsSet::delivery_date_nikkei(c.day), c.nikkei) << c.day;
        EXPECT_EQ(OptionsSet::delivery_date_kospi(c.day), c.kospi) << c.day;
        EXPECT_EQ(OptionsSet::delivery_date_us_stock(c.day), c.us) << c.day;
    }
}

} // namespace
