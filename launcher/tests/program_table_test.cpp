#include "engine/launcher_rules.h"
#include "engine/launcher_strings.h"
#include "engine/program_table.h"

#include <platform/paths.h>
#include <platform/program_link.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace launcher;

// The processes this test has started and not yet reaped (of all its threads, ended ones too).
std::set<pid_t> children() {
    std::set<pid_t> found;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (pid_t pid = 0; list >> pid;)
            found.insert(pid);
    }
    return found;
}

// A private program folder holding the stub window program under the names of some of the
// suite's programs; each copy registers its entry's title.
class StubPrograms : public ::testing::Test {
protected:
    std::string real_bin = platform::paths::suite_bin_dir();
    std::string bin = platform::paths::temp_dir() + "/stub-bin";
    std::string log = platform::paths::temp_dir() + "/stub-log";

    void SetUp() override {
        std::system(("rm -rf '" + bin + "' && mkdir -p '" + bin + "' && rm -f '" + log + "'.*").c_str());
        ::setenv("CORVANE_BIN_DIR", bin.c_str(), 1);
        ::setenv("CORVANE_STUB_LOG", log.c_str(), 1);
        ProgramTable table;
        for (int i = 0; i < table.size(); ++i) {
            std::string exe = table.entry(i).exe;
            ::setenv(("CORVANE_STUB_TITLE_" + exe.substr(0, exe.size() - 4)).c_str(), table.entry(i).title.c_str(), 1);
        }
    }
    void TearDown() override { ::setenv("CORVANE_BIN_DIR", real_bin.c_str(), 1); }
    void provide(const std::string& name) {
        ASSERT_EQ(::symlink((real_bin + "/corvane-stub-window").c_str(), (bin + "/" + name).c_str()), 0);
    }
    std::string log_of(const std::string& name) {
        std::stringstream s;
        s << std::ifstream(log + "." + name).rdbuf();
        return s.str();
    }
    static void wait_registered(const std::string& title) {
        for (int i = 0; i < 1000 && !platform::find_program_by_title(title, false); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

struct FakeChannelHost : ChannelHost {
    int raised = 0, applied = 0, ended = 0;
    void leave_tray_or_raise() override { ++raised; }
    void apply_startup_tray_state() override { ++applied; }
    void end_for_client() override { ++ended; }
};

TEST(ProgramTable, BuiltFromTheStringTable) {
    ProgramTable table;
    ASSERT_EQ(table.size(), 6);
    EXPECT_EQ(table.entry(0).exe, "cordtmgr.exe");
    EXPECT_EQ(table.entry(0).title, "Corﾃﾞｰﾀ管理");
    EXPECT_EQ(table.entry(3).title, "TW波動法");
    EXPECT_EQ(table.entry(4).menu_text, "&Lumetraを起動");
    EXPECT_EQ(table.entry(5).title, "Cor Spread");
    ProgramTable untitled({"a.exe", "b.exe\n"}, {"A", "B"});
    EXPECT_EQ(untitled.entry(0).title, "");
    EXPECT_EQ(untitled.entry(1).title, "");
    EXPECT_FALSE(untitled.running(-1));
    EXPECT_FALSE(untitled.running(2));
}

TEST_F(StubPrograms, LaunchedProgramsRunAndAnswerTheChannel) {
    provide("morvids");
    provide("lumet");
    ProgramTable table;
    FakeChannelHost host;
    int refreshed = 0;
    testing_support::MessageBoxRecorder boxes;
    table.launch(1, [&] { ++refreshed; });
    table.launch(4, [&] { ++refreshed; });
    EXPECT_EQ(refreshed, 2);
    wait_registered("Morvid株式版");
    wait_registered("Lumetra");
    EXPECT_EQ(answer_channel(1, table, host), 0b10010);
    EXPECT_EQ(table.running_count(), 2);
    EXPECT_FALSE(table.may_start(0));
    EXPECT_FALSE(table.may_start(1));
    EXPECT_TRUE(table.may_start(2));

    // A running program is brought to the front, not started twice.
    pid_t first = table.entry(1).process->pid();
    table.launch(1, [&] { ++refreshed; });
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(table.entry(1).process->pid(), first);
    for (int i = 0; i < 500 && log_of("morvids").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(log_of("morvids"), "raise\n");

    EXPECT_EQ(answer_channel(2, table, host), 0) << "programs still run";
    EXPECT_EQ(host.ended, 0);
    for (int i : {1, 4}) {
        table.process(i)->terminate();
        table.process(i)->wait_for(10000);
    }
    EXPECT_FALSE(table.running(1));
    EXPECT_FALSE(table.entry(1).process) << "an ended program's entry is cleared";
    EXPECT_EQ(answer_channel(1, table, host), 0);
    EXPECT_EQ(answer_channel(2, table, host), 1);
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(answer_channel(3, table, host), 1);
    EXPECT_EQ(host.raised, 1);
    EXPECT_EQ(answer_channel(0, table, host), 1);
    EXPECT_EQ(host.applied, 1);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(StubPrograms, DataManagerKeptApart) {
    provide("cordtmgr");
    ProgramTable table;
    testing_support::MessageBoxRecorder boxes;
    table.launch(0, {});
    ASSERT_TRUE(table.running(0));
    wait_registered("Corﾃﾞｰﾀ管理");
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE(table.may_start(i)) << i;
    EXPECT_FALSE(table.may_start(0));
    table.launch(0, {});
    EXPECT_TRUE(table.running(0));
    EXPECT_TRUE(boxes.boxes().empty()) << "the running data manager is brought to the front";
    for (int i = 0; i < 500 && log_of("cordtmgr").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(log_of("cordtmgr"), "raise\n");
    table.process(0)->kill();
    table.process(0)->wait_for(10000);
}

TEST_F(StubPrograms, LaunchFailureAndActivationOfOutsidePrograms) {
    testing_support::MessageBoxRecorder boxes;
    // A program file of that name in the current directory is never run.
    std::ofstream("swellmark") << "#!/bin/sh\ntouch ran-from-cwd\n";
    ::chmod("swellmark", 0755);
    ProgramTable table;
    const std::set<pid_t> before = children();
    table.launch(3, {});
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "実行できませんでした。再インストールをお勧めします。");
    EXPECT_EQ(boxes.boxes()[0].caption, "CorMenu");
    EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Warning);
    EXPECT_FALSE(table.running(3));
    // No process was started that could run it.
    EXPECT_EQ(children(), before);
    EXPECT_NE(::access("ran-from-cwd", F_OK), 0);

    // A window whose title starts with the entry's title is brought to the front instead;
    // one with anything before those letters is not.
    struct Case {
        const char* title;
        bool activated;
    } cases[] = {{"TW波動法 - 7203 トヨタ", true}, {" TW波動法", false}, {"TW波動", false}};
    for (const auto& c : cases) {
        boxes.clear();
        auto outside = platform::ProgramLink::open("", {c.title}, [](const platform::LinkRequest&) {
            return platform::LinkAnswer{1, {}};
        });
        ASSERT_TRUE(outside);
        table.launch(3, {});
        EXPECT_EQ(boxes.boxes().empty(), c.activated) << c.title;
        EXPECT_FALSE(table.running(3));
    }
}

} // namespace
