// A writer killed at any point of a flush leaves tables that read as before the flush or as
// after it, for readers and writers alike, and no lock or journal behind once it is opened.
#include "db_test_support.h"

#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace ledra;
using dbtest::Child;
using dbtest::DbFixtureBuilder;

namespace {

class KilledWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = dir.file("settings");
        std::filesystem::create_directory(settings);
        // 300 instruments sharing ten price slots (one day each); every record carries its
        // own code in its unit, so a record showing another code's name is seen at once.
        DbFixtureBuilder b;
        std::vector<Date> days;
        for (Date d(2005, 1, 4); days.size() < 30; d = d + 1)
            if (d.day_of_week() % 6) days.push_back(d);
        for (Date d : days) b.append_day(d.value());
        for (int k = 0; k < 300; ++k) {
            std::string code = std::to_string(1301 + k);
            b.add_name(code, "n" + code);
            b.add_record({.code = code,
                          .market = 't',
                          .first = days[k % 30].value(),
                          .last = days[k % 30].value(),
                          .unit = static_cast<std::uint32_t>(1301 + k),
                          .slot = k / 30});
        }
        fixture = dir.file("fixture.dat");
        b.write(fixture);
        // The flush touches only the tables: the price blocks are left out to keep copies small.
        std::filesystem::resize_file(fixture, 0x6C4000);
        db = dir.file("ledra72.dat");
    }
    void fresh_copy()
    {
        std::filesystem::remove(db);
        std::filesystem::copy_file(fixture, db);
    }
    std::string probe_line(const std::vector<std::string>& args, int* code)
    {
        std::vector<std::string> argv = {dbtest::probe_path()};
        argv.insert(argv.end(), args.begin(), args.end());
        Child child(argv, db, settings);
        std::string line = child.read_line();
        *code = child.wait();
        return line;
    }
    std::string journal() const { return db + "-journal"; }

    dbtest::TempDir dir;
    std::string settings, fixture, db;
};

TEST_F(KilledWriterTest, AKillAtAnyWriteOfAFlushLeavesConsistentTables)
{
    int before = 0, after = 0;
    for (int step = 1; step < 200; ++step) {
        fresh_copy();
        int code = 0;
        std::string line = probe_line({"flush-killed", std::to_string(step)}, &code);
        bool finished = code == 0;
        if (!finished) {
            ASSERT_EQ(code, 128 + SIGKILL) << "step " << step << ": " << line;
        }

        // A reader opens it first, then a writer; both see the same whole state.
        std::string read = probe_line({"state"}, &code);
        EXPECT_EQ(code, 0) << "step " << step;
        EXPECT_TRUE(read == "before" || read == "after") << "step " << step << ": " << read;
        EXPECT_FALSE(std::filesystem::exists(journal())) << "step " << step;
        std::string written = probe_line({"state-write"}, &code);
        EXPECT_EQ(code, 0) << "step " << step << ": the writer gets the lock";
        EXPECT_EQ(written, read) << "step " << step;
        (read == "after" ? after : before)++;
        if (finished) {
            EXPECT_EQ(line, "steps " + std::to_string(step - 1));
            EXPECT_EQ(read, "after");
            break;
        }
    }
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 1) << "kills after the journal is complete finish the flush";
}

TEST_F(KilledWriterTest, AReaderSharingTheFileReadsTheJournalAndAWriterFinishesIt)
{
    fresh_copy();
    int code = 0;
    std::string done = probe_line({"flush-killed", "1000"}, &code);
    ASSERT_EQ(code, 0);
    int steps = std::stoi(done.substr(6));
    // Killed before the database's last write: the journal is complete, the file half new.
    fresh_copy();
    probe_line({"flush-killed", std::to_string(steps - 2)}, &code);
    ASSERT_EQ(code, 128 + SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(journal()));
    auto half = dbtest::read_bytes(db);

    // Another process holds the file, so this one may not write: it reads the journal.
    DataFile other(db);
    struct flock fl {};
    fl.l_type = F_RDLCK;
    ASSERT_EQ(::fcntl(other.fd(), F_OFD_SETLK, &fl), 0);
    DataFile file(db);
    file.settle_journal(false);
    DataFile saved(Stock::datafile);
    Stock::datafile = file;
    Stock::reload();
    EXPECT_GE(Stock::names.select(StockCode("1000")), 0);
    EXPECT_EQ(Stock::latest_date(), Date(2005, 6, 1));
    const StockIndexRec* recs = Stock::index.begin();
    for (int i = 0; i < Stock::num_records(); ++i)
        ASSERT_EQ(std::to_string(recs[i].unit), Stock::names.get(recs[i].namepos).code.c_str()) << "record " << i;
    EXPECT_TRUE(dbtest::read_bytes(db) == half) << "nothing written";
    EXPECT_TRUE(std::filesystem::exists(journal()));

    file.settle_journal(true);
    EXPECT_FALSE(std::filesystem::exists(journal()));
    Stock::datafile = saved;
    Stock::reload();
    other.close();
    EXPECT_EQ(probe_line({"state"}, &code), "after");
}

TEST_F(KilledWriterTest, AnIncompleteOrForeignJournalIsDropped)
{
    fresh_copy();
    auto original = dbtest::read_bytes(db);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"foreign text", "not a journal at all\n"},
        {"a header only", std::string("LDRJRNL1\x01\0\0\0\0\0\0\0", 16)},
    };
    for (const auto& c : cases) {
        std::ofstream(journal(), std::ios::binary) << c.bytes;
        int code = 0;
        EXPECT_EQ(probe_line({"state"}, &code), "before") << c.what;
        EXPECT_EQ(code, 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(journal())) << c.what;
        EXPECT_TRUE(dbtest::read_bytes(db) == original) << c.what;
    }
}

} // namespace
