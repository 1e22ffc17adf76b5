/*
 * Checks how DataFile stores prices and names, by running it on database files that
 * DbFixtureBuilder writes into a temporary directory. The price tests rest on one rule: position p
 * of the caller's buffer lies in ring slot (p + next) % 8192 of a block, and the fixture's records
 * carry their own slot number, so a misplaced record shows in its close. Failing writes are
 * produced in forked children that lower their own file size limit. The names tests compare the
 * XOR-chained region read whole, read in part and written back, and the last test checks that
 * chain in memory alone.
 */
#include "db_test_support.h"

#include <ledra/data_file.h>
#include <ledra/stock_names.h>

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace ledra;
using dbtest::DbFixtureBuilder;

namespace {

// A day record that names its own ring slot, so a read shows where each record came from.
DbFixtureBuilder::Day marker(int ring_slot) { return DbFixtureBuilder::traded(1, 1, 1, ring_slot + 1, 0); }

// Makes writes past the given file size fail in this process. A write beyond RLIMIT_FSIZE raises
// SIGXFSZ, which kills the process by default; with the signal ignored, write returns a short
// count or fails with EFBIG, which is what the tests need. The limit lasts as long as the process,
// so call this only inside run_in_child.
void limit_file_size(long bytes)
{
    ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the second field, the hard limit, is given as unlimited.
    struct rlimit lim {
        static_cast<rlim_t>(bytes), static_cast<rlim_t>(RLIM_INFINITY)
    };
    ::setrlimit(RLIMIT_FSIZE, &lim);
}

// Runs fn in a forked child; the child's exit code (0 when fn returned true).
template <class Fn> int run_in_child(Fn fn)
{
    // The child gets a copy of the test's memory, so fn may use captured variables, but nothing it
    // changes there comes back. A failed EXPECT in the child would not reach the parent's test
    // result either; fn has to report through its return value.
    pid_t pid = ::fork();
    // _exit ends the child at once, without running destructors or exit handlers on its copies of
    // the parent's objects and without going on into the rest of the tests.
    if (pid == 0) ::_exit(fn() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives 128 plus the signal number, for example 137 for signal 9, so
    // a crash is not mistaken for the 0 of success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Googletest builds a new fixture object for each test, so each gets its own directory and files
// written by one test are not seen by the next.
class DataFileTest : public ::testing::Test {
protected:
    // Writes a database with one stock whose 8192 ring slots are all filled, and returns its path.
    // Slot f holds close f + 1, so closes run from 1 to 8192 and neither 0 nor the blank 0xFFFF
    // can be taken for a stored day. A second call in one test writes the same path again.
    std::string with_one_slot()
    {
        DbFixtureBuilder b;
        b.add_name("1301", "one");
        b.add_record({.code = "1301", .market = 't', .first = Date(2005, 1, 4).value()});
        for (int f = 0; f < 8192; ++f) b.set_day_in_slot(0, f, marker(f));
        std::string path = dir.file("one.dat");
        b.write(path);
        return path;
    }
    dbtest::TempDir dir;
};

TEST_F(DataFileTest, ReadPriceFollowsTheRing)
{
    DataFile file(with_one_slot());
    // The ranges are half open, and next is the ring slot that position 0 falls in. With next 100,
    // the run 8000..8192 starts at slot 8100 and wraps to slot 0 at position 8092; with next 8000,
    // the run 8100..8191 lies wholly in slots 7908 to 7998.
    struct Case {
        int from, to, next;
    } cases[] = {{8000, 8192, 100}, {0, 8192, 100}, {10, 20, 100}, {8000, 8192, 0}, {0, 8192, 0}, {8100, 8191, 8000}};
    for (const auto& c : cases) {
        std::vector<P4VE> buffer(8192);
        std::memset(buffer.data(), 0, buffer.size() * sizeof(P4VE));
        // The buffer stands for all 8192 positions and the record of position p goes to buffer[p],
        // not to the start of the buffer. The answer is a byte count at 18 bytes a record, so
        // 8000..8192 gives 192 * 18 = 3456.
        int r = file.read_price(buffer.data(), 0, c.from, c.to, c.next);
        EXPECT_EQ(r, (c.to - c.from) * 18) << c.from << ".." << c.to << " next " << c.next;
        for (int p = 0; p < 8192; ++p) {
            // Positions outside the range must still hold the zeros set above. Inside it, position
            // 8092 with next 100 gives (8092 + 100) % 8192 + 1 = 1, the record of slot 0.
            int want = p >= c.from && p < c.to ? (p + c.next) % 8192 + 1 : 0;
            ASSERT_EQ(buffer[p].close, want) << "position " << p << " next " << c.next;
        }
    }
}

TEST_F(DataFileTest, WritePriceFollowsTheRing)
{
    std::string path = with_one_slot();
    DataFile file(path);
    std::vector<P4VE> buffer(8192);
    // Closes of 50000 to 50999 fit in 16 bits and lie above the fixture's highest close of 8192,
    // so old and new records can be told apart.
    for (int p = 0; p < 8192; ++p) buffer[p] = P4VE{static_cast<std::uint16_t>(50000 + p % 1000), 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(file.write_price(buffer.data(), 0, 8000, 8192, 100), 192 * 18);
    std::vector<P4VE> back(8192);
    // With next 0 a position equals its ring slot, so this reads the block in its stored order.
    ASSERT_EQ(file.read_price(back.data(), 0, 0, 8192, 0), 8192 * 18);
    for (int f = 0; f < 8192; ++f) {
        // Goes back from ring slot to position. Slot 0 gives 8092, which was written, so its close
        // is 50092; slot 100 gives position 0, which was not, so it keeps 101.
        int p = (f - 100 + 8192) % 8192;
        int want = p >= 8000 ? 50000 + p % 1000 : f + 1;
        ASSERT_EQ(back[f].close, want) << "ring slot " << f;
    }
}

TEST_F(DataFileTest, PositionsOutsideTheRingAreRefused)
{
    std::string path = with_one_slot();
    auto before = dbtest::read_bytes(path);
    DataFile file(path);
    std::vector<P4VE> buffer(8192);
    const P4VE blank{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, -1};
    // One range starts below 0, one ends a single position past the ring, and one is as long as
    // the whole ring but lies before it. Each must be refused whole, without the part that does
    // lie inside being read or written.
    struct Case {
        int from, to;
    } ranges[] = {{-1, 10}, {8100, 8193}, {-8192, 0}};
    for (const auto& c : ranges) {
        EXPECT_EQ(file.read_price(buffer.data(), 0, c.from, c.to, 100), -1) << c.from << ".." << c.to;
        EXPECT_EQ(file.write_price(buffer.data(), 0, c.from, c.to, 100), -1) << c.from << ".." << c.to;
    }
    // The index of modify_price is a ring slot, with no next added, so 8191 is the last one it
    // takes.
    for (int i : {-1, 8192})
        EXPECT_EQ(file.modify_price(0, i, blank), -1) << "ring slot " << i;
    EXPECT_EQ(dbtest::read_bytes(path), before) << "nothing was written";
}

// Reads through a read ahead give what reads of the file give, byte for byte and in their
// answer, whatever the ranges it was given and whether a read lies within them.
TEST_F(DataFileTest, ReadAheadReadsAsTheFileDoes)
{
    std::string path = with_one_slot();
    struct Read {
        int slot, from, to, next;
    };
    // The ranges are announced to the read ahead and the reads are then made in order. In the
    // wrapping case next is 50, so position 8142 falls on ring slot 0 and the joined run
    // 7900..8192 crosses the ring's end. The third case asks for the same positions with next 100
    // and then 7, where data kept for the first would be wrong for the second.
    struct Case {
        const char* what;
        std::vector<DataFile::PriceRange> ranges;
        std::vector<Read> reads;
    } cases[] = {
        {"terms following each other, each read and one across both",
         {{0, 200, 300}, {0, 100, 200}},
         {{0, 100, 200, 100}, {0, 200, 300, 100}, {0, 150, 250, 100}}},
        {"a run wrapping past the ring's end", {{0, 7900, 8100}, {0, 8100, 8192}}, {{0, 8100, 8192, 50}, {0, 7900, 8100, 50}}},
        {"reads reaching out of a run, or with another ring start",
         {{0, 100, 200}, {0, 200, 300}},
         {{0, 50, 150, 100}, {0, 250, 301, 100}, {0, 100, 200, 100}, {0, 100, 200, 7}}},
        {"a slot past the file's end", {{300, 0, 100}, {300, 100, 200}}, {{300, 0, 100, 0}, {300, 100, 200, 0}}},
        {"ranges outside the ring or empty",
         {{0, -5, 50}, {0, 40, 8200}, {0, 10, 10}},
         {{0, 0, 50, 0}, {0, 40, 8192, 0}, {0, 8100, 8193, 0}, {0, -1, 10, 0}, {0, 30, 30, 0}}},
        {"a range alone", {{0, 100, 200}, {1, 200, 300}}, {{0, 100, 200, 0}}},
    };
    for (const auto& c : cases) {
        DataFile file(path), plain(path);
        // The object is not named again: while it lives, read_price on the same DataFile makes use
        // of it. The second DataFile has no read ahead and gives the expected answers.
        const DataFile::ReadAhead ahead(file, c.ranges);
        for (const Read& r : c.reads) {
            std::vector<P4VE> got(8192), want(8192);
            // Both buffers start from the same bytes, so comparing them whole also shows a record
            // that was stored outside the range asked for.
            std::memset(got.data(), 0, got.size() * sizeof(P4VE));
            std::memset(want.data(), 0, want.size() * sizeof(P4VE));
            EXPECT_EQ(file.read_price(got.data(), r.slot, r.from, r.to, r.next),
                      plain.read_price(want.data(), r.slot, r.from, r.to, r.next))
                << c.what << ": slot " << r.slot << " " << r.from << ".." << r.to << " next " << r.next;
            EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(P4VE)), 0)
                << c.what << ": slot " << r.slot << " " << r.from << ".." << r.to << " next " << r.next;
        }
    }
}

// A run is read once, when a read first asks for part of it; a write by this process makes the
// reads after it read the file again.
TEST_F(DataFileTest, ReadAheadReadsARunOnceAndTheFileAgainAfterAWrite)
{
    std::string path = with_one_slot();
    DataFile file(path);
    const int next = 100, position = 250;
    // Byte offset of the watched day: position 250 with next 100 is ring slot 350, which lies 350
    // * 18 = 6300 bytes into block 0 and holds close 351 at first.
    const long place_offset = DataFile::block_offset(0) + (position + next) % 8192 * 18;
    std::vector<P4VE> days(8192);
    P4VE changed{777, 0, 0, 0, 0, 0, 0};
    {
        // The two ranges meet at position 200 and form one run, so the first read of 100..200 also
        // brings in 200..300.
        const DataFile::ReadAhead ahead(file, {{0, 100, 200}, {0, 200, 300}});
        ASSERT_EQ(file.read_price(days.data(), 0, 100, 200, next), 100 * 18);
        // Written past the library, as no process does while another holds its read lock: the
        // run read already holds the day as it was.
        ASSERT_EQ(::pwrite(file.fd(), &changed, sizeof changed, place_offset), 18);
        ASSERT_EQ(file.read_price(days.data(), 0, 200, 300, next), 100 * 18);
        EXPECT_EQ(days[position].close, (position + next) % 8192 + 1);
        changed.close = 778;
        // This write goes through DataFile, which makes it drop what was read ahead; the raw
        // pwrite above did not pass through it and went unnoticed.
        ASSERT_EQ(file.modify_price(0, (position + next) % 8192, changed), 18);
        ASSERT_EQ(file.read_price(days.data(), 0, 200, 300, next), 100 * 18);
        EXPECT_EQ(days[position].close, 778) << "written by this process";
    }
    changed.close = 779;
    // The scope has ended and the read ahead with it, so even a write made directly on the
    // descriptor shows in the next read.
    ASSERT_EQ(::pwrite(file.fd(), &changed, sizeof changed, place_offset), 18);
    ASSERT_EQ(file.read_price(days.data(), 0, 200, 300, next), 100 * 18);
    EXPECT_EQ(days[position].close, 779) << "after the read ahead";
}

TEST_F(DataFileTest, OneDayOfSeveralSlots)
{
    std::string path = with_one_slot();
    DataFile file(path);
    // A block takes 8192 * 18 = 0x24000 bytes, so a record's offset is the start of the prices
    // plus whole blocks plus 18 bytes for each ring slot.
    EXPECT_EQ(file.seek_price(3, 7), 0x6C4000 + 3 * 0x24000 + 7 * 18);
    P4VE days[3];
    for (int k = 0; k < 3; ++k) days[k] = P4VE{static_cast<std::uint16_t>(900 + k), 0, 0, 0, 0, 0, 0};
    // With a pointer to days, the first argument is a count of slots: days[k] goes to ring slot 5
    // of block k, for k from 0 to 2. The form that takes a single record has the slot itself in
    // that place.
    ASSERT_EQ(file.modify_price(3, 5, days), 3 * 18);
    std::vector<P4VE> back(8192);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(file.read_price(back.data(), k, 0, 8192, 0), 8192 * 18) << "slot " << k;
        EXPECT_EQ(back[5].close, 900 + k) << "slot " << k;
        if (k == 0) {
            EXPECT_EQ(back[6].close, 7) << "the neighbouring day stays";
        }
    }
}

TEST_F(DataFileTest, ClearPriceRanges)
{
    // f and t are ring slots, with t excluded. When f lies above t the range wraps, so 8000 to 50
    // clears 192 + 50 = 242 records; when they are equal the whole ring is cleared, not nothing.
    struct Case {
        int f, t;
    } cases[] = {{10, 20}, {8000, 50}, {77, 77}};
    for (const auto& c : cases) {
        // Each case writes the file afresh, since the case before it left blanks there.
        DataFile file(with_one_slot());
        int r = file.clear_price(0, c.f, c.t);
        int cleared = c.f == c.t ? 8192 : (c.t > c.f ? c.t - c.f : 8192 - c.f + c.t);
        EXPECT_EQ(r, cleared * 18);
        std::vector<P4VE> back(8192);
        file.read_price(back.data(), 0, 0, 8192, 0);
        for (int f = 0; f < 8192; ++f) {
            bool in = c.f == c.t || (c.f < c.t ? f >= c.f && f < c.t : f >= c.f || f < c.t);
            ASSERT_EQ(back[f].close, in ? 0xFFFF : f + 1) << c.f << ".." << c.t << " slot " << f;
            if (in) {
                ASSERT_EQ(back[f].exr, -1);
            }
        }
    }
}

TEST_F(DataFileTest, InitPriceGrowsByWholeBlocksOfBlanks)
{
    std::string path = with_one_slot();
    long size = dbtest::file_size(path);
    ASSERT_EQ(size, DataFile::PriceOffset + 128 * DataFile::BlockSize);
    DataFile file(path);
    // Blocks count from 0, so 127 is the last of the 128 in the file and 128 is the first beyond
    // them. Asking for that one block adds 128.
    EXPECT_EQ(file.init_price(127), 0);
    EXPECT_EQ(dbtest::file_size(path), size) << "a block inside the file needs nothing";
    EXPECT_EQ(file.init_price(128), 0);
    EXPECT_EQ(dbtest::file_size(path), size + 128 * DataFile::BlockSize);
    auto bytes = dbtest::read_bytes(path);
    EXPECT_TRUE(std::all_of(bytes.begin() + size, bytes.end(), [](unsigned char c) { return c == 0xFF; }));
}

TEST_F(DataFileTest, InitPriceAsksAgainAfterAShortWrite)
{
    std::string path = with_one_slot();
    long size = dbtest::file_size(path);
    // Short writes come from a file size limit, in a child so the limit stays there.
    int code = run_in_child([&] {
        // Leaves room for three whole new blocks and 100 bytes of the fourth, so the fourth write
        // comes up short.
        limit_file_size(size + 3 * DataFile::BlockSize + 100);
        testing_support::MessageBoxRecorder recorder;
        // Retry leads to a second try that meets the same limit, and Cancel then makes init_price
        // give up with -1. Two boxes are therefore expected.
        recorder.script({platform::MbAnswer::Retry, platform::MbAnswer::Cancel});
        DataFile file(path);
        int r = file.init_price(128);
        // The box names the system's reason.
        return r == -1 && file.write_error() == EFBIG && recorder.boxes().size() == 2 &&
               recorder.boxes()[0].text == "failed to expand stock data file\nFile too large" &&
               recorder.boxes()[0].caption == "libLedra" &&
               recorder.boxes()[0].buttons == platform::MbButtons::RetryCancel &&
               recorder.boxes()[0].icon == platform::MbIcon::Warning;
    });
    EXPECT_EQ(code, 0);
    // Retry restarted at the first block that was not written whole.
    EXPECT_EQ(dbtest::file_size(path), size + 3 * DataFile::BlockSize + 100);
}

TEST_F(DataFileTest, MovePriceKeepsTheSourceUntilTheCopyIsWritten)
{
    DbFixtureBuilder b;
    b.add_name("1301", "one");
    b.add_record({.code = "1301", .first = Date(2005, 1, 4).value()});
    b.add_record({.code = "1301", .delivery = Date(2005, 3, 10).value(), .first = Date(2005, 1, 4).value()});
    b.set_day_in_slot(1, 5, marker(5));
    std::string path = dir.file("move.dat");
    b.write(path);
    DataFile file(path);
    // The destination comes first: block 1, which holds the marked day, is moved into block 0 and
    // is left blank.
    EXPECT_GT(file.move_price(0, 1), 0);
    std::vector<P4VE> back(8192);
    file.read_price(back.data(), 0, 0, 8192, 0);
    EXPECT_EQ(back[5].close, 6);
    file.read_price(back.data(), 1, 0, 8192, 0);
    EXPECT_EQ(back[5].close, 0xFFFF);
    // When the destination cannot be written (here: beyond a file size limit) the source
    // block keeps its prices.
    file.read_price(back.data(), 0, 0, 8192, 0);
    EXPECT_EQ(run_in_child([&] {
                  limit_file_size(dbtest::file_size(path));
                  DataFile again(path);
                  // Block 500 would need the file to grow, which the limit set at its present size
                  // prevents.
                  return again.move_price(500, 0) == -1;
              }),
              0);
    file.read_price(back.data(), 0, 0, 8192, 0);
    EXPECT_EQ(back[5].close, 6);
}

TEST_F(DataFileTest, NamesChainBothWays)
{
    DbFixtureBuilder b;
    b.add_name("7203", "toyota");
    b.add_name("1301", "kyokuyo");
    std::string path = dir.file("names.dat");
    b.write(path);
    DataFile file(path);
    auto names = std::make_unique<StockNameRec[]>(DataFile::NameRecords);
    ASSERT_EQ(file.read_names(names.get()), DataFile::NamesSize);
    // The codes were added as 7203 and 1301 but come back in code order, and the first unused
    // record has an empty code.
    EXPECT_STREQ(names[0].code.c_str(), "1301");
    EXPECT_STREQ(names[0].name, "kyokuyo");
    EXPECT_STREQ(names[1].code.c_str(), "7203");
    EXPECT_FALSE(names[2].code);
    // Written back through the file, the region is byte for byte the builder's.
    std::string copy = dir.file("names2.dat");
    // The target starts as a database without names, so the region compared below can only match
    // through write_names.
    DbFixtureBuilder().write(copy);
    DataFile out(copy);
    ASSERT_EQ(out.write_names(names.get()), DataFile::NamesSize);
    EXPECT_STREQ(names[1].name, "toyota") << "writing leaves the table decoded";
    auto a = dbtest::read_bytes(path), c = dbtest::read_bytes(copy);
    EXPECT_TRUE(std::equal(a.begin() + DataFile::NamesOffset, a.begin() + DataFile::PriceOffset,
                           c.begin() + DataFile::NamesOffset));
}

// The names in use alone, read into zeros, give what the whole region gives: for tables of every
// size around the pieces the read works in, for a file that ends inside the region, and for a
// damaged table whose record in use is stored as zeros.
TEST_F(DataFileTest, NamesInUseReadAsTheWholeRegion)
{
    struct Case {
        const char* what;
        int names;
        long cut;         // file size, 0 to keep it
        int zeros_record; // a record in use made to be stored as zeros, -1 for none
    } cases[] = {
        {"no names", 0, 0, -1},
        {"one name", 1, 0, -1},
        {"a full first piece", 255, 0, -1},
        {"one more than a first piece", 256, 0, -1},
        {"several pieces", 5000, 0, -1},
        {"a full table", DataFile::NameRecords, 0, -1},
        {"a file ending inside the names", 300, DataFile::NamesOffset + 1000, -1},
        {"a file ending before the names", 300, DataFile::NamesOffset - 10, -1},
        {"a record in use stored as zeros", 300, 0, 150},
    };
    constexpr long Record = sizeof(StockNameRec);
    for (const auto& c : cases) {
        DbFixtureBuilder b;
        for (int i = 0; i < c.names; ++i)
            b.add_name(std::to_string(100000 + i), "name " + std::to_string(i));
        auto bytes = b.bytes();
        if (c.zeros_record >= 0) {
            unsigned char* region = bytes.data() + DataFile::NamesOffset;
            DataFile::decode_chain(region, DataFile::NamesSize);
            // A stored byte is the XOR of a plain byte and the plain byte before it, so equal
            // neighbours are stored as 0. Filling from one byte before the record makes its first
            // byte equal to its predecessor too, and the whole record is stored as zeros although
            // it is in use.
            std::memset(region + c.zeros_record * Record - 1, 'A', Record + 1);
            DataFile::encode_chain(region, DataFile::NamesSize);
            ASSERT_TRUE(std::all_of(region + c.zeros_record * Record, region + (c.zeros_record + 1) * Record,
                                    [](unsigned char x) { return x == 0; }));
        }
        if (c.cut) bytes.resize(static_cast<std::size_t>(c.cut));
        std::string path = dir.file("names" + std::string(c.what) + ".dat");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        DataFile file(path);
        auto whole = std::make_unique<StockNameRec[]>(DataFile::NameRecords);
        auto in_use = std::make_unique<StockNameRec[]>(DataFile::NameRecords);
        // Records past those in use are not filled in by the partial read, so the caller must hand
        // over a zeroed table for it to match the whole one.
        std::memset(static_cast<void*>(in_use.get()), 0, DataFile::NamesSize);
        int records = -1;
        EXPECT_EQ(file.read_names_in_use(in_use.get(), records), file.read_names(whole.get())) << c.what;
        EXPECT_EQ(std::memcmp(whole.get(), in_use.get(), DataFile::NamesSize), 0) << c.what;
        EXPECT_GE(records, std::min(c.names, c.cut ? 0 : c.names)) << c.what;
        EXPECT_LE(records, DataFile::NameRecords) << c.what;
        // For small tables the read must stop soon after the last name: at most 1 record for no
        // names and 511 for 255.
        if (c.names < 1000 && !c.cut) {
            EXPECT_LE(records, 2 * c.names + 1) << c.what << ": only a little is read";
        }
    }
    DataFile missing(dir.file("missing.dat"));
    int records = 0;
    auto table = std::make_unique<StockNameRec[]>(DataFile::NameRecords);
    EXPECT_EQ(missing.read_names_in_use(table.get(), records), -1);
}

// The word-wide decoding gives what the byte-by-byte chain gives, at every length around a word.
TEST(DataFileChain, DecodingMatchesTheByteChain)
{
    std::uint32_t seed = 7;
    // The lengths lie just below, at and just above one and two words of 8 bytes, and 4099 is 512
    // words and 3 bytes over.
    for (long size : {0L, 1L, 2L, 7L, 8L, 9L, 15L, 16L, 17L, 4099L}) {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
        for (auto& b : bytes) b = static_cast<unsigned char>((seed = seed * 1664525u + 1013904223u) >> 24);
        std::vector<unsigned char> want = bytes;
        // Each byte is XORed with the one before it, already decoded, so the order must run
        // upwards: 1, 2, 3 becomes 1, 3, 0.
        for (long i = 1; i < size; ++i) want[i] ^= want[i - 1];
        std::vector<unsigned char> got = bytes;
        DataFile::decode_chain(got.data(), size);
        EXPECT_EQ(got, want) << size;
        DataFile::encode_chain(got.data(), size);
        EXPECT_EQ(got, bytes) << size;
    }
}

} // namespace
