/*
 * Checks starting, watching, ending and reaping child processes, using small system programs and
 * shell scripts as children. An ended child stays in /proc as a zombie until its parent collects
 * it, so a missing /proc entry is the proof that it was reaped. Process does this when waited for
 * or polled; a child whose Process object is gone is left to reap_released_children. ProcessWatch
 * sees a process end by its id alone, and suite_program turns a program name into a path in the
 * program folder.
 */
#include <platform/paths.h>
#include <platform/process.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace {

using platform::Process;
using platform::WaitResult;

// A file that cannot be opened gives an empty string, which is_zombie relies on when the process
// is already gone.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "Z" in /proc/<pid>/stat: ended but not reaped.
bool is_zombie(pid_t pid) {
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the program name in parentheses, and that name may itself contain a
    // parenthesis or a blank. Searching from the end finds the right one: in "42 (a) b) Z" the
    // letter is two places after the last parenthesis.
    auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// A zombie still has its folder in /proc, so false means that the process was reaped and not
// merely that it ended.
bool exists(pid_t pid) {
    struct stat st {};
    return ::stat(("/proc/" + std::to_string(pid)).c_str(), &st) == 0;
}

TEST(Process, ExitCodesOfEndedChildren) {
    struct Case {
        // "exit 137" and "kill -9" both give code 137, as 128 + 9 is 137; only signaled tells them
        // apart.
        const char* script;
        int code;
        bool signaled;
    } cases[] = {{"exit 0", 0, false},     {"exit 3", 3, false},          {"exit 255", 255, false},
                 {"exit 137", 137, false}, {"kill -9 $$", 128 + 9, true}, {"kill -15 $$", 128 + 15, true}};
    for (const auto& c : cases) {
        auto p = Process::start("/bin/sh", {"sh", "-c", c.script});
        ASSERT_TRUE(p) << c.script;
        EXPECT_EQ(p->wait_for(10000), WaitResult::Ended) << c.script;
        EXPECT_FALSE(p->running());
        EXPECT_EQ(p->exit_code(), c.code) << c.script;
        EXPECT_EQ(p->signaled(), c.signaled) << c.script;
        EXPECT_FALSE(exists(p->pid())) << "not reaped: " << c.script;
    }
}

TEST(Process, NeverSearchesPathOrCurrentDirectory) {
    // A bare name, relative paths and an empty path fail in start itself, with an error number,
    // instead of giving a child that exits at once.
    for (const char* path : {"sh", "./sh", "bin/sh", "", "/nonexistent/program"}) {
        int error = 0;
        EXPECT_FALSE(Process::start(path, {}, {}, &error)) << path;
        EXPECT_NE(error, 0) << path;
    }
}

TEST(Process, RedirectsOutputAndErrorToFiles) {
    std::string dir = platform::paths::temp_dir();
    platform::SpawnOptions options;
    options.stdout_path = dir + "/out.txt";
    options.stderr_path = dir + "/err.txt";
    options.detached = true;
    // With no words after the script, $0 is the shell's own first argument, so the line "sh" shows
    // that argv[0] arrives as given and not as /bin/sh.
    auto p = Process::start("/bin/sh", {"sh", "-c", "echo out; echo err >&2; echo $0"}, options);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->wait_for(10000), WaitResult::Ended);
    EXPECT_EQ(read_file(options.stdout_path), "out\nsh\n");
    EXPECT_EQ(read_file(options.stderr_path), "err\n");
}

TEST(Process, WaitTimesOutThenEndsAfterKill) {
    auto p = Process::start("/bin/sleep", {"sleep", "30"});
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->running());
    // The child sleeps for 30 seconds, so a wait of 50 milliseconds has to time out and must leave
    // it running.
    EXPECT_EQ(p->wait_for(50), WaitResult::TimedOut);
    EXPECT_TRUE(p->running());
    EXPECT_TRUE(p->kill());
    EXPECT_EQ(p->wait_for(10000), WaitResult::Ended);
    EXPECT_EQ(p->exit_code(), 128 + 9);
    EXPECT_FALSE(p->kill()) << "ended processes are not signalled again";
}

TEST(Process, PollingReapsSoNoZombieRemains) {
    auto p = Process::start("/bin/true", {"true"});
    ASSERT_TRUE(p);
    pid_t pid = p->pid();
    // No wait_for is called here, so running() itself has to collect the child once it has ended.
    while (p->running())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(exists(pid));
}

TEST(Process, ChildReleasedWhileRunningIsReapedLater) {
    pid_t pid;
    {
        auto p = Process::start("/bin/sh", {"sh", "-c", "sleep 0.2"});
        ASSERT_TRUE(p);
        // The id is kept because the Process object goes away at the end of this block, while the
        // child is most likely still asleep.
        pid = p->pid();
    }
    platform::ProcessWatch watch(pid);
    ASSERT_TRUE(watch.valid());
    EXPECT_EQ(watch.wait_for(10000), WaitResult::Ended);
    // The watch reports the end but does not reap, so a zombie may remain. It may also have been
    // collected already, so both states pass here, and only after the next call must the entry be
    // gone.
    EXPECT_TRUE(is_zombie(pid) || !exists(pid));
    platform::reap_released_children();
    EXPECT_FALSE(exists(pid));
}

TEST(ProcessWatch, WaitsForAProcessAndTimesOut) {
    auto p = Process::start("/bin/sleep", {"sleep", "30"});
    ASSERT_TRUE(p);
    platform::ProcessWatch watch(p->pid());
    ASSERT_TRUE(watch.valid());
    EXPECT_EQ(watch.wait_for(50), WaitResult::TimedOut);
    p->terminate();
    // p has not been waited for at this point, so the watch must notice the end of a child that
    // nobody has reaped.
    EXPECT_EQ(watch.wait_for(10000), WaitResult::Ended);
    EXPECT_FALSE(platform::ProcessWatch(0).valid());
}

TEST(SuiteProgram, ResolvesInTheProgramFolderWithoutExe) {
    const char* saved = std::getenv("CORVANE_BIN_DIR");
    // Copied before the variable is changed, since setenv may invalidate the pointer from getenv.
    std::string previous = saved ? saved : "";
    ::setenv("CORVANE_BIN_DIR", "/opt/suite/bin", 1);
    struct Case {
        const char* name;
        // One .exe ending is removed in either case, and the rest of the name keeps its own:
        // LUMET.EXE gives LUMET, a.exe.exe gives a.exe. A name that is nothing but .exe stays
        // whole, as removing it would leave the folder alone.
        const char* path;
    } cases[] = {{"cordtmgr.exe", "/opt/suite/bin/cordtmgr"},
                 {"LUMET.EXE", "/opt/suite/bin/LUMET"},
                 {"lumet", "/opt/suite/bin/lumet"},
                 {"a.exe.exe", "/opt/suite/bin/a.exe"},
                 {".exe", "/opt/suite/bin/.exe"}};
    for (const auto& c : cases)
        EXPECT_EQ(platform::suite_program(c.name), c.path) << c.name;
    if (saved)
        ::setenv("CORVANE_BIN_DIR", previous.c_str(), 1);
    else
        ::unsetenv("CORVANE_BIN_DIR");
}

} // namespace
