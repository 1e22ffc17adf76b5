/*
 * Drives the stock reader end to end: a builder assembles a small database image, the image is
 * written to a temporary directory and opened, and Stock objects then select an instrument and
 * read its days from it. Calendar positions are the common scale, with the newest day at 8191 and
 * half-open windows such as [8000, 8101). A database has to be opened before a Stock is made,
 * since the window a Stock gets is cut to the calendar in use. The last tests need no database and
 * check how properties and numbers are read and printed.
 */
#include "db_test_support.h"

#include <ledra/spare_stock.h>
#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

using namespace ledra;
using dbtest::DbFixtureBuilder;

namespace {

// A calendar of n consecutive days ending at position 8191; day(p) is the date of position p.
struct Days {
    explicit Days(int n) : n(n) {}
    // Position 8192 - n is 1 January 2004 and later positions count on from there. With n = 300,
    // day(7892) is 1 January and day(8000), 108 days on, is 18 April. A position before the first
    // yields the first date too, as the loop then does not run.
    Date day(int p) const
    {
        Date d(2004, 1, 1);
        for (int i = 8192 - n; i < p; ++i) d = d + 1;
        return d;
    }
    void fill(DbFixtureBuilder& b) const
    {
        Date d(2004, 1, 1);
        // Oldest day first, from the same start date as day(), so that the dates put into records
        // fall on the positions the tests name.
        for (int i = 0; i < n; ++i, d = d + 1) b.append_day(d.value());
    }
    int n;
};

// Holds at most one open database at a time. The directory is declared before the database, so the
// database is destroyed first and its file still has a directory until then.
class StockTest : public ::testing::Test {
protected:
    // Writes the builder's image to a new file and makes it the open database. Tests may call it
    // again to change the calendar under stocks made later.
    void use(const DbFixtureBuilder& b)
    {
        // Without this reset the assignment below would construct the new database first and
        // destroy the old one after it, leaving both alive for a moment.
        db.reset();
        std::string path = dir.file("stock" + std::to_string(serial++) + ".dat");
        b.write(path);
        db = std::make_unique<dbtest::UseDatabase>(path);
    }
    // Parses code, delivery and strike. The stream state is not looked at, so the text must hold
    // all three fields, with 0 for an absent delivery or strike.
    static StockProperty prop(const char* text)
    {
        StockProperty p;
        std::istringstream is(text);
        is >> p;
        return p;
    }
    void TearDown() override { db.reset(); }

