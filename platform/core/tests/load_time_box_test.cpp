// Boxes shown while a program loads: always a line on standard error; in a window program with
// a display also the dialog helper, whose exit status is the answer. The programs run here are
// small probes (unmarked, marked as a window program, marked and linked with the library) and a
// fake corvane-msgbox in a private program folder that records its command line.
#include <platform/message_box.h>
#include <platform/paths.h>
#include <platform/process.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using platform::MbAnswer;
using platform::MbButtons;
using platform::MbIcon;
using platform::MessageBoxRequest;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string join_lines(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += p + '\n';
    return out;
}

TEST(LoadTimeBox, HelperCommandLineReadsBack) {
    struct Case {
        MbButtons buttons;
        MbIcon icon;
        int default_button;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {MbButtons::Ok, MbIcon::Error, -1, {"corvane-msgbox", "ok", "error", "-1", "銘柄", "データ"}},
        {MbButtons::YesNoCancel,
         MbIcon::Question,
         2,
         {"corvane-msgbox", "yesnocancel", "question", "2", "銘柄", "データ"}},
        {MbButtons::RetryCancel, MbIcon::None, 0, {"corvane-msgbox", "retrycancel", "none", "0", "銘柄", "データ"}},
        {MbButtons::AbortRetryIgnore,
         MbIcon::Warning,
         1,
         {"corvane-msgbox", "abortretryignore", "warning", "1", "銘柄", "データ"}},
    };
    for (const Case& c : cases) {
        MessageBoxRequest request{"データ", "銘柄", c.buttons, c.icon, c.default_button};
        EXPECT_EQ(platform::message_box_helper_arguments(request), c.args);
        auto back = platform::parse_message_box_helper_arguments(c.args);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->buttons, c.buttons);
        EXPECT_EQ(back->icon, c.icon);
        EXPECT_EQ(back->default_button, c.default_button);
        EXPECT_EQ(back->caption, "銘柄");
        EXPECT_EQ(back->text, "データ");
    }
    // An empty caption or text is still an argument of its own.
    EXPECT_TRUE(platform::parse_message_box_helper_arguments({"m", "ok", "none", "-1", "", ""}));
    const std::vector<std::vector<std::string>> malformed = {
        {"m", "ok", "none", "-1", "caption"}, {"m", "ok", "none", "-1", "caption", "text", "more"},
        {"m", "OK", "none", "-1", "c", "t"},  {"m", "ok", "stop", "-1", "c", "t"},
        {"m", "ok", "none", "3", "c", "t"},   {"m", "ok", "none", "", "c", "t"},
        {"m", "ok", "none", "1x", "c", "t"},
    };
    for (const auto& args : malformed)
        EXPECT_FALSE(platform::parse_message_box_helper_arguments(args)) << join_lines(args);
}

TEST(LoadTimeBox, InstalledHandlerReceivesTheBoxInstead) {
    testing_support::MessageBoxRecorder recorder;
    recorder.script({MbAnswer::Retry});
    EXPECT_EQ(
        platform::load_time_message_box("libLedra: database is in use.", "", MbButtons::RetryCancel, MbIcon::Error),
        MbAnswer::Retry);
    ASSERT_EQ(recorder.boxes().size(), 1u);
    EXPECT_EQ(recorder.boxes()[0].text, "libLedra: database is in use.");
    EXPECT_EQ(recorder.boxes()[0].icon, MbIcon::Error);
    // The test program carries no window-program mark.
    EXPECT_FALSE(platform::is_window_program());
}

// A private program folder with a fake corvane-msgbox that writes its arguments, one a line,
// to a file and exits with a chosen status.
class LoadTimeBoxProcess : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = platform::paths::join(platform::paths::temp_dir(), "load-box-XXXXXX");
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
        bin = platform::paths::join(dir, "bin");
        std::filesystem::create_directory(bin);
        recorded = platform::paths::join(dir, "helper-args");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void install_fake_helper(int status) {
        std::string script = platform::paths::join(bin, "corvane-msgbox");
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" << recorded << "'\nexit " << status
                              << '\n';
        ::chmod(script.c_str(), 0700);
    }

    struct Run {
        int status = -1;
        std::string out, err;
    };
    // Runs a probe with the display variables replaced by `display` (NAME=value entries).
    Run run(const std::string& probe, const std::vector<std::string>& display, const std::vector<std::string>& args,
            const std::string& bin_dir, std::vector<std::string> more_env = {}) {
        std::vector<std::string> argv = {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "CORVANE_BIN_DIR=" + bin_dir};
        argv.insert(argv.end(), display.begin(), display.end());
        argv.insert(argv.end(), more_env.begin(), more_env.end());
        argv.push_back(platform::suite_program(probe));
        argv.insert(argv.end(), args.begin(), args.end());
        platform::SpawnOptions options;
        options.stdout_path = platform::paths::join(dir, "out");
        options.stderr_path = platform::paths::join(dir, "err");
        auto process = platform::Process::start("/usr/bin/env", argv, options);
        Run result;
        if (!process) return result;
        if (process->wait_for(60000) != platform::WaitResult::Ended) {
            process->kill();
            process->wait_for(-1);
            return result;
        }
        result.status = process->exit_code().value_or(-1);
        result.out = read_file(options.stdout_path);
        result.err = read_file(options.stderr_path);
        return result;
    }

    std::string dir, bin, recorded;
};

