/*
 * Drives the changes a stock database goes through: packing a day's prices into a record, and
 * inserting, renaming, dropping, committing and rolling back in the file and its tables. The
 * tables and the data file are static members of Stock, so one database is in use at a time and
 * the fixture swaps it. Days are addressed by position, with the newest at 8191, while the file
 * stores them in a ring of 8192 records. A typical test inserts a name, then an index record that
 * refers to it, writes prices through a StockModify selected on that record, and reads the file
 * back.
 */
#include "db_test_support.h"

#include <ledra/stock_modify.h>

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <cstring>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ledra;
using dbtest::DbFixtureBuilder;

namespace {

// Gives the record's raw memory, so a test can pin the exact layout and not just the decoded
// values.
std::vector<unsigned char> bytes_of(const P4VE& p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(&p);
    return std::vector<unsigned char>(b, b + sizeof p);
}

// The record starts zeroed and at most one byte less than the field is copied, so a long text is
// cut and still terminated.
StockNameRec name_rec(const char* code, const char* text)
{
    StockNameRec n{};
    n.code = StockCode(code);
    std::strncpy(n.name, text, sizeof n.name - 1);
    return n;
}

// A new index record for a code that is already named.
StockIndexRec index_rec(const char* code, Date first, Date last = Date(), Date delivery = Date(), float strike = 0)
{
    StockIndexRec r{};
    // The position is looked up at the moment of the call, so the name must be inserted first. An
    // unknown code gives -1, which the cast turns into 65535.
    r.namepos = static_cast<std::uint16_t>(StockModify::select_name(StockCode(code)));
    r.pexp = r.vexp = 5;
    r.delivery = delivery;
    r.first = first;
    r.last = last;
    r.strike = strike;
    r.unit = 1;
    return r;
}

// The cast of exr to 16 bits wraps: 40000 becomes -25536, which one of the cases below relies on
// to get a negative value.
RealP4VE real(double o, double h, double l, double c, double v = 0, double oi = 0, int exr = 0)
{
    RealP4VE d;
    d.open = o;
    d.high = h;
    d.low = l;
    d.close = c;
    d.volume = v;
    d.oi = oi;
    d.exr = static_cast<std::int16_t>(exr);
    return d;
}

// Renders a record as text that begins with its code and ends with its name after the last tab.
// The rename test compares these lines.
std::string info(StockIndexRec* r)
{
    Stock s;
    s.select(r);
    std::ostringstream os;
    s.show_info(os, true);
    return os.str();
}

// A stored number is a mantissa times 10 to the power of code minus 5. So 12.5 is 125 with code 4,
// a volume of 123000 is 123 with code 8, and 70001, too large for a 16-bit mantissa, is rounded to
// 7000 with code 6. Inconsistent input, such as a close above the high, is flagged but still
// stored, and a negative volume is stored as 0.
TEST(RealP4VETest, PutChoosesCodesAndFlags)
{
    struct Case {
        RealP4VE day;
        int flags;
        int pcode, vcode;
        int close, volume;
    } cases[] = {
        {real(101, 103, 100, 102, 123000, 0), 0, 5, 8, 102, 123},
        {real(70001, 70001, 70001, 70001), RealP4VE::PriceRounded, 6, 8, 7000, 0},
        {real(12.5, 12.5, 12.5, 12.5), 0, 4, 8, 125, 0},
        {real(100, 101, 99, 102, 10), RealP4VE::Inconsistent, 5, 6, 102, 1},
        {real(100, 101, 99, 100, -10), RealP4VE::Inconsistent, 5, 8, 100, 0},
        {real(100, 101, 99, 100, 10, 0, 40000), RealP4VE::Inconsistent, 5, 6, 100, 1},
        {real(1.234, 1.25, 1.2, 1.23, 12345678), RealP4VE::VolumeRounded, 2, 6, 1230, 1234568},
        {real(0, 0, 0, 0, 0, 0, 50), 0, 8, 8, 0, 0},
        // The largest values a record holds, and the first ones it cannot: those leave it blank.
        {real(65534000, 65534000, 65534000, 65534000, 16777215000.0), 0, 8, 8, 0xFFFE, 0xFFFFFF},
        {real(65535000, 65535000, 65535000, 65535000), RealP4VE::OutOfRange, 5, 5, 0xFFFF, 0xFFFFFF},
        {real(70000000, 70000000, 70000000, 70000000), RealP4VE::OutOfRange, 5, 5, 0xFFFF, 0xFFFFFF},
        {real(100, 100, 100, 100, 2e10), RealP4VE::OutOfRange, 5, 5, 0xFFFF, 0xFFFFFF},
        {real(100, 100, 100, 100, 10, 2e10), RealP4VE::OutOfRange, 5, 5, 0xFFFF, 0xFFFFFF},
        {real(1e30, 1e30, 1e30, 1e30), RealP4VE::OutOfRange, 5, 5, 0xFFFF, 0xFFFFFF},
        {real(100, HUGE_VAL, 100, 100), RealP4VE::OutOfRange, 5, 5, 0xFFFF, 0xFFFFFF},
        {real(100, 100, 100, 100, NAN), RealP4VE::OutOfRange, 5, 5, 0xFFFF, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        P4VE p;
        // The flags report what was lost or odd, and the record is filled in either way. An
        // out-of-range value in one field blanks the whole record: 65535000 would need the
        // mantissa 0xFFFF, which is the mark of a blank price.
        EXPECT_EQ(c.day.put(p), c.flags) << c.day;
        EXPECT_EQ(p.pcode(), c.pcode) << c.day;
        EXPECT_EQ(p.vcode(), c.vcode) << c.day;
        EXPECT_EQ(p.close, c.close) << c.day;
        EXPECT_EQ(static_cast<int>(p.volume_mantissa()), c.volume) << c.day;
    }
    P4VE p;
    real(101, 103, 100, 102, 123000, 0).put(p);
    // Prices are little-endian 16-bit values in the order close, low, high, open: 0x66 is 102 and
    // 0x65 is 101. Then come the volume code 8 with the three-byte mantissa 0x7B, which is 123,
    // and the price code 5.
    EXPECT_EQ(bytes_of(p), (std::vector<unsigned char>{0x66, 0, 0x64, 0, 0x67, 0, 0x65, 0, 0x08, 0x7B, 0, 0, 0x05, 0,
                                                        0, 0, 0, 0}));
    real(12.5, 12.5, 12.5, 12.5).put(p);
    EXPECT_EQ(p.open, 125);
    // A close of -1 means that there is no record for the day. It gives the same blank bytes as an
    // out-of-range value, but without a flag, because nothing was lost.
    EXPECT_EQ(real(1, 1, 1, -1).put(p), 0);
    EXPECT_EQ(bytes_of(p), (std::vector<unsigned char>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0xFF, 0xFF,
                                                        0xFF, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
}

// Six columns are required and the seventh, exr, is optional. Reaching the end of the text while
// looking for it must not fail the stream, and a carriage return after the sixth column is
// accepted.
TEST(RealP4VETest, TextForms)
{
    struct Case {
        const char* text;
        bool ok;
        double oi;
        int exr;
    } cases[] = {
        {"100 105 99 104 12000 0", true, 0, 0},
        // Without the column there is no ex-rights event, whatever the open interest.
        {"100 105 99 104 12000 50", true, 50, 0},
        {"100 105 99 104 12000 7\r", true, 7, 0},
        {"100 105 99 104 12000 50 7", true, 50, 7},
        {"100 105 99 104 12000 -99", true, -99, 0},
        {"100 105 99 104 12000 30001", true, 30001, 0},
        {"100 105 99 104 12000 -100", true, -100, 0},
        {"100 105 99 104 12000 1e12", true, 1e12, 0},
        {"100 105 99 104 12000", false, 0, 0},
    };
    for (const auto& c : cases) {
        RealP4VE d;
        std::istringstream is(c.text);
        EXPECT_EQ(static_cast<bool>(is >> d), c.ok) << c.text;
        // After a failed extraction only the stream state is checked, since the values have no
        // agreed content.
        if (!c.ok) continue;
        EXPECT_EQ(d.oi, c.oi) << c.text;
        EXPECT_EQ(d.exr, c.exr) << c.text;
        EXPECT_EQ(d.open, 100);
        EXPECT_EQ(d.close, 104);
    }
    std::ostringstream os;
    // Digits before the decimal point are kept, so 1234567.8 prints as 1234568, while 12.34567 is
    // shortened to 12.346.
    os << real(100.25, 1234567.8, 99, 12.34567, 12000, 0, 5);
    EXPECT_EQ(os.str(), "100.25\t1234568\t99\t12.346\t12000\t0\t5");
}

// Gives each test its own database file and installs it as the one behind Stock's static tables.
class StockModifyTest : public ::testing::Test {
protected:
    // Makes the builder's database the library's, and days(p) the date of position p.
    void use(const DbFixtureBuilder& b)
    {
        // The old database must be released first. Assigning to the unique_ptr would build the new
        // UseDatabase before destroying the old one, whose destructor would then run while the new
        // one is in use.
        db.reset();
        path = dir.file("db" + std::to_string(serial++) + ".dat");
        b.write(path);
        db = std::make_unique<dbtest::UseDatabase>(path);
    }
    // Adds n consecutive days from 5 January 2004, which take the last n positions: with 10 days,
    // position 8182 is 5 January and 8191 is 14 January. The builder is taken by value, so the
    // caller's copy gets no days and can be used again.
    void use_days(int n, DbFixtureBuilder b = DbFixtureBuilder())
    {
        Date d(2004, 1, 5);
        for (int i = 0; i < n; ++i, d = d + 1) b.append_day(d.value());
        use(b);
    }
    static Date day(int p) { return Stock::date(p); }
    // Reads one day from the file, not from a loaded Stock. read_price places a record at the
    // index of its position, so the buffer has to span all the days even for one. The calendar's
    // next position ties positions to the ring: with 5 days stored it is 5, and position 8191 lies
    // in ring slot 4.
    static P4VE read_day(int slot, int p)
    {
        std::vector<P4VE> buffer(Stock::Days);
        Stock::datafile.read_price(buffer.data(), slot, p, p + 1, Stock::calendar.get_next_pos());
        return buffer[p];
    }
    // A day with four equal prices and a volume of 10. Its close field is a mantissa, so comparing
    // it with the plain number works only where the price is stored with code 5.
    static P4VE traded(int close)
    {
        P4VE p;
        real(close, close, close, close, 10).put(p);
        return p;
    }
    // Releases the database while its directory still exists, and before the next test installs
    // its own.
    void TearDown() override { db.reset(); }

    dbtest::TempDir dir;
    std::string path;
    std::unique_ptr<dbtest::UseDatabase> db;
    int serial = 0;
};

// The file grows by 18874368 bytes for a single instrument, which is 128 blocks of 8192 records of
// 18 bytes. The later instruments therefore find their slots already in the file.
TEST_F(StockModifyTest, FirstInsertGrowsTheFileByBlankBlocks)
{
    use(DbFixtureBuilder());
    ASSERT_EQ(dbtest::file_size(path), 7094272);
    ASSERT_GE(StockModify::insert_name(name_rec("7203", "toyota")), 0);
    // A record needs a trading day to start on. With an empty calendar, and again with a first day
    // after the newest one, the insertion returns null.
    EXPECT_EQ(StockModify::insert_static(index_rec("7203", Date(2005, 1, 4))), nullptr) << "no trading day yet";
    ASSERT_EQ(StockModify::new_date(Date(2005, 1, 4), nullptr, nullptr), 1);
    EXPECT_EQ(StockModify::insert_static(index_rec("7203", Date(2005, 1, 5))), nullptr) << "starts after the newest";
    StockIndexRec* r = StockModify::insert_static(index_rec("7203", Date(2005, 1, 4)));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->slot, 0);
    auto bytes = dbtest::read_bytes(path);
    ASSERT_EQ(bytes.size(), 25968640u);
    // All ones is the blank state of a price record, so the new blocks read as days without data.
    EXPECT_TRUE(std::all_of(bytes.begin() + 7094272, bytes.end(), [](unsigned char c) { return c == 0xFF; }));
}

// Growing the file is made to fail by a limit on file size, and the user is simulated by scripted
// answers. After the cancel no index record may remain, since it would point to a slot that the
// file does not have.
TEST_F(StockModifyTest, InsertGivesUpTheRecordWhenTheUserCancelsGrowing)
{
    use_days(3);
    ASSERT_GE(StockModify::insert_name(name_rec("7203", "toyota")), 0);
    long size = dbtest::file_size(path);
    // The limit and the ignored signal apply to a whole process, so they are set in a child and
    // cannot disturb the tests that follow.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // The file may grow by 1000 bytes, far less than one block. With SIGXFSZ ignored, the
        // write beyond the limit returns an error instead of ending the process.
        struct rlimit lim {
            static_cast<rlim_t>(size + 1000), static_cast<rlim_t>(RLIM_INFINITY)
        };
        ::setrlimit(RLIMIT_FSIZE, &lim);
        testing_support::MessageBoxRecorder recorder;
        // Retry makes the growth fail a second time and Cancel ends it, hence the two boxes
        // expected below.
        recorder.script({platform::MbAnswer::Retry, platform::MbAnswer::Cancel});
        StockIndexRec* r = StockModify::insert_static(index_rec("7203", day(8189)));
        // The child reports through its exit status alone. It leaves by _exit, so neither the test
        // framework nor the destructor that removes the shared temporary directory runs in it.
        bool ok = r == nullptr && recorder.boxes().size() == 2 && Stock::num_records() == 0 &&
                  !*Stock::index.begin();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status, so this has to hold before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(StockModifyTest, APriceOutsideTheRingIsRefused)
{
    use_days(3);
    StockModify::insert_name(name_rec("7203", "toyota"));
    StockModify s;
    StockIndexRec* r = s.insert(index_rec("7203", day(8189)));
    ASSERT_NE(r, nullptr);
    // -1 is what a date lookup gives for a day that is not in the calendar.
    for (int p : {-1, 8192}) EXPECT_EQ(s.modify_price(p, traded(100)), -1) << "position " << p;
    // The refused writes must not have landed on a neighbouring day, so the three days in use are
    // checked to be still blank.
    for (int p = 8189; p < 8192; ++p) EXPECT_EQ(read_day(r->slot, p).close, 0xFFFF) << "position " << p;
}

TEST_F(StockModifyTest, OnlyTradedDaysSetTheRecordsCodes)
{
    use_days(5);
    StockModify::insert_name(name_rec("7203", "toyota"));
    StockModify s;
    StockIndexRec* r = s.insert(index_rec("7203", day(8187)));
    ASSERT_NE(r, nullptr);
    StockModify::set_pexp(r, 1);
    StockModify::set_vexp(r, 1);
    // The rows run in order on one record, each starting from the codes the previous row left. A
    // day worth 101 needs code 5 and lowers the record from 6 to 5. The next day, 2000, could be
    // stored with code 8 but does not raise it again. Only the ex-rights day in the last row does.
    struct Case {
        RealP4VE day;
        int pcode, vcode; // the record's codes afterwards
    } cases[] = {
        {real(0, 0, 0, 0, 0, 0, 50), 6, 6},                // no trade, ex-rights 50
        {real(0, 0, 0, -1), 6, 6},                         // no record
        {real(1000, 1000, 1000, 1000, 1000, 0, 0), 6, 6},  // codes 8: not smaller
        {real(101, 101, 101, 101, 101, 0, 0), 5, 5},       // smaller codes lower the record's
        {real(2000, 2000, 2000, 2000, 1000, 0, 0), 5, 5},
        {real(2000, 2000, 2000, 2000, 1000, 0, 20), 8, 8}, // an ex-rights day sets them
    };
    for (const auto& c : cases) {
        P4VE p;
        s.prepare_modifier(p, c.day, false);
        EXPECT_EQ(r->pexp, c.pcode) << c.day;
        EXPECT_EQ(r->vexp, c.vcode) << c.day;
    }
    EXPECT_TRUE(Stock::index.is_modified());
}

// Two rules are checked together. Records of one code whose terms do not overlap share a slot,
// ordered by term, and the slots in use stay numbered without gaps after a drop. The 20 days take
// positions 8172 to 8191.
TEST_F(StockModifyTest, ContractsShareSlotsAndDropsKeepSlotsDense)
{
    use_days(20);
    for (const char* code : {"1001", "A", "B", "C", "D", "E", "F", "G"})
        ASSERT_GE(StockModify::insert_name(name_rec(code, code)), 0);
    // Spot records overlapping each other take slots 0..6.
    for (const char* code : {"A", "B", "C", "D", "E", "F", "G"}) ASSERT_NE(StockModify::insert_static(index_rec(code, day(8172))), nullptr);
    // Each returned pointer is checked before the next insertion, because insertions move records.
    // The December record ends up at index 7, ahead of March and June in the same slot.
    StockIndexRec* march = StockModify::insert_static(index_rec("1001", day(8175), day(8180), Date(2004, 3, 11)));
    ASSERT_NE(march, nullptr);
    EXPECT_EQ(march->slot, 7);
    StockIndexRec* june = StockModify::insert_static(index_rec("1001", day(8181), Date(), Date(2004, 6, 10)));
    ASSERT_NE(june, nullptr);
    EXPECT_EQ(june->slot, 7) << "a contract after an expired one of the same code joins its slot";
    StockIndexRec* sept = StockModify::insert_static(index_rec("1001", day(8175), Date(), Date(2004, 9, 9)));
    ASSERT_NE(sept, nullptr);
    EXPECT_EQ(sept->slot, 8) << "an overlapping term opens a new slot";
    StockIndexRec* dec = StockModify::insert_static(index_rec("1001", day(8172), day(8174), Date(2004, 12, 9)));
    ASSERT_NE(dec, nullptr);
    EXPECT_EQ(dec->slot, 7) << "a term that ends first goes before the slot's records";
    EXPECT_EQ(Stock::index.begin()[7].delivery, Date(2004, 12, 9));

    // Prices that name their slot.
    StockModify s;
    // Every record writes 100 plus its slot on the newest day, so a price tells which slot it came
    // from. Records that share slot 7 write the same value, and their order does not matter.
    for (int i = 0; i < Stock::num_records(); ++i) {
        s.select(Stock::index.begin() + i);
        s.modify_price(8191, traded(100 + Stock::index.begin()[i].slot));
    }
    // Dropping the only record of slot 3 moves the highest slot (8) there.
    StockIndexRec* d = Stock::index.begin() + 3;
    ASSERT_EQ(d->slot, 3);
    // Taken before the drop, since d points into the table and refers to a different record
    // afterwards.
    int d_name = d->namepos;
    ASSERT_EQ(StockModify::drop(d), 0);
    EXPECT_EQ(Stock::num_records(), 10);
    // The September record was last, in slot 8. It now has slot 3 and stands at index 3, so the
    // table is still in slot order, and the close of 108 shows that its prices moved along.
    EXPECT_EQ(Stock::index.begin()[3].slot, 3);
    EXPECT_EQ(Stock::index.begin()[3].delivery, Date(2004, 9, 9));
    EXPECT_EQ(read_day(3, 8191).close, 108);
    std::vector<unsigned char> block(DataFile::BlockSize);
    auto bytes = dbtest::read_bytes(path);
    // The vacated block is blanked, so the next instrument given slot 8 does not start with
    // September's prices.
    EXPECT_TRUE(std::all_of(bytes.begin() + DataFile::block_offset(8), bytes.begin() + DataFile::block_offset(9),
                            [](unsigned char c) { return c == 0xFF; }));
    // The code had no other record: its name went and the higher name positions moved down.
    EXPECT_EQ(StockModify::select_name(StockCode("D")), -1);
    // Each name was created with its code as text. The two would differ for any record whose name
    // position had not been lowered after D's name was removed.
    for (int i = 0; i < Stock::num_records(); ++i) {
        Stock r;
        r.select(Stock::index.begin() + i);
        EXPECT_EQ(std::string(r.code().c_str()), std::string(r.name())) << i;
        EXPECT_NE(StockCode(r.code()), StockCode("D"));
    }
    // The names sort as 1001, A, B, C, D, which puts D at position 4.
    EXPECT_EQ(d_name, 4);
    // Dropping a shared slot's record keeps the slot.
    ASSERT_EQ(StockModify::drop(Stock::index.begin() + 7), 0);
    // March follows December into index 7. The slot still has records, so no other slot is moved
    // into it.
    EXPECT_EQ(Stock::index.begin()[7].slot, 7);
}

TEST_F(StockModifyTest, TermChangesClearTheDaysLeftOutside)
{
    use_days(10);
    StockModify::insert_name(name_rec("1001", "futures"));
    StockModify::insert_name(name_rec("2001", "other"));
    StockModify s;
    StockIndexRec* r = s.insert(index_rec("1001", day(8182), Date(), Date(2004, 3, 11)));
    ASSERT_NE(r, nullptr);
    // The prices are 182 to 191, a different one for each day, so a day read from the wrong
    // position would show.
    for (int p = 8182; p < 8192; ++p) s.modify_price(p, traded(p - 8000));
    // Shortening the term to 8184 through 8188 blanks two days before it and three after it in the
    // file, and leaves the days inside untouched.
    ASSERT_EQ(StockModify::modify_trading_term(r, day(8184), day(8188)), 0);
    for (int p = 8182; p < 8192; ++p)
        EXPECT_EQ(read_day(r->slot, p).close, p >= 8184 && p <= 8188 ? p - 8000 : 0xFFFF) << p;

    StockIndexRec* next = StockModify::insert_static(index_rec("1001", day(8189), Date(), Date(2004, 6, 10)));
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->slot, r->slot);
    // Fetched again because the insertion above may have moved the records.
    r = Stock::index.begin();
    // Both ends of a term are inclusive, so sharing the single day 8189 is already an overlap. An
    // empty last day means an open end and collides with the next contract too. A refused change
    // leaves the record's term as it was.
    EXPECT_EQ(StockModify::modify_trading_term(r, day(8184), day(8189)), -1) << "would overlap the next contract";
    EXPECT_EQ(StockModify::modify_trading_term(r, day(8184), Date()), -1);
    EXPECT_EQ(StockModify::modify_trading_term(next, day(8188), Date()), -1) << "would overlap the previous one";
    EXPECT_EQ(r->last, day(8188));
}

// Follows the calendar one day forward and back. new_date and purge_last return the next ring
// position, which goes from 5 to 6 and back to 5, and position 8191 refers to the newest day
// throughout.
TEST_F(StockModifyTest, NewDateAndPurgeLast)
{
    use_days(5);
    StockModify::insert_name(name_rec("A", "a"));
    StockModify::insert_name(name_rec("B", "b"));
    StockModify s;
    StockIndexRec* a = s.insert(index_rec("A", day(8187)));
    s.modify_price(8191, traded(5));
    // Left by a writer killed after writing a day it had added: the day added next is blank.
    Stock::datafile.modify_price(0, Stock::calendar.get_next_pos(), traded(9));
    Date newest = Stock::latest_date();
    // A new day must be later than the newest one. The same day, an empty date and an earlier day
    // are refused, and the calendar does not change.
    EXPECT_EQ(StockModify::new_date(newest, nullptr, nullptr), -1);
    EXPECT_EQ(StockModify::new_date(Date(), nullptr, nullptr), -1);
    EXPECT_EQ(StockModify::new_date(newest - 1, nullptr, nullptr), -1);
    EXPECT_EQ(Stock::latest_date(), newest);
    ASSERT_EQ(StockModify::new_date(newest + 1, nullptr, nullptr), 6);
    // Position 8191 is now ring slot 5, where the price of 9 had been written, so appending a day
    // has to blank its slot first.
    EXPECT_EQ(read_day(0, 8191).close, 0xFFFF);
    ASSERT_NE(a, nullptr);
    s.select(Stock::index.begin());
    s.modify_price(8191, traded(6));
    ASSERT_NE(StockModify::insert_static(index_rec("B", newest + 1)), nullptr);
    EXPECT_EQ(Stock::num_records(), 2);

    // Only the newest day can be purged. The caller has to name it, and any other date is refused.
    EXPECT_EQ(StockModify::purge_last(newest, nullptr, nullptr), -1);
    ASSERT_EQ(StockModify::purge_last(newest + 1, nullptr, nullptr), 5);
    EXPECT_EQ(Stock::latest_date(), newest);
    EXPECT_EQ(Stock::num_records(), 1) << "the record first traded on the purged day is gone";
    EXPECT_EQ(StockModify::select_name(StockCode("B")), -1);
    EXPECT_EQ(read_day(0, 8191).close, 5) << "positions moved back: the older day shows again";
    // The result is the number of bytes read, 18 for one record.
    EXPECT_EQ(Stock::datafile.read_price(std::vector<P4VE>(8192).data(), 0, 0, 1, 0), 18);
    std::vector<P4VE> ring(8192);
    // With 0 as the next position, positions and ring slots are the same, so the buffer shows the
    // ring as it lies in the file.
    Stock::datafile.read_price(ring.data(), 0, 0, 8192, 0);
    EXPECT_EQ(ring[5].close, 0xFFFF) << "the purged day's record is cleared";
}

// With 8192 days the ring is full and the next position wraps to 0, where the oldest day lies.
// Appending must therefore take that day away first: OLD loses its only day and is dropped, and
// KEEP's term is shortened to start one day later.
TEST_F(StockModifyTest, AFullRingDropsObsoleteRecordsBeforeAppending)
{
    DbFixtureBuilder b;
    Date d(1980, 1, 1);
    for (int i = 0; i < 8192; ++i, d = d + 1) b.append_day(d.value());
    Date oldest(1980, 1, 1), newest = d - 1;
    b.add_name("OLD", "ended on the oldest day");
    b.add_name("KEEP", "traded on the oldest day");
    b.add_name("NEW", "started later");
    b.add_record({.code = "OLD", .first = oldest.value(), .last = oldest.value(), .slot = 0});
    b.add_record({.code = "KEEP", .first = oldest.value(), .slot = 1});
    b.add_record({.code = "NEW", .first = (oldest + 1).value(), .slot = 2});
    // The close is 10 times the slot plus the ring slot plus 1, so each value names its origin: 22
    // comes from slot 2, ring slot 1.
    for (int slot = 0; slot < 3; ++slot)
        for (int f : {0, 1}) b.set_day_in_slot(slot, f, DbFixtureBuilder::traded(1, 1, 1, 10 * slot + f + 1, 0));
    use(b);
    ASSERT_EQ(Stock::calendar.get_next_pos(), 0);

    ASSERT_EQ(StockModify::new_date(newest + 1, nullptr, nullptr), 1);
    EXPECT_EQ(Stock::latest_date(), newest + 1);
    EXPECT_EQ(Stock::earliest_date(), oldest + 1);
    ASSERT_EQ(Stock::num_records(), 2);
    StockIndexRec* recs = Stock::index.begin();
    // NEW had slot 2, the highest, and was moved into slot 0 when OLD was dropped. KEEP stays in
    // slot 1.
    EXPECT_EQ(recs[0].slot, 0);
    EXPECT_EQ(recs[0].first, oldest + 1) << "the highest slot moved into the dropped record's";
    EXPECT_EQ(recs[1].slot, 1);
    EXPECT_EQ(StockModify::select_name(StockCode("OLD")), -1);
    std::vector<P4VE> ring(8192);
    Stock::datafile.read_price(ring.data(), 0, 0, 8192, 0);
    EXPECT_EQ(ring[1].close, 22) << "moved prices";
    Stock::datafile.read_price(ring.data(), 1, 0, 8192, 0);
    EXPECT_EQ(ring[0].close, 0xFFFF) << "the oldest day's record is cleared before its slot is reused";
    EXPECT_EQ(ring[1].close, 12);
    Stock::datafile.read_price(ring.data(), 2, 0, 8192, 0);
    EXPECT_EQ(ring[0].close, 0xFFFF) << "the block of the moved slot is blank";
}

// The callback gets its vector through the untyped user pointer, so callers must pass the address
// of a std::vector<int>.
void record_progress(int percent, void* user) { static_cast<std::vector<int>*>(user)->push_back(percent); }

TEST_F(StockModifyTest, WalksReportProgressEveryHundredRecords)
{
    // 250 one-day records share one slot, each on its own day.
    DbFixtureBuilder b;
    Date d(2004, 1, 5);
    std::vector<Date> days;
    for (int i = 0; i < 250; ++i, d = d + 1) {
        b.append_day(d.value());
        days.push_back(d);
    }
    b.add_name("A", "a");
    // One-day terms do not overlap, which is what lets all the records share slot 0.
    for (Date x : days) b.add_record({.code = "A", .first = x.value(), .last = x.value(), .slot = 0});
    for (int p = 8192 - 250; p < 8192; ++p) b.set_day_in_slot(0, b.slot_of_position(p), DbFixtureBuilder::traded(1, 1, 1, 7, 0));
    use(b);
    ASSERT_EQ(Stock::num_records(), 250);
    std::vector<int> seen;
    EXPECT_EQ(StockModify::clear_prices(days[100], record_progress, &seen), 0);
    // After 100 of 250 records the percentage is 40, and after 200 it is 80. The remaining 50
    // records bring no further call, so a caller must not wait for 100.
    EXPECT_EQ(seen, (std::vector<int>{40, 80}));
    EXPECT_EQ(read_day(0, 8192 - 250 + 100).close, 0xFFFF);
    EXPECT_EQ(read_day(0, 8192 - 250 + 101).close, 7);
    // A date that is not in the calendar is refused, and a null callback is accepted.
    EXPECT_EQ(StockModify::clear_prices(Date(2003, 1, 6), nullptr, nullptr), -1);
    seen.clear();
    EXPECT_EQ(StockModify::purge_last(days.back(), record_progress, &seen), 249 % 8192);
    EXPECT_EQ(seen, (std::vector<int>{40, 80}));
    EXPECT_EQ(Stock::num_records(), 249);
}

// Names are kept sorted, so renaming a code can move its name and shift others. Turning 1301 into
// 8000 moves it from position 0 to 2, while 5401 goes from 1 to 0 and 7203 from 2 to 1. Every
// index record has to follow, or it would show another instrument's name.
TEST_F(StockModifyTest, RenamesKeepEveryRecordsName)
{
    use_days(3);
    for (const char* code : {"1301", "5401", "7203", "9984"}) StockModify::insert_name(name_rec(code, code));
    StockModify s;
    for (const char* code : {"9984", "1301", "7203", "5401", "1301"}) {
        StockIndexRec r = index_rec(code, day(8189));
        // Gives the second 1301 record market 'o' and all the others 't', so that one code has two
        // records in different markets.
        r.market = static_cast<unsigned char>(code[0] == '1' && Stock::num_records() > 2 ? 'o' : 't');
        ASSERT_NE(StockModify::insert_static(r), nullptr) << code;
    }
    auto all_info = [] {
        std::vector<std::string> v;
        for (int i = 0; i < Stock::num_records(); ++i) v.push_back(info(Stock::index.begin() + i));
        return v;
    };
    std::vector<std::string> before = all_info();
    // The result is the number of records that use the renamed code, here 2.
    EXPECT_EQ(StockModify::modify_name(StockCode("1301"), name_rec("8000", "1301")), 2);
    std::vector<std::string> after = all_info();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        std::string want = before[i];
        // Only the lines of the renamed code may differ, and only in their first four characters.
        // The name text was left at "1301" on purpose.
        if (want.rfind("1301", 0) == 0) want.replace(0, 4, "8000");
        EXPECT_EQ(after[i], want) << i;
    }
    EXPECT_EQ(StockModify::modify_name(StockCode("8000"), name_rec("5401", "x")), -1) << "code exists";
    EXPECT_EQ(StockModify::modify_name(StockCode("1301"), name_rec("1302", "x")), -1) << "unknown code";
    EXPECT_EQ(StockModify::modify_name(StockCode("8000"), name_rec("", "x")), -1) << "empty new code";
    EXPECT_EQ(all_info(), after) << "a refused rename changes nothing";
    // Keeping the code while changing the text is not treated as a duplicate.
    EXPECT_EQ(StockModify::modify_name(StockCode("8000"), name_rec("8000", "renamed")), 2);
    // Puts the old text back in the last field of the renamed lines. If the result equals the
    // earlier listing, nothing but the name has changed.
    EXPECT_EQ(after, [&] {
        auto v = all_info();
        for (auto& x : v)
            if (x.rfind("8000", 0) == 0) x.replace(x.rfind('\t') + 1, std::string::npos, "1301");
        return v;
    }());

    // Two records of one code may not end up with the same market letter, so this is refused even
    // though a record with 'o' exists.
    EXPECT_EQ(StockModify::modify_market(StockCode("8000"), 'o', 't'), -1) << "a record already has 't'";
    EXPECT_EQ(StockModify::modify_market(StockCode("5401"), 't', 'o'), 1);
    EXPECT_EQ(StockModify::modify_market(StockCode("5401"), 'o', '-'), 1);
    EXPECT_EQ(StockModify::modify_market(StockCode("4444"), 'o', 't'), -1);
    // The market '-' removes the letter: the code is followed directly by the tab, with no ".o" in
    // between.
    EXPECT_EQ(info(Stock::index.begin() + 3).substr(0, 5), "5401\t");
}

TEST_F(StockModifyTest, ANewRecordNeverShowsPricesLeftInItsSlot)
{
    // Slot 1 holds prices a killed writer wrote before its tables: on every day, and on the
    // empty ring slots days will be appended to later.
    DbFixtureBuilder b;
    b.add_name("1301", "one");
    b.add_record({.code = "1301", .market = 't', .first = Date(2004, 1, 5).value()});
    // Fills each ring slot, not just those of the ten days, so days appended later would also
    // expose old prices.
    for (int f = 0; f < Stock::Days; ++f) b.set_day_in_slot(1, f, DbFixtureBuilder::traded(9, 9, 9, 9, 9));
    use_days(10, b);
    struct Case {
        Date first, last;
    } cases[] = {{Date(2004, 1, 5), Date()}, {Date(2004, 1, 8), Date(2004, 1, 9)}};
    // The first term covers all the days and the second only 8 and 9 January, positions 8185 and
    // 8186.
    for (const auto& c : cases) {
        StockNameRec name{};
        name.code = StockCode("7203");
        StockIndexRec rec{};
        rec.namepos = static_cast<std::uint16_t>(StockModify::insert_name(name));
        rec.first = c.first;
        rec.last = c.last;
        rec.pexp = rec.vexp = 5;
        rec.market = 't';
        StockIndexRec* r = StockModify::insert_static(rec);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->slot, 1);
        for (int p = 0; p < Stock::Days; ++p) {
            Date d = day(p);
            // A position without a date is an empty ring slot that a later day will use, so it
            // must be blank as well. Days outside the term keep their 9 in the file.
            bool in_term = !d || r->is_including(d);
            EXPECT_EQ(read_day(1, p).close, in_term ? 0xFFFF : 9) << "position " << p;
        }
        Stock s;
        s.select(r);
        EXPECT_EQ(s.read(0, Stock::Days).num_opened_days(0, Stock::Days), 0);
        // The file is written anew from the same builder, so the second term again starts with old
        // prices in slot 1.
        db.reset();
        use_days(10, b);
    }
}

TEST_F(StockModifyTest, RollBackReturnsTheFileAndTablesToTheLastCommit)
{
    use_days(3);
    StockModify::insert_name(name_rec("7203", "toyota"));
    // No blocks exist yet, so this insertion would extend the file. The later one for 6758 takes a
    // slot within the blocks already added and answers false.
    EXPECT_TRUE(StockModify::insert_grows_file(index_rec("7203", day(8189))));
    StockModify s;
    StockIndexRec* r = s.insert(index_rec("7203", day(8189)));
    ASSERT_NE(r, nullptr);
    ASSERT_GT(s.modify_price(8190, traded(100)), 0);
    ASSERT_EQ(StockModify::commit(), 0);
    const auto committed = dbtest::read_bytes(path);
    // Data is kept for a roll back only between commits, so nothing is held right after one.
    EXPECT_EQ(StockModify::kept_bytes(), 0u);

    // A committed day written again, a new name and instrument (a slot inside the file), and the
    // file grown further.
    ASSERT_GT(s.modify_price(8190, traded(200)), 0);
    ASSERT_GE(StockModify::insert_name(name_rec("6758", "sony")), 0);
    EXPECT_FALSE(StockModify::insert_grows_file(index_rec("6758", day(8189))));
    StockModify t;
    StockIndexRec* other = t.insert(index_rec("6758", day(8189)));
    ASSERT_NE(other, nullptr);
    ASSERT_GT(t.modify_price(8191, traded(300)), 0);
    // Extends the file past its committed size, so the roll back has to shorten it as well as
    // restore its contents.
    ASSERT_EQ(Stock::datafile.init_price(200), 0);
    EXPECT_GT(StockModify::kept_bytes(), 0u);

    ASSERT_EQ(StockModify::roll_back(), 0);
    EXPECT_TRUE(dbtest::read_bytes(path) == committed) << "the file is as committed, its size included";
    EXPECT_EQ(Stock::num_records(), 1);
    EXPECT_LT(StockModify::select_name(StockCode("6758")), 0);
    EXPECT_EQ(StockModify::kept_bytes(), 0u);

    // What a commit decided stays.
    StockModify again;
    again.select(Stock::index.begin());
    ASSERT_GT(again.modify_price(8191, traded(400)), 0);
    ASSERT_EQ(StockModify::commit(), 0);
    const auto decided = dbtest::read_bytes(path);
    // Nothing has changed since the commit, so this roll back must leave the file as it is.
    ASSERT_EQ(StockModify::roll_back(), 0);
    EXPECT_TRUE(dbtest::read_bytes(path) == decided);
    // The expected value goes through the same packing, because the stored close is a mantissa and
    // need not be 400.
    EXPECT_EQ(read_day(0, 8191).close, traded(400).close);
}

TEST_F(StockModifyTest, FlushedTablesSurviveAKilledWriter)
{
    use(DbFixtureBuilder());
    // Releases the empty database so that the child process is the one working on the file.
    db.reset();
    std::string settings = dir.file("settings");
    std::filesystem::create_directory(settings);
    dbtest::Child writer({dbtest::probe_path(), "write-and-wait"}, path, settings);
    // Waits for the child to report its flush. Killing it earlier would test an unfinished write
    // instead.
    ASSERT_EQ(writer.read_line(), "flushed");
    writer.kill_now();
    // A death by signal is reported the way shells do it, as 128 plus the signal number, 137 for
    // SIGKILL.
    EXPECT_EQ(writer.wait(), 128 + SIGKILL);
    db = std::make_unique<dbtest::UseDatabase>(path);
    EXPECT_EQ(Stock::latest_date(), Date(2005, 1, 5));
    StockProperty prop;
    prop.set_code("7203.t");
    Stock s;
    ASSERT_TRUE(s.select(prop).read(0, 8192));
    // The child wrote two days, which take the last two positions, so the data begins at 8190.
    EXPECT_EQ(s.begin(), 8190);
    EXPECT_FLOAT_EQ(s.c(8190), 1000);
    EXPECT_FLOAT_EQ(s.c(8191), 1010);
    EXPECT_STREQ(s.name(), "toyota");
}

} // namespace
