// The library opens its database and takes the shared lock when a process loads it; these
// checks run real processes against one database file.
#include "db_test_support.h"

#include <gtest/gtest.h>

#include <platform/settings_store.h>
#include <testing/unwritable.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace ledra;
using dbtest::Child;
using dbtest::DbFixtureBuilder;

namespace {

// Each test gets its own folder and a database of one day, one name and one record, which is what
// the probe's "days 1 next 1 records 1 names 1" line reflects. The test process itself seldom
// opens that file: the locks under test belong to the child processes.
class LoadAndLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = dir.file("settings");
        std::filesystem::create_directory(settings);
        db = dir.file("ledra72.dat");
        DbFixtureBuilder b;
        b.append_day(Date(2005, 1, 4).value());
        b.add_name("7203", "toyota");
        b.add_record({.code = "7203", .market = 't', .first = Date(2005, 1, 4).value()});
        b.write(db);
    }
    // Reads db at the time of the call, so a test may point db elsewhere before starting a probe.
    // The returned temporary is built directly in the caller's variable, which leaves its
    // descriptors with a single owner.
    Child probe(const std::string& what) { return Child({dbtest::probe_path(), what}, db, settings); }

    dbtest::TempDir dir;
    std::string settings, db;
};

TEST_F(LoadAndLockTest, WriterRefusedWhileAReaderIsAlive)
{
    Child reader = probe("hold");
    // Waiting for "ready" orders the two processes: the reader has loaded the library, and so has
    // its shared lock, before the writer starts. Its input pipe stays open until reader.wait()
    // below, which keeps it alive during the writer's attempt.
    ASSERT_EQ(reader.read_line(), "ready");
    Child writer = probe("write");
    EXPECT_EQ(writer.wait(), 1);
    EXPECT_EQ(writer.stderr_text(), "libLedra: database is in use.\n");
    EXPECT_EQ(reader.wait(), 0);
    // After the reader ends, the writer gets the database.
    Child again = probe("write");
    EXPECT_EQ(again.read_line(), "locked");
    EXPECT_EQ(again.wait(), 0);
}

TEST_F(LoadAndLockTest, ReaderRefusedWhileTheWriterHoldsTheDatabase)
{
    Child writer = probe("write-hold");
    ASSERT_EQ(writer.read_line(), "ready");
    Child reader = probe("tables");
    EXPECT_EQ(reader.wait(), 1);
    EXPECT_EQ(reader.stderr_text(), "libLedra: another process is modifying database.\n");
    // The reader has already exited, so this cannot block; an empty line shows that it was turned
    // away before printing anything.
    EXPECT_EQ(reader.read_line(), "");
    EXPECT_EQ(writer.wait(), 0);
    // The writer's end converts its lock back: readers load again.
    Child later = probe("tables");
    EXPECT_EQ(later.read_line(), "open 1 days 1 next 1 records 1 names 1");
    EXPECT_EQ(later.wait(), 0);
}

TEST_F(LoadAndLockTest, AKilledReaderLeavesNoLock)
{
    Child reader = probe("hold");
    ASSERT_EQ(reader.read_line(), "ready");
    reader.kill_now();
    // kill_now only sends the signal. Reaping the process here makes sure it is gone, and its lock
    // with it, before the writer tries.
    EXPECT_EQ(reader.wait(), 128 + 9);
    Child writer = probe("write");
    EXPECT_EQ(writer.read_line(), "locked");
    EXPECT_EQ(writer.wait(), 0);
}

TEST_F(LoadAndLockTest, AProgramStartedByAReaderInheritsNoLock)
{
    Child spawner = probe("spawn");
    std::string pid = spawner.read_line();
    EXPECT_EQ(spawner.wait(), 0);
    // Stops here on an empty line, since std::stoi below would throw. The checks after this one
    // are EXPECTs, so the started program is killed even when one of them fails.
    ASSERT_FALSE(pid.empty());
    // The started program is still running, but it holds nothing of the database.
    Child writer = probe("write");
    EXPECT_EQ(writer.read_line(), "locked");
    EXPECT_EQ(writer.wait(), 0);
    ::kill(std::stoi(pid), SIGKILL);
}

