// The real CorMenu under a display (Xvfb in the test command), with stub programs standing in
// for the suite's programs. The launcher is driven and inspected through its channel.
#include "engine/launcher_rules.h"
#include "engine/program_table.h"
#include "engine/startup_entry.h"

#include <platform/paths.h>
#include <platform/process.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using platform::LinkRequestKind;
using platform::Process;
using platform::WaitResult;

class CorMenuWindow : public ::testing::Test {
protected:
    std::string real_bin = platform::paths::suite_bin_dir();
    std::string bin = platform::paths::temp_dir() + "/window-bin";
    std::string stub_log = platform::paths::temp_dir() + "/window-log";
    std::string box_log = platform::paths::temp_dir() + "/boxes.txt";
    std::deque<Process> launchers; // references stay valid as it grows

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
        std::system(("rm -rf '" + bin + "' && mkdir -p '" + bin + "'").c_str());
        // The launcher starts its programs from here.
        ::setenv("CORVANE_BIN_DIR", bin.c_str(), 1);
        ::setenv("CORVANE_STUB_LOG", stub_log.c_str(), 1);
        ::setenv("CORVANE_TEST_PROBE", "1", 1);
        ::setenv("CORVANE_MESSAGE_BOX_LOG", box_log.c_str(), 1);
        // Toolkit libraries keep memory until exit; their leaks are not ours to report.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        launcher::ProgramTable table;
        for (int i = 0; i < table.size(); ++i) {
            std::string exe = table.entry(i).exe;
            std::string name = exe.substr(0, exe.size() - 4);
            ::setenv(("CORVANE_STUB_TITLE_" + name).c_str(), table.entry(i).title.c_str(), 1);
            ::symlink((real_bin + "/corvane-stub-window").c_str(), (bin + "/" + name).c_str());
        }
        platform::settings::delete_tree(platform::Hive::User, "Software\\Corvane\\CorMenu");
    }

    void TearDown() override {
        for (auto& p : launchers) {
            p.kill();
            p.wait_for(10000);
        }
        for (const auto& peer : platform::list_programs())
            if (peer.pid != ::getpid()) ::kill(peer.pid, SIGKILL);
        ::setenv("CORVANE_BIN_DIR", real_bin.c_str(), 1);
    }

    Process& start_launcher() {
        std::string path = real_bin + "/CorMenu";
        auto p = Process::start(path, {path});
        EXPECT_TRUE(p);
        launchers.push_back(std::move(*p));
        return launchers.back();
    }

    // Waits until the launcher answers its channel.
    std::map<std::string, std::string> wait_answering(Process& p) {
        for (int i = 0; i < 3000 && p.running(); ++i) {
            auto peer = platform::find_program_by_name("Corvane-CorMenu_");
            if (peer && peer->pid == p.pid()) {
                auto state = probe();
                if (!state.empty()) return state;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "CorMenu does not answer";
        return {};
    }

    static std::optional<std::int64_t> channel(std::int64_t lparam) {
        auto peer = platform::find_program_by_name("Corvane-CorMenu_");
        if (!peer) return std::nullopt;
        auto answer = platform::send_request(*peer, {LinkRequestKind::Message, lparam, {}});
        if (!answer) return std::nullopt;
        return answer->value;
    }

    static std::map<std::string, std::string> probe(const std::string& text = "state") {
        std::map<std::string, std::string> state;
        auto peer = platform::find_program_by_name("Corvane-CorMenu_");
        if (!peer) return state;
        auto answer = platform::send_request(*peer, {LinkRequestKind::Message, 0, text});
        if (!answer) return state;
        std::istringstream in(answer->text);
        std::string item;
        while (in >> item) {
            auto eq = item.find('=');
            if (eq != std::string::npos) state[item.substr(0, eq)] = item.substr(eq + 1);
        }
        return state;
    }

    // Polls the launcher until `check` holds (the timer runs every 250 ms).
    template <class Check> static bool eventually(Check check) {
        for (int i = 0; i < 1000; ++i) {
            if (check()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void quit_stub(const std::string& title) {
        std::optional<platform::LinkPeer> peer;
        eventually([&] { return (peer = platform::find_program_by_title(title, false)).has_value(); });
        ASSERT_TRUE(peer) << title;
        platform::ask_to_quit(*peer);
    }

    std::string read(const std::string& path) {
        std::stringstream s;
        s << std::ifstream(path).rdbuf();
        return s.str();
    }
};

TEST_F(CorMenuWindow, ChannelAnswersWhileProgramsRunAndEndsWhenNoneRuns) {
    // The start-up entry exists: a client's close must still end the launcher without asking.
    launcher::StartupEntry startup;
    std::string user_autostart = std::string(std::getenv("HOME")) + "/.config/autostart";
    std::system(("mkdir -p '" + user_autostart + "'").c_str());
    std::ofstream(user_autostart + "/" + launcher::StartupEntry::file_name()) << "[Desktop Entry]\nExec=CorMenu\n";
    ASSERT_TRUE(startup.exists());

    Process& menu = start_launcher();
    wait_answering(menu);
    probe("command 1001");
    probe("command 1004");
    EXPECT_TRUE(eventually([] { return channel(1) == 0b10010; }));
    EXPECT_EQ(channel(2), 0);
    EXPECT_TRUE(menu.running());
    auto state = probe();
    EXPECT_EQ(state["shown1020"], "1");
    EXPECT_EQ(state["shown1023"], "1");
    EXPECT_EQ(state["shown1102"], "1");
    EXPECT_EQ(state["1000"], "unchecked,disabled");
    EXPECT_EQ(state["tip1000"], "29001");

    quit_stub("Morvid株式版");
    quit_stub("Lumetra");
    EXPECT_TRUE(eventually([] { return channel(1) == 0; }));
    EXPECT_EQ(channel(2), 1);
    EXPECT_EQ(menu.wait_for(20000), WaitResult::Ended);
    EXPECT_EQ(menu.exit_code(), 0);
    EXPECT_TRUE(startup.exists()) << "nothing was asked";
    EXPECT_TRUE(platform::settings::get_string(platform::Hive::User, "Software\\Corvane\\CorMenu", "WindowPos"));
}

TEST_F(CorMenuWindow, DataManagerKeepsTheOthersApart) {
    Process& menu = start_launcher();
    wait_answering(menu);
    probe("command 1000");
    ASSERT_TRUE(eventually([] { return probe()["1000"] == "checked,enabled"; }));
    auto state = probe();
    for (const char* id : {"1001", "1002", "1003", "1004", "1005"})
        EXPECT_EQ(state[id], "unchecked,disabled") << id;
    EXPECT_EQ(state["shown1100"], "1");
    EXPECT_EQ(state["shown1102"], "0");
    EXPECT_EQ(state["tip1001"], "29000");
    EXPECT_EQ(state["tip1000"], "28000");

    // Button 1000 brings the running data manager to the front.
    ASSERT_TRUE(eventually([] { return platform::find_program_by_title("Corﾃﾞｰﾀ管理", false).has_value(); }));
    probe("command 1000");
    EXPECT_TRUE(eventually([&] { return read(stub_log + ".cordtmgr") == "raise\n"; }));
    EXPECT_EQ(channel(1), 1);

    // No help book is installed: the gap is reported.
    probe("command 1106");
    EXPECT_TRUE(eventually(
        [&] { return read(box_log).find("ヘルプの不備\tその項目にはヘルプがありません。") != std::string::npos; }));

    // The exit refusal while a program runs.
    probe("command 1104");
    EXPECT_TRUE(
        eventually([&] { return read(box_log).find("起動中のアプリケーションがあります。") != std::string::npos; }));
    EXPECT_TRUE(menu.running());
    quit_stub("Corﾃﾞｰﾀ管理");
    EXPECT_TRUE(eventually([] { return channel(1) == 0; }));
    EXPECT_EQ(channel(2), 1);
    EXPECT_EQ(menu.wait_for(20000), WaitResult::Ended);
}

TEST_F(CorMenuWindow, StoredPositionAndStartMode) {
    // Whether a place fits depends on the screen (the test command's Xvfb is 1280x1024): the
    // expectation follows the rule with the real sizes, the cases cover both outcomes there.
    struct Case {
        const char* stored;
        const char* tray;
    } cases[] = {
        {"100,100,2,1", "1"}, {"100,100,1,0", "1"},  {"100,100,0,1", "0"},
        {"0,0,0,1", "0"},     {"1200,100,0,0", "0"}, {"100,-20,0,0", "0"},
    };
    for (const auto& c : cases) {
        platform::settings::set_string(platform::Hive::User, "Software\\Corvane\\CorMenu", "WindowPos", c.stored);
        Process& menu = start_launcher();
        wait_answering(menu);
        ASSERT_TRUE(eventually([&] { return probe()["tray"] == c.tray; })) << c.stored;
        auto state = probe();
        auto pos = launcher::WindowPos::parse(c.stored);
        bool at_stored = state["start_x"] == std::to_string(pos.left) && state["start_y"] == std::to_string(pos.top);
        bool fits = launcher::placement_fits(pos.left, pos.top, std::stoi(state["width"]), std::stoi(state["height"]),
                                             std::stoi(state["screen_width"]), std::stoi(state["screen_height"]));
        EXPECT_EQ(at_stored, fits) << c.stored;
        if (std::string(c.stored) == "0,0,0,1" && std::stoi(state["screen_width"]) >= 1024) {
            EXPECT_TRUE(fits) << "the dialog fits the test command's screen at its corner";
        }
        EXPECT_EQ(channel(2), 1);
        EXPECT_EQ(menu.wait_for(20000), WaitResult::Ended) << c.stored;
        // Saved at the end: the place, the stored start mode, the tray state.
        auto saved = launcher::WindowPos::parse(
            *platform::settings::get_string(platform::Hive::User, "Software\\Corvane\\CorMenu", "WindowPos"));
        EXPECT_EQ(saved.start_mode, pos.start_mode) << c.stored;
        EXPECT_EQ(std::to_string(saved.tray), c.tray) << c.stored;
    }
}

TEST_F(CorMenuWindow, WithoutATrayARestoredWindowHasLeftTheTray) {
    platform::settings::set_string(platform::Hive::User, "Software\\Corvane\\CorMenu", "WindowPos", "100,100,2,1");
    Process& menu = start_launcher();
    wait_answering(menu);
    ASSERT_TRUE(eventually([] { return probe()["tray"] == "1"; }));
    if (probe()["tray_icon"] == "1") GTEST_SKIP() << "this display has a tray";
    // The window stood in for the tray icon; the user restores it.
    probe("restore");
    EXPECT_EQ(probe()["tray"], "0");
    EXPECT_EQ(channel(2), 1);
    EXPECT_EQ(menu.wait_for(20000), WaitResult::Ended);
    auto saved = launcher::WindowPos::parse(
        *platform::settings::get_string(platform::Hive::User, "Software\\Corvane\\CorMenu", "WindowPos"));
    EXPECT_EQ(saved.tray, 0) << "the next start in mode 2 shows the window";
}

TEST_F(CorMenuWindow, SecondStartHandsOverAndAKilledFirstIsReplaced) {
    platform::settings::set_string(platform::Hive::User, "Software\\Corvane\\CorMenu", "WindowPos", "100,100,1,0");
    Process& first = start_launcher();
    wait_answering(first);
    ASSERT_TRUE(eventually([] { return probe()["tray"] == "1"; }));

    Process& second = start_launcher();
    EXPECT_EQ(second.wait_for(20000), WaitResult::Ended);
    EXPECT_EQ(second.exit_code(), 0);
    EXPECT_TRUE(eventually([] { return probe()["tray"] == "0"; })) << "out of the tray";
    EXPECT_EQ(probe()["visible"], "1");
    EXPECT_TRUE(first.running());

    ASSERT_TRUE(first.kill());
    first.wait_for(10000);
    Process& third = start_launcher();
    auto state = wait_answering(third);
    EXPECT_FALSE(state.empty());
    EXPECT_TRUE(third.running()) << "the new start became the first";
    EXPECT_EQ(channel(2), 1);
    EXPECT_EQ(third.wait_for(20000), WaitResult::Ended);
}

TEST_F(CorMenuWindow, StartWhileTheFirstDoesNotAnswerYetEndsWithoutHandingOver) {
    // The first launcher holds the instance lock but has not opened its channel yet.
    auto first = platform::InstanceLock::acquire("Corvane-CorMenu_");
    ASSERT_TRUE(first);
    Process& second = start_launcher();
    EXPECT_EQ(second.wait_for(20000), WaitResult::Ended);
    EXPECT_EQ(second.exit_code(), 0);
    EXPECT_FALSE(platform::find_program_by_name("Corvane-CorMenu_")) << "nothing took the channel";
}

} // namespace
