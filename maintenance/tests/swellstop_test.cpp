/*
 * Runs the swellstop command against stub processes that carry the wave program's title, and
 * checks what it tells the user and what it does to those processes. In most tests swellstop::run
 * is called in this process while a MessageBoxRecorder notes the boxes and supplies scripted
 * answers, so the recorder has to exist before run is called. The last test starts the built
 * program instead and reads its error output and exit code. Programs are looked up by title across
 * processes, so a stub left over from one test would be found by the next.
 */
#include <swellstop/swellstop.h>

#include <platform/paths.h>
#include <platform/process.h>
#include <platform/program_link.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace {

using platform::MbAnswer;
using platform::Process;
using swellstop::StopResult;

const std::string kWave = "TW波動法";

// A stub standing in for the wave-method program; ended when the test ends, pass or fail.
struct Stub {
    // Empty when the program could not be started. It stays set after the process has ended, so
    // the bool test says "was started", not "is running"; use running() for that.
    std::optional<Process> process;
    ~Stub() {
        // The wait is skipped when kill() reports false. Since this destructor suppresses the
        // implicit move, start_stub hands its result over as a prvalue, which needs neither copy
        // nor move.
        if (process && process->kill()) process->wait_for(10000);
    }
    explicit operator bool() const { return process.has_value(); }
    Process* operator->() { return &*process; }
};

// Returns once the title can be found, or after about 5 s (1000 tries of 5 ms) without it, so a
// started process comes back even if its window never registered. If the start itself fails, the
// loop is skipped and the result is empty.
std::optional<Process> start_process(std::vector<std::string> extra) {
    // The first element is argv[0], so the extra options follow the title.
    std::vector<std::string> args = {"corvane-stub-window", "--title", kWave};
    args.insert(args.end(), extra.begin(), extra.end());
    auto p = Process::start(platform::paths::join(platform::paths::suite_bin_dir(), "corvane-stub-window"), args);
    for (int i = 0; p && i < 1000 && !platform::find_program_by_title(kWave, false); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return p;
}

Stub start_stub(std::vector<std::string> extra) {
    return Stub{start_process(std::move(extra))};
}

TEST(Swellstop, WaitFromTheCommandLine) {
    // The rows fix the parsing rules: 5000 is the default, 100 the floor (50, x and -300 all end
    // there), and a number too large for int gives 2147483647. A switch takes the next word as its
    // value, so -x swallows -w and leaves 2000 unused. With several waits the last one counts,
    // hence 400.
    struct Case {
        std::vector<std::string> args;
        int wait;
    } cases[] = {
        {{}, 5000},
        {{"-w", "50"}, 100},
        {{"-w", "x"}, 100},
        {{"-w", "-300"}, 100},
        {{"/w", "300"}, 300},
        {{"-w", "300ms"}, 300},
        {{"-w300"}, 5000},
        {{"-w300", "700"}, 700},
        {{"-x", "-w", "2000"}, 5000},
        {{"-W", "300"}, 5000},
        {{"-w"}, 5000},
        {{"2000", "-w", "250", "-w", "400"}, 400},
        {{"-w", "99999999999999999999"}, 2147483647},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        EXPECT_EQ(swellstop::parse_wait(c.args), c.wait) << joined;
    }
}

TEST(Swellstop, NothingRegisteredUnderTheExactTitle) {
    // A title that only starts with the name is not the program.
    auto link = platform::ProgramLink::open("", {kWave + " - 7203"}, [](auto&) { return platform::LinkAnswer{}; });
    testing_support::MessageBoxRecorder boxes;
    EXPECT_EQ(swellstop::run({}), swellstop::NotRunning);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "このコマンドで、起動後にウィンドウが消滅してしまった\r\nTW波動法ソフトを強制終了させることができます。");
    EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Error);
    EXPECT_EQ(boxes.boxes()[1].text, "TW波動法は現在起動していません。");
    EXPECT_EQ(boxes.boxes()[1].icon, platform::MbIcon::Information);
    for (const auto& b : boxes.boxes())
        EXPECT_EQ(b.caption, "TW波動法の強制終了");
}

