/*
 * Exercises stock codes, the index table and the name table against small database files that a
 * fixture builder writes into a temporary directory. The usual path is builder to file, file to
 * DataFile, DataFile to table, after which the test queries or changes the table in memory. Index
 * records refer to names by their position in the sorted name table, so several tests follow what
 * happens to positions when names come and go. Where the builder cannot produce a wanted state,
 * such as a hole or a damaged field, the bytes are patched before the table reads them.
 */
#include "db_test_support.h"

#include <ledra/data_file.h>
#include <ledra/stock_code.h>
#include <ledra/stock_index.h>
#include <ledra/stock_names.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

using namespace ledra;
using dbtest::DbFixtureBuilder;

namespace {

// A code holds at most seven characters: "ABCDEFG" is kept, while "ABCDEFGH" gives an empty code
// even when a market letter follows it. A dot with nothing before it does not split, so ".t" stays
// whole and has market 0.
TEST(StockCodeTest, TextSplitsTheMarketLetter)
{
    struct Case {
        const char* text;
        const char* code;
        unsigned char market;
    } cases[] = {
        {"7203.t", "7203", 't'}, {"7203", "7203", 0}, {".t", ".t", 0}, {"ABCDEFG", "ABCDEFG", 0},
        {"ABCDEFGH", "", 0},     {"ABCDEFG.o", "ABCDEFG", 'o'},       {"ABCDEFGH.o", "", 'o'},
    };
    for (const auto& c : cases) {
        StockCode code(c.text);
        EXPECT_STREQ(code.c_str(), c.code) << c.text;
        // last_market is static and describes the latest parse, so it has to be read before
        // another StockCode is built from text. The row "7203" right after "7203.t" shows that a
        // text without a letter sets it back to 0.
        EXPECT_EQ(StockCode::last_market, c.market) << c.text;
        EXPECT_EQ(static_cast<bool>(code), *c.code != 0) << c.text;
    }
    // Extraction takes one word and replaces the earlier "x"; the market letter goes to
    // last_market just as it does in the constructor.
    std::istringstream is("8301.o rest");
    StockCode code("x");
    is >> code;
    EXPECT_STREQ(code.c_str(), "8301");
    EXPECT_EQ(StockCode::last_market, 'o');
}

TEST(StockCodeTest, Ordering)
{
    // The sign is 1 when a sorts after b. Leading zeros and letter case do not count, digits sort
    // before letters, and an empty code sorts after "1301". "999" comes before "1000" because
    // fewer digits mean a smaller number, and "0099" is compared as "99", which is why "99A" sorts
    // after it.
    struct Case {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"1", "0001", 0},  {"01", "001", 0}, {"ab", "AB", 0},  {"1301", "A", -1},  {"", "1301", 1},
        {"", "", 0},       {"999", "1000", -1}, {"99A", "0099", 1}, {"1301", "13010", -1}, {"z", "A", 1},
    };
    for (const auto& c : cases) {
        // Only the sign of the difference has a meaning, so it is reduced to -1, 0 or 1 before the
        // comparison. Equality has to agree with a difference of zero.
        int d = StockCode(c.a) - StockCode(c.b);
        EXPECT_EQ((d > 0) - (d < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(StockCode(c.a) == StockCode(c.b), c.sign == 0);
    }
}

class StockIndexTest : public ::testing::Test {
protected:
    // Writes the builder's database under a fresh name and returns an index read from it. The
    // DataFile is held by the fixture and replaced on each call, so only the one behind the latest
    // index stays alive.
    std::unique_ptr<StockIndex> open(const DbFixtureBuilder& b)
    {
        path = dir.file("index" + std::to_string(serial++) + ".dat");
        b.write(path);
        file = std::make_unique<DataFile>(path);
        return std::make_unique<StockIndex>(*file);
    }
    dbtest::TempDir dir;
    std::string path;
    std::unique_ptr<DataFile> file;
    int serial = 0;
};

// The count is the number of the highest record in use plus one, not the number of used records.
// With records 0 and 2 in use and 1 unused it is 3, so code that walks up to records() must still
// test each record with is_valid.
TEST_F(StockIndexTest, CountRunsToTheHighestRecordInUse)
{
    DbFixtureBuilder b;
    b.add_name("1301", "one");
    for (int i = 0; i < 3; ++i) b.add_record({.code = "1301", .first = Date(2005, 1, 4).value(), .slot = i});
    std::string p = dir.file("hole.dat");
    // An index record takes 24 bytes, so record 1 starts at IndexOffset + 24. All ones in its
    // first two bytes are enough to mark it unused, whatever the remaining bytes hold.
    auto bytes = b.bytes();
    // Record 1 marked unused: the table still counts up to record 2.
    bytes[DataFile::IndexOffset + 24] = bytes[DataFile::IndexOffset + 25] = 0xFF;
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    DataFile f(p);
    auto index = std::make_unique<StockIndex>(f);
    EXPECT_EQ(index->records(), 3);
    EXPECT_FALSE(index->is_valid(1));
    EXPECT_TRUE(index->is_valid(2));
    EXPECT_FALSE(index->is_valid(3));

    auto empty = open(DbFixtureBuilder());
    EXPECT_EQ(empty->records(), 0);
    // A path that cannot be opened still gives a usable, empty table, whose first record tests
    // false.
    DataFile missing("/nonexistent/ledra72.dat");
    auto none = std::make_unique<StockIndex>(missing);
    EXPECT_EQ(none->records(), 0);
    EXPECT_FALSE(*none->begin());
}

TEST_F(StockIndexTest, CountFindsARecordInUseAnywherePastTheFirstUnused)
{
    // The rest of the region is read from its end a piece at a time: records at and beside a
    // piece's edge, at the very end and deep inside, behind a run of unused ones.
    for (int at : {5, 1023, StockIndex::Capacity - 1, StockIndex::Capacity - 1024, StockIndex::Capacity - 1025,
                   100000}) {
        DbFixtureBuilder b;
        b.add_name("1301", "one");
        b.add_record({.code = "1301", .first = Date(2005, 1, 4).value(), .slot = 0});
        auto bytes = b.bytes();
        // For record 5 this is 120 bytes past IndexOffset. Records 1 to 4 stay unused, and the
        // expected count is 6.
        const long rec = DataFile::IndexOffset + 24L * at;
        bytes[rec] = 7; // slot 7; the record's other bytes stay all ones
        bytes[rec + 1] = 0;
        const std::string p = dir.file("far" + std::to_string(at) + ".dat");
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        DataFile f(p);
        StockIndex index(f);
        const StockIndex copy(index); // counts over its own memory
        // The count is taken three ways that must agree: afresh by count_records, by records on
        // the same index, and by records on a copy.
        EXPECT_EQ(index.count_records(), at + 1) << at;
        EXPECT_EQ(index.records(), at + 1) << at;
        EXPECT_EQ(copy.records(), at + 1) << at;
        EXPECT_TRUE(index.is_valid(0));
        EXPECT_FALSE(index.is_valid(1)) << at;
        EXPECT_TRUE(index.is_valid(at)) << at;
        index.set_pexp(index.begin(), 3); // changed since read: counted over memory
        EXPECT_EQ(index.count_records(), at + 1) << at;
    }
}

// The names sort as 1301, 5401, 7203 at positions 0, 1 and 2, so the four records start with
// positions 2, 0, 1, 2.
TEST_F(StockIndexTest, NamePositionsShift)
{
    DbFixtureBuilder b;
    for (const char* code : {"1301", "5401", "7203"}) b.add_name(code, code);
    for (const char* code : {"7203", "1301", "5401", "7203"})
        b.add_record({.code = code, .first = Date(2005, 1, 4).value()});
    auto index = open(b);
    auto positions = [&] {
        std::vector<int> v;
        for (int i = 0; i < index->records(); ++i) v.push_back(index->begin()[i].namepos);
        return v;
    };
    ASSERT_EQ(positions(), (std::vector<int>{2, 0, 1, 2}));
    // A substitution that matches no record must not mark the index as changed. This is checked
    // first because the steps below do change it.
    index->substitute_namepos(5, 0);
    EXPECT_FALSE(index->is_modified()) << "no record had the old position";
    // Each step works on what the previous one left. Inserting at 1 raises positions 1 and above,
    // turning 2, 0, 1, 2 into 3, 0, 2, 3. Dropping 2 lowers only the positions above 2, so a
    // record that already has position 2 keeps it.
    struct Step {
        void (*change)(StockIndex&);
        std::vector<int> after;
    } steps[] = {
        {[](StockIndex& x) { x.insert_namepos(1); }, {3, 0, 2, 3}},
        {[](StockIndex& x) { x.drop_namepos(2); }, {2, 0, 2, 2}},
        {[](StockIndex& x) { x.substitute_namepos(2, 7); }, {7, 0, 7, 7}},
        {[](StockIndex& x) { x.drop_namepos(0); }, {6, 0, 6, 6}},
    };
    for (const auto& st : steps) {
        st.change(*index);
        EXPECT_EQ(positions(), st.after);
    }
    EXPECT_TRUE(index->is_modified());
}

TEST_F(StockIndexTest, SelectByDeliveryAndMarket)
{
    DbFixtureBuilder b;
    b.add_name("1001", "index futures");
    b.add_name("7203", "toyota");
    b.add_name("8301", "options");
    Date first(2004, 6, 1);
    b.add_record({.code = "1001", .market = 'o', .delivery = Date(2005, 3, 10).value(), .first = first.value(), .slot = 0});
    b.add_record({.code = "1001", .market = 'o', .delivery = Date(2005, 6, 9).value(), .first = first.value(), .slot = 1});
    b.add_record({.code = "7203", .market = 't', .first = first.value(), .last = Date(2004, 12, 30).value(), .slot = 2});
    b.add_record({.code = "7203", .market = 'o', .first = first.value(), .slot = 3});
    b.add_record({.code = "8301", .market = 'o', .delivery = Date(2005, 3, 11).value(), .first = first.value(),
                  .strike = -15000, .slot = 4});
    auto index = open(b);
    int fut = b.namepos("1001"), toyota = b.namepos("7203"), opt = b.namepos("8301");
    auto* recs = index->begin();

    // Without exact, 1 March 2005 finds the contract delivered on 10 March, but 11 March finds
    // neither that one nor June's. The market letter ignores case, and 0 accepts any market. For
    // 7203 that gives record 3, which has no last day, rather than record 2, which has ended. The
    // strike is matched with its sign, so 15000 misses -15000.
    struct Case {
        int namepos;
        unsigned char market;
        Date delivery;
        float strike;
        bool exact;
        int want; // record number, -1 for none
    } cases[] = {
        {fut, 0, Date(2005, 3, 1), 0, false, 0},   {fut, 0, Date(2005, 3, 1), 0, true, -1},
        {fut, 'O', Date(2005, 6, 9), 0, true, 1},  {fut, 't', Date(2005, 6, 9), 0, false, -1},
        {fut, 0, Date(2005, 3, 11), 0, false, -1}, {toyota, 0, Date(), 0, false, 3},
        {toyota, 't', Date(), 0, false, 2},        {opt, 0, Date(2005, 3, 1), -15000, false, 4},
        {opt, 0, Date(2005, 3, 1), 15000, false, -1},
    };
    for (const auto& c : cases) {
        StockIndexRec* r = index->select(c.namepos, c.market, c.delivery, c.strike, c.exact);
        // Subtracting the start of the table turns the returned pointer into a record number; a
        // null result becomes -1.
        EXPECT_EQ(r ? static_cast<int>(r - recs) : -1, c.want)
            << "namepos " << c.namepos << " market " << c.market << " delivery " << c.delivery;
    }
}

TEST_F(StockIndexTest, CollectDeliveryDates)
{
    DbFixtureBuilder b;
    b.add_name("1001", "index futures");
    auto contract = [&](Date delivery, Date first, Date last, int slot) {
        b.add_record({.code = "1001", .delivery = delivery.value(), .first = first.value(), .last = last.value(),
                      .slot = slot});
    };
    // The contracts are added out of delivery order, so the ascending result shows that the dates
    // are sorted.
    contract(Date(2005, 6, 9), Date(2004, 6, 1), Date(2005, 6, 8), 0);
    contract(Date(2005, 3, 10), Date(2004, 3, 1), Date(2005, 3, 9), 1);
    contract(Date(2005, 9, 8), Date(2004, 9, 1), Date(), 2);
    contract(Date(2005, 12, 8), Date(2005, 2, 1), Date(), 3);
    contract(Date(2004, 12, 9), Date(2003, 12, 1), Date(2004, 12, 8), 4);
    auto index = open(b);
    Date out[4];
    Date latest, next;
    // On 5 January 2005 the contract delivered in December 2004 has ended and the one for December
    // 2005 has not started, which leaves three. latest receives the newest first day already
    // reached, 1 September 2004, and next the first day still to come, 1 February 2005.
    int n = index->collect_delivery_dates(out, 4, latest, next, 0, 0, Date(2005, 1, 5));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[0], Date(2005, 3, 10));
    EXPECT_EQ(out[1], Date(2005, 6, 9));
    EXPECT_EQ(out[2], Date(2005, 9, 8));
    EXPECT_EQ(latest, Date(2004, 9, 1));
    EXPECT_EQ(next, Date(2005, 2, 1));
    // The second argument limits how many dates are written, so one is returned though three
    // qualify.
    EXPECT_EQ(index->collect_delivery_dates(out, 1, latest, next, 0, 0, Date(2005, 1, 5)), 1);
    EXPECT_EQ(index->collect_delivery_dates(out, 4, latest, next, 0, 100, Date(2005, 1, 5)), 0);
}

TEST_F(StockIndexTest, NamesSelectAndInsert)
{
    DbFixtureBuilder b;
    b.add_name("7203", "toyota");
    b.add_name("1301", "kyokuyo");
    b.add_name("A", "letters");
    std::string p = dir.file("names.dat");
    b.write(p);
    DataFile f(p);
    auto names = std::make_unique<StockNames>(f);
    // The builder was given 7203 before 1301, yet 1301 is at position 0: the table is ordered by
    // code.
    EXPECT_EQ(names->select(StockCode("1301")), 0);
    EXPECT_EQ(names->select(StockCode("a")), 2);
    EXPECT_EQ(names->select(StockCode("9999")), -1);
    EXPECT_EQ(names->select(StockCode("")), -1);
    StockNameRec rec{};
    rec.code = StockCode("7203");
    EXPECT_EQ(names->insert(rec), -1) << "duplicate code";
    rec.code = StockCode("5401");
    // Insertion clears this reserved field, so a value left by the caller does not reach the
    // table.
    rec.reserved2 = 77;
    EXPECT_EQ(names->insert(rec), 1);
    EXPECT_EQ(names->get(1).reserved2, 0u);
    // 5401 went in at position 1 and pushed 7203 from 1 to 2. Index records that hold positions
    // need the same shift, which is what insert_namepos does.
    EXPECT_EQ(names->select(StockCode("7203")), 2);
    // Four names become three. The later ones move down by one, so position 3 is no longer valid.
    names->drop(0);
    EXPECT_EQ(names->select(StockCode("5401")), 0);
    EXPECT_FALSE(names->is_valid(3));
    EXPECT_TRUE(names->is_modified());

    // A full table refuses.
    auto full = std::make_unique<StockNames>(*names);
    // The entries are written directly through get, since only a full table matters here and not
    // its order.
    for (int i = 0; i < StockNames::Capacity; ++i) {
        char code[sizeof(StockCode)] = {};
        std::snprintf(code, sizeof code, "C%d", i);
        std::memset(static_cast<void*>(&full->get(i)), 0, sizeof(StockNameRec));
        std::memcpy(&full->get(i).code, code, sizeof code);
    }
    // This code is not in the table, so the refusal comes from the lack of room and not from a
    // duplicate.
    rec.code = StockCode("0001");
    EXPECT_EQ(full->insert(rec), -1);
}

TEST_F(StockIndexTest, NamesTableHoldsOnlyWhatTheFileHolds)
{
    std::string p = dir.file("two.dat");
    DbFixtureBuilder b;
    b.add_name("1301", "kyokuyo");
    b.add_name("7203", "toyota");
    b.write(p);
    DataFile f(p);
    // A table filled to the end and given back: the memory of the next table may be the same.
    for (int round = 0; round < 2; ++round) {
        auto names = std::make_unique<StockNames>(f);
        EXPECT_EQ(names->select(StockCode("7203")), 1);
        EXPECT_FALSE(names->is_valid(2));
        // The file has two names, at positions 0 and 1. Checking the last position as well shows
        // that the whole rest of the table was blanked, not just the entry after the names.
        EXPECT_FALSE(names->is_valid(StockNames::Capacity - 1));
        auto full = std::make_unique<StockNames>(*names);
        for (int i = 0; i < StockNames::Capacity; ++i) full->get(i).code = StockCode("Z9");
        // What the process wrote in memory and never flushed is gone after a read.
        full->read();
        EXPECT_EQ(full->select(StockCode("1301")), 0);
        EXPECT_FALSE(full->is_valid(2));
        EXPECT_FALSE(full->is_valid(StockNames::Capacity - 1));
        for (int i = 0; i < StockNames::Capacity; ++i) {
            full->get(i).code = StockCode("Z9");
            names->get(i).code = StockCode("Z9");
        }
    }
}

// Both fields come back one character short of their size, 7 of 8 and 32 of 33, because the last
// byte is forced to NUL on reading. That repair does not count as a modification.
TEST_F(StockIndexTest, DamagedNamesStayTerminated)
{
    std::string p = dir.file("damaged.dat");
    DbFixtureBuilder().write(p);
    // The first record's code and name fill their fields without a terminating NUL.
    std::vector<unsigned char> region(DataFile::NamesSize, 0);
    std::memset(region.data(), 'Z', 8 + 33);
    // The names region is stored encoded, so the plain bytes go through the same encoding before
    // they replace it in the file.
    DataFile::encode_chain(region.data(), DataFile::NamesSize);
    {
        // Opening for both input and output keeps the rest of the file, where output alone would
        // truncate it. The enclosing block closes the stream, so the bytes are written out before
        // DataFile reads them.
        std::fstream out(p, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(DataFile::NamesOffset);
        out.write(reinterpret_cast<const char*>(region.data()), DataFile::NamesSize);
    }
    DataFile f(p);
    auto names = std::make_unique<StockNames>(f);
    EXPECT_EQ(std::strlen(names->get(0).code.c_str()), 7u);
    EXPECT_EQ(std::strlen(names->get(0).name), 32u);
    EXPECT_FALSE(names->is_modified());
}

} // namespace
