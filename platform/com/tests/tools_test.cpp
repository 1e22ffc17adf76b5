// regsvr and comcall as real processes against the test server module.
#include <platform/process.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <testing/suite_program.h>
#include <vector>

namespace {

using testing_support::ProgramRun;
using testing_support::run_suite_program;

using platform::Hive;

// Runs regsvr and comcall as child processes and compares their exit codes and output with fixed
// text, looking into the machine hive between runs to see what registration wrote or removed.
// Registration is state that outlives a single run, so the steps inside a test depend on their
// order: register, use, unregister. Both tests that register the module end by unregistering it.
std::string bin_dir() {
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return bin ? bin : ".";
}

// Found relative to the program directory: with the fallback "." this is
// "./../lib/com_test_server.so", which depends on the current directory.
std::string module_path() {
    return bin_dir() + "/../lib/com_test_server.so";
}

bool classes_key(const std::string& subkey) {
    return platform::settings::key_exists(Hive::Machine, "Software\\Classes\\" + subkey);
}

constexpr const char* widget_clsid = "CLSID\\{6A1F3C20-7D4B-4E59-9C31-2B8E5F0A9D17}";
constexpr const char* widget_typelib = "TypeLib\\{6A1F3C21-7D4B-4E59-9C31-2B8E5F0A9D17}\\1.2";

TEST(Tools, RegisterCallAndUnregister) {
    // Arguments are read as CP932 unless the locale says UTF-8.
    setenv("LC_ALL", "C", 1);
    // Everything below needs the registration, so a failure here ends the test at once.
    ProgramRun reg = run_suite_program("regsvr", {module_path()});
    ASSERT_EQ(reg.exit_code, 0) << reg.out;
    EXPECT_TRUE(classes_key(widget_clsid));
    EXPECT_EQ(platform::settings::get_string(Hive::Machine,
                                             std::string("Software\\Classes\\") + widget_clsid + "\\InprocServer32",
                                             "ThreadingModel"),
              "Both");
    EXPECT_TRUE(classes_key(widget_typelib));

    // All these calls go to one object, so the Count put first is still there when "count" reads
    // it. "5330:1,2" is an array with lower bound 5330 holding 1 and 2.
    ProgramRun call = run_suite_program("comcall", {"CorvaneTest.Widget",
                                                    "Count=5",
                                                    "--",
                                                    "count",
                                                    "--",
                                                    "Add",
                                                    "2",
                                                    "--",
                                                    "Scale",
                                                    "5330:1,2",
                                                    "--",
                                                    "Split",
                                                    "銘柄 コード",
                                                    "--",
                                                    "Fail",
                                                    "1",
                                                    "--",
                                                    "Nope",
                                                    "--",
                                                    "Echo",
                                                    "メモリが足りません。",
                                                    "--",
                                                    "Swap",
                                                    "1",
                                                    "7"});
    // Fail and Nope fail, yet Echo and Swap after them still run and print.
    EXPECT_EQ(call.exit_code, 1); // two calls fail
    // Names are printed as typed, hence "count" in lower case. Fail raises an exception and gets
    // the three detail lines; Nope already fails at the name lookup and gets one. Swap has no
    // result to show, but its by-reference arguments are printed as the call left them.
    EXPECT_EQ(call.out, "Count: ok\n"
                        "count = 5\n"
                        "Add = 12\n"
                        "Scale.Result = 5330:2,4\n"
                        "Scale.Input = 5330:1,2\n"
                        "Split.Words = 1:銘柄,コード\n"
                        "Fail: error 0x80020009\n"
                        "  scode: 0xC1010001\n"
                        "  description: メモリが足りません。\n"
                        "  source: CorvaneTest.Widget.1\n"
                        "Nope: error 0x80020006\n"
                        "Echo = メモリが足りません。\n"
                        "Swap.A = 7\n"
                        "Swap.B = 1\n");

    // "two" cannot be converted to the declared parameter type, so comcall reports it, quoting the
    // text, before the object is invoked.
    ProgramRun bad_argument = run_suite_program("comcall", {"CorvaneTest.Widget.1", "Add", "two"});
    EXPECT_EQ(bad_argument.exit_code, 1);
    EXPECT_EQ(bad_argument.out, "Add: error 0x80020005 (argument \"two\")\n");

    // A date result shows its calendar date too.
    ProgramRun later =
        run_suite_program("comcall", {"CorvaneTest.Widget", "Later", "38700", "16", "--", "Later", "38700.5", "-1"});
    EXPECT_EQ(later.exit_code, 0);
    // 38700 + 16 = 38716 is a whole day and shows no time; 38700.5 - 1 = 38699.5 has half a day
    // left, which is 12:00:00.
    EXPECT_EQ(later.out, "Later = 38716 (2005/12/30)\nLater = 38699.5 (2005/12/13 12:00:00)\n");

    // On a UTF-8 terminal the arguments come in UTF-8; echoed, they join the CP932 output as CP932.
    setenv("LC_ALL", "C.UTF-8", 1);
    using platform::text::cp932_to_utf8;
    // The literals are CP932, so they are converted to UTF-8 to arrive as a UTF-8 terminal would
    // send them. The three calls cover the places where typed text is echoed: a bad argument, an
    // unknown member and a result.
    ProgramRun utf8 = run_suite_program("comcall", {"CorvaneTest.Widget", "Add", cp932_to_utf8("二"), "--",
                                                    cp932_to_utf8("ノー"), "--", "Echo", cp932_to_utf8("銘柄")});
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(utf8.exit_code, 1);
    EXPECT_EQ(utf8.out, "Add: error 0x80020005 (argument \"二\")\nノー: error 0x80020006\nEcho = 銘柄\n");

    ProgramRun unreg = run_suite_program("regsvr", {"-u", module_path()});
    ASSERT_EQ(unreg.exit_code, 0) << unreg.out;
    EXPECT_FALSE(classes_key(widget_clsid));
    EXPECT_FALSE(classes_key("CorvaneTest.Widget"));
    EXPECT_FALSE(classes_key("CorvaneTest.Widget.1"));
    EXPECT_TRUE(classes_key("CLSID"));        // shared by every module
    EXPECT_TRUE(classes_key(widget_typelib)); // this module keeps its type library
    // Asked of the store directly, because classes_key looks only below Software\Classes.
    EXPECT_FALSE(platform::settings::key_exists(Hive::Machine, "Software\\Corvane\\Test Plugins\\Widget"));

    // With the ProgID gone no object can be made, so comcall exits with 2 and names the ProgID
    // instead of a member.
    ProgramRun gone = run_suite_program("comcall", {"CorvaneTest.Widget", "Count"});
    EXPECT_EQ(gone.exit_code, 2);
    EXPECT_EQ(gone.out, "CorvaneTest.Widget: error 0x800401F3\n");
}

TEST(Tools, RegsvrFailsWithoutAModuleOrEntryPoint) {
    // regsvr stops at a different stage for these: no module named, a module that does not load,
    // and a library without the entry point, looked up once for each direction.
    struct Case {
        std::vector<std::string> args;
    } cases[] = {
        {{}},
        {{"/nonexistent/module.so"}},
        {{bin_dir() + "/../lib/libplatform_com.so"}}, // a library, not a server
        {{"-u", bin_dir() + "/../lib/libplatform_com.so"}},
    };
    for (const Case& c : cases)
        EXPECT_NE(run_suite_program("regsvr", c.args).exit_code, 0) << (c.args.empty() ? "" : c.args.back());
}

TEST(Tools, RegistrationFailsOnAStoreThatCannotBeRead) {
    // Registering first gives the hive file real content and gives the later -u something to
    // remove.
    ASSERT_EQ(run_suite_program("regsvr", {module_path()}).exit_code, 0);
    const std::string hive = platform::settings::hive_file(Hive::Machine);
    std::string good;
    {
        // The intact text is kept so that the store can be put back at the end.
        std::ifstream in(hive);
        std::stringstream text;
        text << in.rdbuf();
        good = text.str();
    }
    const std::string damaged = good + "this line is no part of a hive\n";
    // The temporary stream is closed at the end of the statement, so the damaged text is in the
    // file before regsvr starts.
    std::ofstream(hive, std::ios::trunc) << damaged;
    for (const char* entry : {"DllUnregisterServer", "DllRegisterServer"}) {
        std::vector<std::string> args = {module_path()};
        // regsvr accepts -u only ahead of the module path.
        if (std::string(entry) == "DllUnregisterServer") args.insert(args.begin(), "-u");
        ProgramRun run = run_suite_program("regsvr", args);
        EXPECT_EQ(run.exit_code, 1) << entry;
        EXPECT_EQ(run.out, "") << entry;
        // rfind with position 0 tests for a prefix; the digits of the HRESULT are left open.
        EXPECT_EQ(run.err.rfind(std::string("regsvr: ") + entry + " of " + module_path() + " failed: 0x", 0), 0u)
            << run.err;
        std::ifstream in(hive);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), damaged) << entry << ": the store is left as it was";
    }
    // With the intact text back, unregistering must work again, which also removes what this test
    // registered.
    std::ofstream(hive, std::ios::trunc) << good;
    EXPECT_EQ(run_suite_program("regsvr", {"-u", module_path()}).exit_code, 0);
    EXPECT_FALSE(classes_key(widget_clsid));
}

} // namespace
