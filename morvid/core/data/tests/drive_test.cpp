// morvid-drive's commands over the described market, run as a program.
#include <testing/suite_program.h>

#include <gtest/gtest.h>

namespace {

using testing_support::run_suite_program;

TEST(MorvidDriveData, CodesMonthsBarsAndSteps) {
    auto run = run_suite_program("morvid-drive", {"codes"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "101\t2\t甲先物\t05/04 05/05\n102\t1\t乙現物\t\n581\t2\t581 futures\t05/06 05/12\n"
                       "635\t2\t635 futures\t05/06\n");

    run = run_suite_program("morvid-drive", {"months", "101", "05/02/21"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "05/04\t05/01/17\t05/02/28\n05/05\t05/02/14\t05/03/28\n");

    // Contract B of 101 (05/05); its volumes are in tens.
    run = run_suite_program("morvid-drive", {"bars", "0x16950065"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, 31), "05/02/14\t230\t235\t225\t230\t1\t100\n");
    EXPECT_NE(run.out.find("05/03/08\t246\t251\t241\t246\t1\t100\n05/03/10\t248\t"), std::string::npos)
        << "no row for 05/03/09";
    run = run_suite_program("morvid-drive", {"bars", "378863717", "--no-dates"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("\t247\t252\t242\t247\t1\t100\n"), std::string::npos);

    run = run_suite_program("morvid-drive", {"kizami", "101"}, 60000);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, "default\t1\t1\t0\t1\n");

    struct Case {
        std::vector<std::string> args;
        int exit_code;
    } cases[] = {
        {{"codes", "x"}, 2},          {{"months"}, 2},      {{"months", "70000"}, 2}, {{"months", "101", "no"}, 2},
        {{"months", "999"}, 1},       {{"bars"}, 2},        {{"bars", "999"}, 1},     {{"bars", "1", "--x"}, 2},
        {{"bars", "0xFFFFFFFFF"}, 2}, {{"kizami", "0"}, 2}, {{"kizami", "-5"}, 2},
    };
    for (const auto& c : cases) {
        run = run_suite_program("morvid-drive", c.args, 60000);
        EXPECT_EQ(run.exit_code, c.exit_code) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    }
}

} // namespace