    dbtest::TempDir dir;
    std::unique_ptr<dbtest::UseDatabase> db;
    // Numbers the files, so a second database in one test gets a name of its own instead of
    // overwriting the first.
    int serial = 0;
    // 300 days, so the calendar runs from position 7892 to 8191.
    Days days{300};
};

TEST_F(StockTest, WindowFollowsFloorLimitAndTerm)
{
    DbFixtureBuilder small;
    Days(100).fill(small);
    use(small);
    // 100 days leave 8192 - 100 = 8092 as the oldest position, and a floor asked below it is
    // raised to it. In the same way a limit of 9000 comes down to 8192.
    EXPECT_EQ(Stock(0, 8192).floor(), 8092);
    EXPECT_EQ(Stock(8100, 9000).limit(), 8192);

    DbFixtureBuilder b;
    days.fill(b);
    b.add_name("1301", "spot");
    b.add_name("1001", "futures");
    b.add_record({.code = "1301", .market = 't', .first = days.day(7892).value()});
    b.add_record({.code = "1001", .delivery = Date(2005, 3, 10).value(), .first = days.day(8000).value(),
                  .last = days.day(8100).value()});
    // Shares its code with the record before it and differs in delivery, so the property has to
    // tell the two apart. Its term ends in March 2003, before the calendar starts in 2004.
    b.add_record({.code = "1001", .delivery = Date(2003, 3, 10).value(), .first = Date(2003, 1, 6).value(),
                  .last = Date(2003, 3, 9).value()});
    for (int p = 7892; p < 8192; ++p) b.set_day(0, p, DbFixtureBuilder::traded(100, 105, 99, 104, 10));
    for (int p = 8000; p <= 8100; ++p) b.set_day(1, p, DbFixtureBuilder::traded(100, 105, 99, 104, 10));
    use(b);

    // An end of -1 means that nothing was read, and begin is then left unchecked. The term's last
    // day is included, so last = 8100 gives the end 8101. A delivery written as 05/03 parses to
    // the 1st of the month, yet finds the record whose delivery is 10 March 2005.
    struct Case {
        const char* property;
        int from, to; // the Stock's own window
        int want_begin, want_end;
    } cases[] = {
        {"1301.t 0 0", 0, 8192, 7892, 8192},
        {"1301.t 0 0", 8150, 8170, 8150, 8170},
        {"1001 05/03 0", 0, 8192, 8000, 8101},
        {"1001 03/03 0", 0, 8192, -1, -1}, // the whole term before the oldest day
        {"9999 0 0", 0, 8192, -1, -1},
    };
    for (const auto& c : cases) {
        Stock s(c.from, c.to);
        s.select(prop(c.property));
        s.read(0, 8192);
        EXPECT_EQ(s.end(), c.want_end) << c.property;
        if (c.want_end >= 0) {
            EXPECT_EQ(s.begin(), c.want_begin) << c.property;
        }
        EXPECT_EQ(static_cast<bool>(s), c.want_end >= 0);
    }

    Stock s;
    // Three records were added: from the first, a step of 2 lands on the third, and one more step
    // has nowhere to go.
    EXPECT_TRUE(s.select_first());
    EXPECT_TRUE(s.select_next(2));
    EXPECT_FALSE(s.select_next());
}

TEST_F(StockTest, ReadAppendReadsOnlyWhatIsMissing)
{
    DbFixtureBuilder b;
    days.fill(b);
    b.add_name("1301", "spot");
    b.add_record({.code = "1301", .first = days.day(7892).value()});
    for (int p = 7892; p < 8192; ++p) b.set_day(0, p, DbFixtureBuilder::traded(100, 105, 99, 104, 10));
    use(b);

    Stock s;
    s.select(prop("1301 0 0")).read(8100, 8192);
    ASSERT_EQ(s.begin(), 8100);
    // Change the file under the window: a re-read of [8100, 8192) would show it.
    P4VE changed = s.day(8150);
    // Closes were 104 at the time of the first read, so 555 marks a day that was taken from the
    // file after the change.
    changed.close = 555;
    for (int p = 7892; p < 8192; ++p)
        db->file().modify_price(0, Stock::calendar.tpos_to_fpos(p), changed);
    // Days [8100, 8192) are held already, so just [8000, 8100) is fetched. That puts the seam
    // between 8099, which shows 555, and 8100, which still shows 104.
    s.read_append(8000, 8192);
    EXPECT_EQ(s.begin(), 8000);
    EXPECT_EQ(s.end(), 8192);
    EXPECT_EQ(s.day(8000).close, 555);
    EXPECT_EQ(s.day(8099).close, 555);
    EXPECT_EQ(s.day(8100).close, 104);
    // A request that ends inside the held days extends the window downwards and must not shorten
    // it at the top.
    s.read_append(7950, 8050);
    EXPECT_EQ(s.begin(), 7950);
    EXPECT_EQ(s.end(), 8192);
}

TEST_F(StockTest, ReadFillingCountsTradedDays)
{
    DbFixtureBuilder b;
    days.fill(b);
    b.add_name("1301", "spot");
    b.add_name("1001", "futures");
    b.add_record({.code = "1301", .first = days.day(7892).value()});
    b.add_record({.code = "1001", .delivery = Date(2005, 3, 10).value(), .first = days.day(8170).value()});
    // Traded on even positions, not traded on odd ones.
    for (int p = 7892; p < 8192; ++p)
        b.set_day(0, p, p % 2 ? DbFixtureBuilder::untraded() : DbFixtureBuilder::traded(100, 105, 99, 104, 10));
    for (int p = 8170; p < 8192; ++p) b.set_day(1, p, DbFixtureBuilder::traded(100, 105, 99, 104, 10));
    use(b);

    // Even positions are the traded ones for 1301. From 8132 to 8190 there are (8190 - 8132) / 2 +
    // 1 = 30 of them, and from the floor 8150 there are 21. 1001 trades daily from 8170, which
    // gives 22. Asking for 400 stops at the first day of the term, with 150 found in 300 days.
    struct Case {
        const char* property;
        int n, floor;
        int want_begin, want_traded;
    } cases[] = {
        {"1301 0 0", 30, 0, 8132, 30},      // keeps reading back until 30 traded days are held
        {"1301 0 0", 30, 8150, 8150, 21},   // never below the floor
        {"1001 05/03 0", 30, 0, 8170, 22},  // nor before the first trading day
        {"1301 0 0", 400, 0, 7892, 150},
    };
    for (const auto& c : cases) {
        Stock s;
        s.select(prop(c.property)).read_filling(8192, c.n, c.floor);
        ASSERT_TRUE(s) << c.property;
        EXPECT_EQ(s.begin(), c.want_begin) << c.property << " n " << c.n;
        EXPECT_EQ(s.end(), 8192);
        EXPECT_EQ(s.num_opened_days(0, 8192), c.want_traded) << c.property << " n " << c.n;
    }
}

// Every price series of a network fills the same instrument with the same request, and the days
// already held serve the repeats; anything that changed since must be read afresh.
TEST_F(StockTest, RepeatedFillingSeesWhatChangedSinceTheLastRead)
{
    DbFixtureBuilder b;
    days.fill(b);
    b.add_name("1301", "spot");
    b.add_name("1332", "other");
    b.add_record({.code = "1301", .first = days.day(7892).value()});
    b.add_record({.code = "1332", .first = days.day(7892).value()});
    for (int p = 7892; p < 8192; ++p) {
        b.set_day(0, p, DbFixtureBuilder::traded(100, 105, 99, 104, 10));
        b.set_day(1, p, DbFixtureBuilder::traded(200, 205, 199, 204, 10));
    }
    use(b);

    Stock s;
    s.select(prop("1301 0 0")).read_filling(8192, 30, 0);
    // Here the days are all traded, so 30 of them reach back to 8192 - 30 = 8162.
    ASSERT_EQ(s.begin(), 8162);
    EXPECT_EQ(s.day(8170).close, 104);

    // A write to the file, by another handle of the same process.
    P4VE changed = s.day(8170);
    changed.close = 555;
    db->file().modify_price(0, Stock::calendar.tpos_to_fpos(8170), changed);
    // The very same request as before the write: answering it from the days already held would
    // return 104.
    s.read_filling(8192, 30, 0);
    EXPECT_EQ(s.day(8170).close, 555);

    // Another request, another instrument and back, a plain read in between.
    s.read_filling(8192, 60, 0);
    EXPECT_EQ(s.begin(), 8132);
    s.read_filling(8192, 30, 0);
    // The smaller request narrows the window again, even though 60 days were just held.
    EXPECT_EQ(s.begin(), 8162);
    s.select(prop("1332 0 0")).read_filling(8192, 30, 0);
    EXPECT_EQ(s.day(8170).close, 204);
    s.select(prop("1301 0 0")).read_filling(8192, 30, 0);
    // The file still has the changed close, so returning to 1301 must give 555, neither 1332's 204
    // nor the first value 104.
    EXPECT_EQ(s.day(8170).close, 555);
    // Replaces the window by [8180, 8192), which is too short for the 30 days asked next. The fill
    // has to notice this and not rely on its earlier answer.
    s.read(8180, 8192);
    s.read_filling(8192, 30, 0);
    EXPECT_EQ(s.begin(), 8162);
    EXPECT_EQ(s.end(), 8192);

    // More days than the instrument has, then more again (held already), a write, and fewer.
    s.read_filling(8192, 400, 0);
    // The term holds 300 days, so a request for 400 is met with what there is and begins at 7892.
    // Asking for 500 cannot add any.
    EXPECT_EQ(s.begin(), 7892);
    s.read_filling(8192, 500, 0);
    EXPECT_EQ(s.begin(), 7892);
    changed.close = 777;
    db->file().modify_price(0, Stock::calendar.tpos_to_fpos(7900), changed);
    // Position 7900 lies inside the days held, and the larger count alone would bring nothing new,
    // so the write is the reason for reading again.
    s.read_filling(8192, 600, 0);
    EXPECT_EQ(s.begin(), 7892);
    EXPECT_EQ(s.day(7900).close, 777);
    s.read_filling(8192, 500, 0);
    EXPECT_EQ(s.begin(), 7892);
    s.read_filling(8192, 30, 0);
    EXPECT_EQ(s.begin(), 8162);

    // The instrument's term, changed in the tables the process holds.
    StockIndexRec* rec = Stock::index.select(0, 0, Date(), 0, true);
    // The pointer leads into the index table itself, so an assignment through it changes the term
    // that later reads see. No file write goes with it.
    ASSERT_NE(rec, nullptr);
    const Date last = rec->last;
    rec->last = days.day(8179);
    s.select(prop("1301 0 0")).read_filling(8192, 30, 0);
    // Repeated without a select in between, so a repeat must keep the shortened end, 8179 + 1 =
    // 8180.
    s.read_filling(8192, 30, 0);
    EXPECT_EQ(s.end(), 8180);
    rec->last = days.day(8185);
    // Nothing is selected after this change of term, so the fill itself has to look at the
    // record's last day again.
    s.read_filling(8192, 30, 0);
    EXPECT_EQ(s.end(), 8186);
    // Puts the shared table back to what the file says.
    rec->last = last;
}

// A stock holds what a fresh Stock(from, to) holds: every day, and all its members show.
void expect_as_fresh(const Stock& s, int from, int to, const std::string& what)
{
    // Built under the calendar now in use, so the expected floor and limit follow it and are not
    // fixed numbers.
    auto fresh = std::make_unique<Stock>(from, to);
    EXPECT_EQ(s.floor(), fresh->floor()) << what;
    EXPECT_EQ(s.limit(), fresh->limit()) << what;
    EXPECT_EQ(s.begin(), fresh->begin()) << what;
    EXPECT_EQ(s.end(), fresh->end()) << what;
    EXPECT_EQ(s.index_rec(), fresh->index_rec()) << what;
    EXPECT_EQ(s.price_unit(), fresh->price_unit()) << what;
    EXPECT_EQ(s.volume_unit(), fresh->volume_unit()) << what;
    EXPECT_TRUE(s.days_filled() == fresh->days_filled()) << what;
    // Compares bytes over the whole table, not just the window, so that a day left behind outside
    // the window is found as well. Differences are counted and reported once, as one leftover read
    // could otherwise fail for thousands of positions.
    int differing = 0;
    for (int p = 0; p < Stock::Days; ++p)
        differing += std::memcmp(&s.day(p), &fresh->day(p), sizeof(P4VE)) != 0;
    EXPECT_EQ(differing, 0) << what << ": days unlike a fresh stock's";
}

// Two instruments of different terms, and a calendar of 300 days.
DbFixtureBuilder two_terms(const Days& days)
{
    DbFixtureBuilder b;
    days.fill(b);
    b.add_name("1301", "spot");
    b.add_name("1001", "futures");
    b.add_record({.code = "1301", .first = days.day(7892).value()});
    b.add_record({.code = "1001", .delivery = Date(2005, 3, 10).value(), .first = days.day(8000).value(),
                  .last = days.day(8100).value()});
    // Untraded odd days make a fill for 30 traded days reach back 60 positions, beyond a simple
    // count of days.
    for (int p = 7892; p < 8192; ++p)
        b.set_day(0, p, p % 2 ? DbFixtureBuilder::untraded() : DbFixtureBuilder::traded(100, 105, 99, 104, 10));
    for (int p = 8000; p <= 8100; ++p) b.set_day(1, p, DbFixtureBuilder::traded(200, 205, 199, 204, 20));
    return b;
}

TEST_F(StockTest, ARenewedStockHoldsWhatAFreshOneHolds)
{
    use(two_terms(days));
    // Different ways to leave days in a stock before it is renewed. In the second, the days read,
    // [8150, 8170), lie wholly outside the new window [8000, 8100), so leftovers show up only when
    // the whole table is compared.
    struct Case {
        const char* what;
        void (*reads)(Stock&);
        int from, to; // the window renewed to
    } cases[] = {
        {"the whole term read", [](Stock& s) { s.select(prop("1301 0 0")).read(0, 8192); }, 0, 8192},
        {"a window read, renewed to another", [](Stock& s) { s.select(prop("1301 0 0")).read(8150, 8170); }, 8000,
         8100},
        {"days read back to a number traded", [](Stock& s) { s.select(prop("1301 0 0")).read_filling(8192, 30, 0); },
         0, 8192},
        {"reads appended on both sides",
         [](Stock& s) {
             s.select(prop("1301 0 0")).read(8100, 8150);
             s.read_append(8000, 8192);
         },
         0, 8192},
        {"a read cut to a term that ended", [](Stock& s) { s.select(prop("1001 05/03 0")).read(0, 8192); }, 7900,
         8192},
        {"an instrument not there", [](Stock& s) { s.select(prop("9999 0 0")).read(0, 8192); }, 0, 8192},
    };
    for (const auto& c : cases) {
        auto s = std::make_unique<Stock>();
        c.reads(*s);
        // Compared at once, before another read could cover up what was left behind.
        s->renew(c.from, c.to);
        expect_as_fresh(*s, c.from, c.to, c.what);
        // And the next instrument reads as into a fresh stock.
        auto fresh = std::make_unique<Stock>(c.from, c.to);
        // 1001 has days at 8000 to 8100 only, so 1301's older or newer days would remain visible
        // around them if the renewal had missed them.
        s->select(prop("1001 05/03 0")).read(0, 8192);
        fresh->select(prop("1001 05/03 0")).read(0, 8192);
        EXPECT_EQ(s->begin(), fresh->begin()) << c.what;
        EXPECT_EQ(s->end(), fresh->end()) << c.what;
        EXPECT_EQ(std::memcmp(&s->day(0), &fresh->day(0), sizeof(P4VE) * Stock::Days), 0) << c.what;
        // Renewed for a read instead: whatever that read finds (another instrument, the same again,
        // none, days back to a number traded), it leaves what it leaves in a fresh stock.
        struct NextRead {
            const char* what;
            void (*read)(Stock&);
        } next_reads[] = {
            {"another instrument", [](Stock& s) { s.select(prop("1001 05/03 0")).read(0, 8192); }},
            {"the same instrument", [](Stock& s) { s.select(prop("1301 0 0")).read(0, 8192); }},
            {"a part of the term", [](Stock& s) { s.select(prop("1301 0 0")).read(8160, 8180); }},
            {"no instrument", [](Stock& s) { s.select(prop("9999 0 0")).read(0, 8192); }},
            {"days back to a number traded", [](Stock& s) { s.select(prop("1301 0 0")).read_filling(8192, 30, 0); }},
        };
        for (const NextRead& next : next_reads) {
            const std::string what = std::string(c.what) + ", then " + next.what;
            // A new stock goes through the same first read again, because the one above has
            // already been renewed and read into.
            auto r = std::make_unique<Stock>();
            c.reads(*r);
            // Nothing is compared until the next read is done: this form of renewal is held to its
            // result after a read, not to the state in between.
            r->renew_for_read(c.from, c.to);
            next.read(*r);
            auto f = std::make_unique<Stock>(c.from, c.to);
            next.read(*f);
            EXPECT_EQ(r->begin(), f->begin()) << what;
            EXPECT_EQ(r->end(), f->end()) << what;
            EXPECT_EQ(std::memcmp(&r->day(0), &f->day(0), sizeof(P4VE) * Stock::Days), 0) << what;
        }
    }
}

TEST_F(StockTest, ASpareStockIsTakenAgainAsFresh)
{
    use(two_terms(days));
    // Kept for its address alone. It is compared with later spares and not read through.
    const Stock* given_back = nullptr;
    {
        SpareStock spare;
        spare->select(prop("1301 0 0")).read(0, 8192);
        // The closing brace below gives the stock back with 1301's days still in it, which is why
        // the next taker needs a renewal.
        given_back = &*spare;
    }
    {
        SpareStock again(8150, 8170);
        EXPECT_EQ(&*again, given_back) << "the spare is taken again";
        expect_as_fresh(*again, 8150, 8170, "a spare taken again");
        // Fills the spare again before it is given back, so the last part starts from a used stock
        // too.
        again->select(prop("1001 05/03 0")).read(0, 8192);
    }
    // Given back under one calendar and taken under another: its window follows today's.
    DbFixtureBuilder shorter;
    Days(100).fill(shorter);
    // With 100 days the floor must be 8092, where the calendar of 300 days gave 7892.
    use(shorter);
    SpareStock later;
    EXPECT_EQ(&*later, given_back);
    expect_as_fresh(*later, 0, Stock::Days, "a spare taken under a shorter calendar");
}

// Covers prices with different scales per day, the three day states (closed, untraded, traded),
// and the text made from them.
TEST_F(StockTest, DayValuesStatisticsAndShow)
{
    DbFixtureBuilder b;
    days.fill(b);
    b.add_name("1301", "spot");
    // A code c scales by 10 to the power c - 5, so pcode 4 counts prices in tenths and vcode 8
    // counts volume in thousands. A day has codes of its own, and 8191 is given pcode 5 to differ
    // from the record.
    b.add_record({.code = "1301", .market = 't', .first = days.day(8180).value(), .pcode = 4, .vcode = 8});
    b.set_day(0, 8189, DbFixtureBuilder::traded(12345, 12400, 12300, 12350, 123, 7, 4, 8, 0));
    b.set_day(0, 8186, DbFixtureBuilder::untraded(-150));
    b.set_day(0, 8187, DbFixtureBuilder::untraded(-100));
    b.set_day(0, 8190, DbFixtureBuilder::untraded(5));
    b.set_day(0, 8191, DbFixtureBuilder::traded(100, 105, 99, 104, 123, 0, 5, 8, 0));
    use(b);

    Stock s;
    ASSERT_TRUE(s.select(prop("1301 0 0")).read(0, 8192));
    EXPECT_EQ(s.begin(), 8180);
    // 12350 tenths make 1235.0, and below, a volume of 123 thousands makes 123000.
    EXPECT_FLOAT_EQ(s.c(8189), 1235.0f);
    EXPECT_FLOAT_EQ(s.o(8189), 1234.5f);
    EXPECT_EQ(s.int_o(8189), 12345);
    // The day stores 104 in whole units, while the integer form is in the record's tenths: 104 /
    // 0.1 = 1040. This keeps integer prices of days with different codes comparable.
    EXPECT_EQ(s.int_c(8191), 1040);
    EXPECT_FLOAT_EQ(s.v(8189), 123000.0f);
    EXPECT_EQ(s.int_v(8189), 123);
    // Equals 104 times the volume factor of 1000.
    EXPECT_FLOAT_EQ(s.unit_c(8191), 104000.0f);
    EXPECT_FLOAT_EQ(s.oi(8189), 7000.0f);
    // An ex-rights value of 5 per 100 gives 100 / (100 + 5). By the same formula -100 would divide
    // by zero and -150 would turn prices negative, hence the factor 1 for both below.
    EXPECT_FLOAT_EQ(s.exr(8190), 100.0f / 105.0f);
    // Ex-rights of -100 or below adjust nothing.
    EXPECT_FLOAT_EQ(s.exr(8187), 1.0f);
    EXPECT_FLOAT_EQ(s.exr(8186), 1.0f);
    // No data was set for 8188, which makes it closed. 8190 has an entry without trades and is
    // therefore inactive.
    EXPECT_TRUE(s.is_closed(8188));
    EXPECT_TRUE(s.is_inactive(8190));
    EXPECT_TRUE(s.is_traded(8191));

    // Only 8189 and 8191 are traded: the low 99 comes from the latter and the high 1240 from the
    // former. With no traded day, as for an untraded, reversed or out-of-term range, the minimum
    // stays at the largest float and the maximum at 0.
    struct Stat {
        int from, to;
        float min, max;
        int opened;
    } stats[] = {
        {0, 8192, 99, 1240, 2}, {8189, 8190, 1230, 1240, 1}, {8190, 8191, 3.4028235e38f, 0, 0},
        {8191, 8189, 3.4028235e38f, 0, 0}, {8000, 8100, 3.4028235e38f, 0, 0},
    };
    for (const auto& st : stats) {
        EXPECT_FLOAT_EQ(s.min_price(st.from, st.to), st.min) << st.from << ".." << st.to;
        EXPECT_FLOAT_EQ(s.max_price(st.from, st.to), st.max) << st.from << ".." << st.to;
        EXPECT_EQ(s.num_opened_days(st.from, st.to), st.opened) << st.from << ".." << st.to;
    }
    EXPECT_FLOAT_EQ(s.max_volume(0, 8192), 123000.0f);
    EXPECT_EQ(s.int_max_price(0, 8192), 12400);
    EXPECT_EQ(s.int_min_price(0, 8192), 990);
    EXPECT_EQ(s.int_min_price(8190, 8191), INT_MAX) << "no traded day";

    auto line = [&](int p) {
        std::ostringstream os;
        s.show(os, p);
        return os.str();
    };
    std::ostringstream d8188, d8190, d8191;
    d8188 << Stock::date(8188);
    d8190 << Stock::date(8190);
    d8191 << Stock::date(8191);
    // Dashes stand for a closed day and asterisks for an untraded one, which still shows its
    // ex-rights value in the last column.
    EXPECT_EQ(line(8188), "8188 " + d8188.str() + "      -      -      -      -       -       -  -");
    EXPECT_EQ(line(8190), "8190 " + d8190.str() + "      *      *      *      *       *       *  5");
    EXPECT_EQ(line(8191), "8191 " + d8191.str() + "  100.0  105.0   99.0  104.0  123000       0  0");
    std::ostringstream all;
    // A precision other than the default, so that the check after printing can tell a restored
    // stream from a reset one.
    all.precision(3);
    all << s;
    std::string text = all.str();
    EXPECT_EQ(text.substr(0, text.find('\n')), Stock::ShowHeader);
    // One header line and twelve days, 8180 to 8191.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
    EXPECT_EQ(all.precision(), 3) << "show restores the stream";

    std::ostringstream irec, info;
    s.show_irec(irec);
    s.show_info(info, true);
    // The -1 and 3 near the end are the exponents of pcode 4 and vcode 8, each less 5. The dates
    // that were not set print as 00/00/00.
    EXPECT_EQ(irec.str(), "1301.t  00/00/00      0 " + [&] {
        std::ostringstream os;
        os << Stock::date(8180);
        return os.str();
    }() + " 00/00/00     1 -1  3 spot");
    EXPECT_EQ(info.str(), "1301.t\t\t\tspot");
    EXPECT_TRUE(s.is_japan_stock());
    EXPECT_FALSE(s.is_china_stock());
    EXPECT_FALSE(s.is_us_stock());
}

// Patches or cuts the finished image and checks that the record count shrinks to what is complete
// and that a name out of reach reads as empty.
TEST_F(StockTest, DamagedFilesAreReadWithinTheTables)
{
    DbFixtureBuilder b;
    days.fill(b);
    b.add_name("1301", "spot");
    b.add_name("1302", "other");
    b.add_record({.code = "1301", .market = 't', .first = days.day(8180).value()});
    b.add_record({.code = "1302", .market = 't', .first = days.day(8180).value()});
    // The index starts at 0x4000 with 24 bytes a record. A cut at 24 + 10 leaves one whole record
    // and ten bytes of the second, which does not count; a cut at 48 leaves two. What follows the
    // cut is gone as well, so the names come out empty.
    struct Case {
        const char* what;
        long cut;              // file size, 0 to keep it
        std::uint16_t namepos; // of the first record, 0xFFFF to keep it
        int records;
        const char* name;
    } cases[] = {
        {"name position beyond the names table", 0, 20000, 2, ""},
        {"name position just past the table", 0, 16384, 2, ""},
        {"index cut inside its second record", 0x4000 + 24 + 10, 0xFFFF, 1, ""},
        {"index cut after its second record", 0x4000 + 48, 0xFFFF, 2, ""},
    };
    for (const auto& c : cases) {
        // Same order as in use(), which cannot serve here because it writes the builder's image
        // unaltered.
        db.reset();
        std::string path = dir.file("damaged" + std::to_string(serial++) + ".dat");
        auto bytes = b.bytes();
        if (c.namepos != 0xFFFF) {
            // Two bytes into the first record, low byte first: 20000 is stored as 0x20, 0x4E.
            bytes[0x4000 + 2] = static_cast<unsigned char>(c.namepos & 0xFF);
            bytes[0x4000 + 3] = static_cast<unsigned char>(c.namepos >> 8);
        }
        if (c.cut) bytes.resize(static_cast<std::size_t>(c.cut));
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the database opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        db = std::make_unique<dbtest::UseDatabase>(path);
        EXPECT_EQ(Stock::num_records(), c.records) << c.what;
        Stock s;
        s.select_first();
        EXPECT_STREQ(s.name(), c.name) << c.what;
        std::ostringstream os;
        s.show_irec(os);
        // The line ends with the name. An empty one leaves the blank before it as the last
        // character.
        EXPECT_EQ(os.str().back(), c.name[0] ? c.name[std::strlen(c.name) - 1] : ' ') << c.what;
    }
}

TEST_F(StockTest, DeliveryDatesNeedAKnownCodeAndADateInTheCalendar)
{
    DbFixtureBuilder b;
    days.fill(b);
    b.add_name("1001", "futures");
    b.add_record({.code = "1001", .delivery = Date(2005, 3, 10).value(), .first = days.day(8000).value()});
    use(b);
    Date out[4], latest, next;
    // The result is the number of dates found, here the one delivery of 1001. A date before the
    // calendar or an unknown code gives -1, so a failure differs from a count of zero.
    EXPECT_EQ(Stock::collect_delivery_dates(out, 4, latest, next, StockCode("1001"), 0, days.day(8100)), 1);
    EXPECT_EQ(Stock::collect_delivery_dates(out, 4, latest, next, StockCode("1001"), 0, Date(2003, 1, 6)), -1);
    EXPECT_EQ(Stock::collect_delivery_dates(out, 4, latest, next, StockCode("1002"), 0, days.day(8100)), -1);
    EXPECT_NE(Stock::namerec(StockCode("1001")), nullptr);
    EXPECT_EQ(Stock::namerec(StockCode("1002")), nullptr);
}

// Printing and parsing are not mirror images: a strike of -15000 prints as 15000C, but is read as
// a signed number.
TEST(StockPropertyTest, TextForms)
{
    StockProperty p;
    p.set_code("8301.o");
    p.delivery = Date(2005, 3, 11);
    p.strike = -15000;
    StockProperty q;
    q.set_code("7203");
    StockProperty f;
    f.set_code("1001");
    f.delivery = Date(2005, 3, 10);
    f.strike = 0;
    std::ostringstream os;
    os << p << '|' << q << '|' << f;
    // With a strike the delivery prints with its day, without one as year and month. Absent fields
    // are left empty while their tabs stay.
    EXPECT_EQ(os.str(), "8301.o\t05/03/11\t15000C|7203\t\t|1001\t05/03\t");

    // A month alone means its 1st, and day 00 its last day, so 05/02/00 is 28 February 2005. Zero
    // in any of the three forms listed means no delivery. Without a suffix the market is 0.
    struct Case {
        const char* text;
        const char* code;
        unsigned char market;
        Date delivery;
        float strike;
    } cases[] = {
        {"8301.o 05/03 15000", "8301", 'o', Date(2005, 3, 1), 15000},
        {"8301 05/03/11 -15000", "8301", 0, Date(2005, 3, 11), -15000},
        {"7203.t 0 0", "7203", 't', Date(), 0},
        {"7203.t 00/00/00 0", "7203", 't', Date(), 0},
        {"7203.t 00/00 0", "7203", 't', Date(), 0},
        {"1001 2005/03/10 0", "1001", 0, Date(2005, 3, 10), 0},
        {"1001 05/02/00 0", "1001", 0, Date(2005, 2, 28), 0},
    };
    for (const auto& c : cases) {
        StockProperty r;
        std::istringstream is(c.text);
        EXPECT_TRUE(is >> r) << c.text;
        EXPECT_STREQ(r.code.c_str(), c.code) << c.text;
        EXPECT_EQ(r.market, c.market) << c.text;
        EXPECT_EQ(r.delivery, c.delivery) << c.text;
        EXPECT_EQ(r.strike, c.strike) << c.text;
    }
    // Two fields are not enough; the strike has to be there, even if it is 0.
    std::istringstream missing("8301.o 05/03");
    StockProperty r;
    EXPECT_FALSE(missing >> r);
    // A delivery that is no day, month or none names no instrument: it is neither spot nor the
    // 1st of its month.
    for (const char* text : {"1301 99/99/99 0", "1328 05/02/30 0", "1328 05/13 0", "1328 abc 0", "1328 05/03/10x 0",
                             "1328 05/03x 0", "1328 - 0"}) {
        StockProperty bad;
        std::istringstream is(text);
        EXPECT_FALSE(is >> bad) << text;
        EXPECT_EQ(bad.delivery, Date()) << text;
    }
    EXPECT_TRUE(q < p);
}

TEST(HumanRealTest, RoundsForReaders)
{
    // Small values are rounded to three decimals and lose trailing zeros, so 0.0004 becomes 0.
    // From a million on they print as whole numbers, while 999999.9, just below, rounds to 1e+06.
    // The long digits of -1e30 are those of the nearest float.
    struct Case {
        double value;
        const char* text;
    } cases[] = {{12.34567, "12.346"}, {1234567.8, "1234568"}, {-1.2345, "-1.235"}, {0.0004, "0"},
                 {999999.9, "1e+06"},  {100, "100"},      {-1e30, "-1000000015047466219876688855040"},
                 {-HUGE_VAL, "-inf"}};
    for (const auto& c : cases) {
        std::ostringstream os;
        // The plain 1.5 after it shows that the stream's own format survives; a leftover fixed
        // format would print further digits.
        os << HumanReal(c.value) << ' ' << 1.5;
        EXPECT_EQ(os.str(), std::string(c.text) + " 1.5") << c.value;
    }
}

TEST(StockHelpersTest, PowersAndNumbers)
{
    // The argument is shifted by 5, so 0 to 10 cover 1e-5 to 1e5, whereas pow10 takes the exponent
    // as it is.
    EXPECT_FLOAT_EQ(Stock::spow10(0), 1e-5f);
    EXPECT_FLOAT_EQ(Stock::spow10(10), 1e5f);
    EXPECT_FLOAT_EQ(Stock::pow10(-2), 0.01f);
    EXPECT_EQ(Stock::gcd(12, 18), 6);
    // The size counts, not the sign: 0.0019 is near zero and -0.002 no longer is.
    EXPECT_TRUE(Stock::is_near_zero(0.0019));
    EXPECT_FALSE(Stock::is_near_zero(-0.002));
}

} // namespace
