// The data manager ends at once when another process has the database: this test program
// loads the library and so holds it as a reader.
#include <ledra/stock.h>

#include <platform/program_link.h>
#include <testing/suite_program.h>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(WriteLock, RefusedWhileAReaderHoldsTheDatabase) {
    ASSERT_GE(ledra::Stock::latest_date().value(), 1); // the library is loaded here
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto run = testing_support::run_suite_program("cordtmgr", {}, 60000);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("libLedra: database is in use."), std::string::npos) << run.err;
    EXPECT_FALSE(platform::find_program_by_name("Wnd_cordtmgr"));
    EXPECT_FALSE(platform::find_program_by_title("Corﾃﾞｰﾀ管理", true));
}