TEST_F(LoadTimeBoxProcess, LineAlwaysDialogOnlyForAWindowProgramWithADisplay) {
    struct Case {
        const char* what;
        std::string probe;
        std::vector<std::string> display;
        int helper_status; // -1: no helper in the program folder
        std::string answer;
        bool helper_runs;
    };
    const std::string console = "corvane-load-box-probe", window = "corvane-load-box-probe-window";
    // Yes/No without a default button: the default answer is No (7); the helper answers Yes (6).
    const Case cases[] = {
        {"console program", console, {"DISPLAY=:99"}, 6, "7\n", false},
        {"window program without a display", window, {}, 6, "7\n", false},
        {"empty display variable", window, {"DISPLAY="}, 6, "7\n", false},
        {"window program on X", window, {"DISPLAY=:99"}, 6, "6\n", true},
        {"window program on Wayland", window, {"WAYLAND_DISPLAY=wayland-0"}, 6, "6\n", true},
        {"helper says No", window, {"DISPLAY=:99"}, 7, "7\n", true},
        {"helper answers OK, which is no button of the box", window, {"DISPLAY=:99"}, 1, "7\n", true},
        {"helper could not show the box", window, {"DISPLAY=:99"}, 69, "7\n", true},
        {"no helper", window, {"DISPLAY=:99"}, -1, "7\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(recorded);
        std::filesystem::remove(platform::paths::join(bin, "corvane-msgbox"));
        if (c.helper_status >= 0) install_fake_helper(c.helper_status);
        Run r = run(c.probe, c.display, {"yesno", "question", "-1", "確認", "表示ソフトを終了しますか?"}, bin);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, c.answer);
        EXPECT_EQ(r.err, "確認: 表示ソフトを終了しますか?\n");
        if (c.helper_runs)
            EXPECT_EQ(read_file(recorded), join_lines({platform::paths::join(bin, "corvane-msgbox"), "yesno",
                                                       "question", "-1", "確認", "表示ソフトを終了しますか?"}));
        else
            EXPECT_FALSE(std::filesystem::exists(recorded));
    }
}

TEST_F(LoadTimeBoxProcess, LibraryBoxWhileLoadingReachesTheHelper) {
    if (!std::filesystem::exists(platform::suite_program("corvane-load-box-probe-library")))
        GTEST_SKIP() << "the library is not part of this build";
    install_fake_helper(1);
    std::string db = platform::paths::join(dir, "absent.dat");
    Run r = run("corvane-load-box-probe-library", {"DISPLAY=:99"}, {}, bin, {"STOCKDATAPATH=" + db});
    EXPECT_EQ(r.status, 0);
    // The box came before main, and the program went on.
    EXPECT_EQ(r.out, "loaded\n");
    EXPECT_EQ(r.err, db + ": data file not found\n");
    EXPECT_EQ(read_file(recorded), join_lines({platform::paths::join(bin, "corvane-msgbox"), "ok", "error", "-1", db,
                                               "data file not found"}));
}

TEST_F(LoadTimeBoxProcess, RealHelperShowsTheBox) {
    std::string real_bin = platform::paths::suite_bin_dir();
    if (!std::filesystem::exists(platform::suite_program("corvane-msgbox")))
        GTEST_SKIP() << "no window programs in this build";
    Run usage = run("corvane-msgbox", {}, {"ok", "none"}, real_bin);
    EXPECT_EQ(usage.status, 64);
    // Without a display the toolkit cannot start: a status that is no answer.
    Run no_display = run("corvane-msgbox", {}, {"ok", "none", "-1", "c", "t"}, real_bin);
    EXPECT_GT(no_display.status, 7);

    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
#ifndef CORVANE_TEST_HOOKS
    GTEST_SKIP() << "the message-box log exists only in the test build";
#endif
    // The window tests' message-box log stands in for a person: it takes the default answer.
    // The toolkit keeps some memory to the end, as in the other window tests.
    std::string log = platform::paths::join(dir, "boxes");
    Run r = run("corvane-load-box-probe-window", {std::string("DISPLAY=") + display},
                {"yesnocancel", "warning", "2", "銘柄", "データ\nを更新"}, real_bin,
                {"CORVANE_MESSAGE_BOX_LOG=" + log, "ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2\n");
    EXPECT_EQ(r.err, "銘柄: データ\nを更新\n");
    EXPECT_EQ(read_file(log), "銘柄\tデータ\\nを更新\n");
}

} // namespace