// open returns the lowest free descriptor, so a process started with 0, 1 or 2 closed could get
// the database under that number and then write its messages into it. Each of the three is closed
// in turn, and the file must keep its bytes.
TEST_F(LoadAndLockTest, AClosedStandardDescriptorNeverBecomesTheDatabase)
{
    auto original = dbtest::read_bytes(db);
    std::string probe = dbtest::probe_path();
    for (int fd : {0, 1, 2}) {
        // Forks by hand because Child always connects all three standard descriptors.
        pid_t pid = ::fork();
        if (pid == 0) {
            int null = ::open("/dev/null", O_RDWR);
            for (int k : {0, 1, 2}) ::dup2(null, k);
            ::close(null);
            ::close(fd);
            ::setenv("STOCKDATAPATH", db.c_str(), 1);
            ::setenv("CORVANE_SETTINGS_DIR", settings.c_str(), 1);
            ::execl(probe.c_str(), probe.c_str(), "complain", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A failed exec ends with 127 and is caught here, so an unchanged database cannot pass
        // merely because the probe never ran.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "descriptor " << fd;
        EXPECT_TRUE(dbtest::read_bytes(db) == original) << "descriptor " << fd << " closed: the database changed";
    }
}

TEST_F(LoadAndLockTest, MissingFileIsReportedAndTheProcessGoesOn)
{
    db = dir.file("absent.dat");
    Child reader = probe("tables");
    EXPECT_EQ(reader.read_line(), "open 0 days 0 next 0 records 0 names 0");
    EXPECT_EQ(reader.wait(), 0);
    EXPECT_EQ(reader.stderr_text(), db + ": data file not found\n");
    // Looking for a missing database must not create an empty one in its place.
    EXPECT_FALSE(std::filesystem::exists(db));
    // A writer without a file has nothing to lock.
    Child writer = probe("write");
    EXPECT_EQ(writer.wait(), 0);
}

TEST_F(LoadAndLockTest, ReadOnlyDatabaseServesReadersAndRefusesTheWriter)
{
    const auto original = dbtest::read_bytes(db);
    struct Case {
        const char* name;
        std::string unwritable; // the file, or its folder (where a flush writes its journal)
    };
    // The name "." after the folder's path denotes the folder itself. In that case the database
    // file keeps its own permissions, yet the writer must still be refused, because the journal
    // could not be created beside it.
    const Case cases[] = {{"file", db}, {"folder", dir.file(".")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Unwritable locked(c.unwritable);
        ASSERT_TRUE(locked.ok());
        Child reader = probe("tables");
        EXPECT_EQ(reader.read_line(), "open 1 days 1 next 1 records 1 names 1");
        EXPECT_EQ(reader.wait(), 0);
        EXPECT_EQ(reader.stderr_text(), "");
        Child writer = probe("write");
        EXPECT_EQ(writer.read_line(), "");
        EXPECT_EQ(writer.wait(), 1);
        // Two lines are expected: the refusal, then the path with the system's reason, taken from
        // the error that the helper reports for this kind of obstacle.
        EXPECT_EQ(writer.stderr_text(), "libLedra: database cannot be opened for writing.\n" + db + ": " +
                                            std::strerror(locked.error()) + "\n");
    }
    EXPECT_TRUE(dbtest::read_bytes(db) == original);
}

TEST_F(LoadAndLockTest, MachineSettingWinsOverTheEnvironment)
{
    std::string other = dir.file("other.dat");
    // This database has no days, records or names, so the zeros expected below can only come from
    // it: the one named by STOCKDATAPATH would report ones.
    DbFixtureBuilder().write(other);
    std::filesystem::create_directories(settings);
    // Written through the settings store, pointed at the children's settings folder.
    const char* own = std::getenv("CORVANE_SETTINGS_DIR");
    std::string saved = own ? own : "";
    ::setenv("CORVANE_SETTINGS_DIR", settings.c_str(), 1);
    bool stored = platform::settings::set_string(platform::Hive::Machine, "Software\\Corvane\\Database", "Path", other);
    ::setenv("CORVANE_SETTINGS_DIR", saved.c_str(), 1);
    // Checked only after the variable is set back, as a failed ASSERT leaves the test at once.
    ASSERT_TRUE(stored);
    Child reader = probe("tables");
    EXPECT_EQ(reader.read_line(), "open 1 days 0 next 0 records 0 names 0");
    EXPECT_EQ(reader.wait(), 0);
}

TEST_F(LoadAndLockTest, LocationFallsBackFromSettingToEnvironmentToDefault)
{
    // The flag tells an unset variable from an empty one, so that restore can unset it again
    // instead of leaving it empty.
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return std::pair<bool, std::string>(v != nullptr, v ? v : "");
    };
    auto restore = [](const char* name, const std::pair<bool, std::string>& v) {
        if (v.first)
            ::setenv(name, v.second.c_str(), 1);
        else
            ::unsetenv(name);
    };
    auto own_settings = saved("CORVANE_SETTINGS_DIR"), own_path = saved("STOCKDATAPATH");
    ::setenv("CORVANE_SETTINGS_DIR", settings.c_str(), 1);
    struct Case {
        const char* env; // nullptr: unset
        const char* setting; // nullptr: none
        std::string want;
    } cases[] = {
        {nullptr, nullptr, "/usr/local/stock/ledra72.dat"},
        {"/data/env.dat", nullptr, "/data/env.dat"},
        {"/data/env.dat", "/data/machine.dat", "/data/machine.dat"},
        {nullptr, "/data/machine.dat", "/data/machine.dat"},
    };
    // Every round sets or clears both sources, so nothing carries over from the round before. The
    // third row has both, and there the machine setting must win over the environment.
    for (const auto& c : cases) {
        if (c.env)
            ::setenv("STOCKDATAPATH", c.env, 1);
        else
            ::unsetenv("STOCKDATAPATH");
        if (c.setting)
            ASSERT_TRUE(platform::settings::set_string(platform::Hive::Machine, "Software\\Corvane\\Database", "Path",
                                                       c.setting));
        else
            platform::settings::delete_value(platform::Hive::Machine, "Software\\Corvane\\Database", "Path");
        EXPECT_EQ(DataFile::location(), c.want) << (c.env ? c.env : "-") << " " << (c.setting ? c.setting : "-");
    }
    restore("CORVANE_SETTINGS_DIR", own_settings);
    restore("STOCKDATAPATH", own_path);
}

TEST_F(LoadAndLockTest, UnloadWritesTheChangedTables)
{
    Child changer = probe("change");
    // The tables are written as the changer unloads the library, so its end must be awaited before
    // anything reads the file.
    EXPECT_EQ(changer.wait(), 0);
    EXPECT_EQ(changer.stderr_text(), "");
    Child reader = probe("tables");
    EXPECT_EQ(reader.read_line(), "open 1 days 1 next 2 records 2 names 1");
    EXPECT_EQ(reader.wait(), 0);
    dbtest::UseDatabase use(db);
    EXPECT_EQ(Stock::latest_date(), Date(2005, 1, 5));
    // The fixture holds 7203 alone. The added 1301 is expected at position 0 with 7203 at 1, so a
    // new name can shift the positions of existing ones.
    EXPECT_EQ(Stock::names.select(StockCode("1301")), 0);
    EXPECT_EQ(Stock::names.select(StockCode("7203")), 1);
    EXPECT_EQ(Stock::index.begin()[1].slot, 1);
}

} // namespace
