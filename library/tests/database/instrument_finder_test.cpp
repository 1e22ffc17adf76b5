// The instrument finder against the index's own walk, over generated indexes in which one code
// has many listings: several markets (either case), listed and delisted, deliveries of one month
// on different days, strikes, and listings alike in every key.
#include "db_test_support.h"

#include <ledra/instrument_finder.h>
#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace ledra;
using dbtest::DbFixtureBuilder;

namespace {

const char* const Codes[] = {"101", "1001", "1301", "7203", "8301", "9984", "ABC"};
const char Markets[] = {0, 't', 'T', 'o', 'j', 'q', 'h', 's', 'z', 'x'};
const Date Deliveries[] = {Date(), Date(2005, 3, 10), Date(2005, 3, 11), Date(2005, 3, 25), Date(2005, 6, 9),
                           Date(2005, 6, 1)};
const float Strikes[] = {0, -15000, 15000, 16000};

// An index of `records` listings drawn from small pools of keys, so that many agree in some
// keys and some in all; codes[0] gets a name but no listing.
DbFixtureBuilder generated_index(unsigned seed, int records)
{
    std::mt19937 random(seed);
    auto pick = [&](const auto& pool) { return pool[random() % std::size(pool)]; };
    DbFixtureBuilder b;
    b.append_day(DbFixtureBuilder::date(2005, 1, 4));
    for (const char* code : Codes)
        b.add_name(code, code);
    for (int i = 0; i < records; ++i) {
        const Date delivery = pick(Deliveries);
        const int last = static_cast<int>(random() % 3);
        b.add_record({.code = Codes[1 + random() % (std::size(Codes) - 1)],
                      .market = pick(Markets),
                      .delivery = delivery.value(),
                      .first = Date(2004, 6, 1).value(),
                      .last = last == 0 ? std::uint16_t(0) : Date(2005, 1, 4 + last).value(),
                      .strike = delivery ? pick(Strikes) : 0.0f,
                      .slot = 0});
    }
    return b;
}

// Every question asked of the index: each name position (and some that name nothing), each market
// letter and delivery of the pools and other days of their months, each strike, exact or not.
struct Query {
    int namepos;
    unsigned char market;
    Date delivery;
    float strike;
    bool exact;
};

std::vector<Query> queries()
{
    std::vector<Query> all;
    std::vector<Date> deliveries(std::begin(Deliveries), std::end(Deliveries));
    for (Date d : {Date(2005, 3, 1), Date(2005, 3, 31), Date(2005, 6, 10), Date(2005, 4, 1)})
        deliveries.push_back(d);
    for (int namepos = -1; namepos <= static_cast<int>(std::size(Codes)) + 1; ++namepos)
        for (char market : Markets)
            for (Date delivery : deliveries)
                for (float strike : Strikes)
                    for (bool exact : {false, true})
                        all.push_back({namepos, static_cast<unsigned char>(market), delivery, strike, exact});
    return all;
}

// The answers as record numbers (-1: none).
template <class Select> std::vector<int> answers(const StockIndex& index, Select&& select)
{
    std::vector<int> found;
    for (const Query& q : queries()) {
        const StockIndexRec* r = select(q);
        found.push_back(r ? static_cast<int>(r - index.begin()) : -1);
    }
    return found;
}

// What the walk answers for the library's index as it is now: a copy has no finder.
std::vector<int> walked()
{
    StockIndex copy(Stock::index);
    return answers(copy, [&](const Query& q) { return copy.select(q.namepos, q.market, q.delivery, q.strike, q.exact); });
}

std::vector<int> selected()
{
    return answers(Stock::index, [](const Query& q) {
        return Stock::index.select(q.namepos, q.market, q.delivery, q.strike, q.exact);
    });
}

class InstrumentFinderTest : public ::testing::Test {
protected:
    std::string write(unsigned seed, int records)
    {
        const std::string path = dir.file("index" + std::to_string(seed) + ".dat");
        EXPECT_TRUE(generated_index(seed, records).write(path));
        return path;
    }
    dbtest::TempDir dir;
};

TEST_F(InstrumentFinderTest, AnswersAsTheWalkOverGeneratedIndexes)
{
    struct Case {
        unsigned seed;
        int records;
    } cases[] = {{1, 0}, {2, 1}, {3, 12}, {4, 60}, {5, 200}, {6, 200}, {7, 400}};
    for (const Case& c : cases) {
        const std::string path = write(c.seed, c.records);
        {
            dbtest::UseDatabase use(path);
            ASSERT_EQ(Stock::num_records(), c.records);
            const std::vector<int> expected = walked();
            const InstrumentFinder finder(Stock::index);
            EXPECT_EQ(answers(Stock::index, [&](const Query& q) {
                          return finder.select(q.namepos, q.market, q.delivery, q.strike, q.exact);
                      }),
                      expected)
                << "seed " << c.seed;
            const ScopedInstrumentFinder scope;
            EXPECT_EQ(selected(), expected) << "seed " << c.seed;
            // A property goes through the same select.
            for (const char* code : Codes) {
                StockProperty property;
                property.set_code(code);
                StockIndex copy(Stock::index);
                const StockIndexRec* walk = copy.select(Stock::names.select(property.code), 0, Date(), 0, false);
                const StockIndexRec* found = Stock::select_static(property, false);
                EXPECT_EQ(found ? found - Stock::index.begin() : -1, walk ? walk - copy.begin() : -1) << code;
            }
        }
        std::filesystem::remove(path);
    }
}

// The deliveries listed around a date, for every name position, strike and a few dates, as
// the dates found followed by the latest and the next first day; a small max stops some early.
std::vector<std::vector<Date>> collected(const StockIndex& index, int max)
{
    std::vector<std::vector<Date>> all;
    for (int namepos = -1; namepos <= static_cast<int>(std::size(Codes)) + 1; ++namepos)
        for (float strike : Strikes)
            for (Date date : {Date(2004, 5, 31), Date(2005, 1, 4), Date(2005, 1, 6), Date(2005, 2, 1)}) {
                std::vector<Date> out(static_cast<std::size_t>(max));
                Date latest_first, next_first;
                const int n = index.collect_delivery_dates(out.data(), max, latest_first, next_first, namepos, strike,
                                                           date);
                out.resize(static_cast<std::size_t>(n));
                out.push_back(latest_first);
                out.push_back(next_first);
                all.push_back(out);
            }
    return all;
}

TEST_F(InstrumentFinderTest, CollectsDeliveriesAsTheWalk)
{
    for (unsigned seed : {21u, 22u, 23u}) {
        const std::string path = write(seed, 300);
        {
            dbtest::UseDatabase use(path);
            for (int max : {3, 12, 400}) {
                const StockIndex copy(Stock::index);
                const std::vector<std::vector<Date>> expected = collected(copy, max);
                const ScopedInstrumentFinder scope;
                EXPECT_EQ(collected(Stock::index, max), expected) << "seed " << seed << " max " << max;
            }
        }
        std::filesystem::remove(path);
    }
}

// A finder belongs to the table it was made from: a database opened, or a change made, while a
// scope is open is answered as the walk answers it, and the next scope finds through a new finder.
TEST_F(InstrumentFinderTest, FollowsTheIndexThroughASwitchAndAChange)
{
    const std::string first = write(11, 150), second = write(12, 150);
    dbtest::UseDatabase use_first(first);
    const std::vector<int> first_answers = walked();
    std::optional<ScopedInstrumentFinder> outer(std::in_place);
    EXPECT_EQ(selected(), first_answers);
    {
        dbtest::UseDatabase use_second(second);
        const std::vector<int> second_answers = walked();
        ASSERT_NE(second_answers, first_answers);
        EXPECT_EQ(selected(), second_answers);
        {
            const ScopedInstrumentFinder inner;
            EXPECT_EQ(selected(), second_answers);
        }
        // A listing moved to another market and one dropped, with the scopes open and after.
        int freed = 0, moved = 0;
        Stock::index.modify_market(Stock::index.begin() + 3, 'q');
        Stock::index.drop(Stock::index.begin() + 7, freed, moved);
        const std::vector<int> changed_answers = walked();
        ASSERT_NE(changed_answers, second_answers);
        EXPECT_EQ(selected(), changed_answers);
        const ScopedInstrumentFinder after_change;
        EXPECT_EQ(selected(), changed_answers);
    }
    EXPECT_EQ(selected(), first_answers);
    outer.reset();
    // Without a scope the index is walked; a scope opened now does not take the finder kept from
    // the other database.
    EXPECT_EQ(selected(), first_answers);
    const ScopedInstrumentFinder again;
    EXPECT_EQ(selected(), first_answers);
}

} // namespace