TEST(Swellstop, OutcomesWithARunningProgram) {
    struct Case {
        const char* what;
        std::vector<std::string> stub_args;
        MbAnswer answer;
        std::vector<std::string> args;
        StopResult result;
        int least_ms;
        bool still_running;
    } cases[] = {
        {"honours quit", {}, MbAnswer::Ok, {"-w", "5000"}, swellstop::Stopped, 0, false},
        {"ignores quit", {"--ignore-quit"}, MbAnswer::Ok, {"-w", "300"}, swellstop::WaitRanOut, 300, true},
        {"user cancels", {}, MbAnswer::Cancel, {}, swellstop::Cancelled, 0, true},
    };
    for (const auto& c : cases) {
        auto stub = start_stub(c.stub_args);
        ASSERT_TRUE(stub) << c.what;
        testing_support::MessageBoxRecorder boxes;
        // Answers go to the boxes in order: the opening notice, then the question. The closing box
        // is the third.
        boxes.script({MbAnswer::Ok, c.answer});
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(swellstop::run(c.args), c.result) << c.what;
        // Proves that the program which ignores quit was given its full 300 ms; the other rows set
        // no lower bound.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(c.least_ms)) << c.what;
        ASSERT_EQ(boxes.boxes().size(), 3u) << c.what;
        EXPECT_EQ(boxes.boxes()[1].text, "TW波動法を強制終了しますか？");
        EXPECT_EQ(boxes.boxes()[1].buttons, platform::MbButtons::OkCancel);
        EXPECT_EQ(boxes.boxes()[2].text, swellstop::closing_text(c.result));
        EXPECT_EQ(stub->running(), c.still_running) << c.what;
        // The stub must be gone before the next case, or start_process would find this one's title
        // and return before the new window is up.
        stub->kill();
        stub->wait_for(10000);
    }
}

TEST(Swellstop, OnlyTheFirstOfTwoProgramsIsStopped) {
    // The first stub is findable before the second is started, and that order decides which one is
    // expected to end.
    auto first = start_stub({});
    auto second = start_stub({});
    ASSERT_TRUE(first && second);
    testing_support::MessageBoxRecorder boxes;
    boxes.script({MbAnswer::Ok, MbAnswer::Ok});
    EXPECT_EQ(swellstop::run({}), swellstop::Stopped);
    EXPECT_FALSE(first->running());
    EXPECT_TRUE(second->running());
    second->kill();
}

TEST(Swellstop, WithoutADisplayTheQuestionIsCancelled) {
    // Started while the display variables are still set. They are removed from the whole test
    // process and not put back, so whatever runs later in it has no display either.
    auto stub = start_stub({});
    ASSERT_TRUE(stub);
    std::string err = platform::paths::temp_dir() + "/swellstop.err";
    std::string program = platform::paths::join(platform::paths::suite_bin_dir(), "swellstop");
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    platform::SpawnOptions options;
    options.stderr_path = err;
    auto p = Process::start(program, {program}, options);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->wait_for(30000), platform::WaitResult::Ended);
    // The same code as when the user presses Cancel in the question box.
    EXPECT_EQ(p->exit_code(), 4);
    EXPECT_TRUE(stub->running()) << "nothing is stopped unasked";
    std::stringstream text;
    // If the file is missing or empty, nothing is inserted and text stays empty, so both searches
    // below fail the test.
    text << std::ifstream(err).rdbuf();
    EXPECT_NE(text.str().find("TW波動法を強制終了しますか？"), std::string::npos);
    EXPECT_NE(text.str().find("TW波動法は起動したままです。"), std::string::npos);
    stub->kill();
}

} // namespace
