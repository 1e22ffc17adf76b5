// The data manager ends at once when it cannot be the database's writer: another process has the
// database (this test program loads the library and so holds it as a reader), or the database
// cannot be written at all.
#include <ledra/stock.h>

#include <platform/paths.h>
#include <platform/program_link.h>
#include <testing/suite_program.h>
#include <testing/unwritable.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void run_without_display() {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
}

} // namespace

TEST(WriteLock, RefusedWhileAReaderHoldsTheDatabase) {
    ASSERT_GE(ledra::Stock::latest_date().value(), 1); // the library is loaded here
    run_without_display();
    auto run = testing_support::run_suite_program("cordtmgr", {}, 60000);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("libLedra: database is in use."), std::string::npos) << run.err;
    EXPECT_FALSE(platform::find_program_by_name("Wnd_cordtmgr"));
    EXPECT_FALSE(platform::find_program_by_title("Corﾃﾞｰﾀ管理", true));
}

// A database the program could only read: the path and the system's reason, exit 1, no window,
// nothing written. A copy of its own, so this program's reader does not hold it.
TEST(WriteLock, UnwritableDatabaseEndsTheProgram) {
    const char* held = std::getenv("STOCKDATAPATH");
    ASSERT_TRUE(held);
    const std::string copy = platform::paths::join(platform::paths::temp_dir(), "readonly.dat");
    std::filesystem::copy_file(held, copy, std::filesystem::copy_options::overwrite_existing);
    const std::string original = read_bytes(copy);
    {
        testing_support::Unwritable locked(copy);
        ASSERT_TRUE(locked.ok());
        const std::string saved = held;
        ::setenv("STOCKDATAPATH", copy.c_str(), 1);
        run_without_display();
        auto run = testing_support::run_suite_program("cordtmgr", {}, 60000);
        ::setenv("STOCKDATAPATH", saved.c_str(), 1);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.err.find("libLedra: database cannot be opened for writing.\n" + copy + ": " +
                               std::strerror(locked.error())),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(platform::find_program_by_title("Corﾃﾞｰﾀ管理", true));
    }
    EXPECT_TRUE(read_bytes(copy) == original);
}
