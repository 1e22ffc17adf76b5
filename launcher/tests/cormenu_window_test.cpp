// The real CorMenu on a screen of the test's own, with stub programs standing in for the suite's
// programs: its buttons are clicked, its boxes answered and its controls read back as a user
// sees them; other programs reach it through its channel.
#include "cormenu_buttons.h"
#include "engine/launcher_ids.h"
#include "engine/launcher_rules.h"
#include "engine/launcher_strings.h"
#include "engine/program_table.h"
#include "engine/startup_entry.h"

#include <platform/paths.h>
#include <platform/process.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

using platform::LinkRequestKind;
using platform::WaitResult;
using testing_support::eventually;
using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string kMain = launcher::kDialogCaption;
using namespace launcher::control_ids;
using namespace launcher::string_ids;
using launcher::CloseIfIdle;
using launcher::RunningMask;
using launcher::program_ids::button;
using launcher::program_ids::running_label;

// Each test gets a folder of stub programs named after the table's entries and a launcher without
// stored settings. Tests act through the window as a user would, or through channel() as another
// program would, and mostly end the launcher with CloseIfIdle so that its exit code and saved
// settings can be checked.
class CorMenuWindow : public ::testing::Test {
protected:
    // Taken when the fixture is built, before SetUp points CORVANE_BIN_DIR at the stub folder; the
    // launcher itself is started from here, and TearDown puts the value back.
    std::string real_bin = platform::paths::suite_bin_dir();
    std::string bin = platform::paths::temp_dir() + "/window-bin";
    std::string stub_log = platform::paths::temp_dir() + "/window-log";

    void SetUp() override {
        std::system(("rm -rf '" + bin + "' && mkdir -p '" + bin + "'").c_str());
        // The launcher starts its programs from here.
        ::setenv("CORVANE_BIN_DIR", bin.c_str(), 1);
        ::setenv("CORVANE_STUB_LOG", stub_log.c_str(), 1);
        // Reads the same string table as the launcher, so the stubs follow its entries without a
        // second list to keep in step.
        launcher::ProgramTable table;
        for (int i = 0; i < table.size(); ++i) {
            std::string exe = table.entry(i).exe;
            // Drops the last four characters, the extension, so an entry "cordtmgr.exe" becomes
            // the link "cordtmgr". The title variable set below ends in the same name, which gives
            // each link its own window title although all of them lead to one stub program.
            std::string name = exe.substr(0, exe.size() - 4);
            ::setenv(("CORVANE_STUB_TITLE_" + name).c_str(), table.entry(i).title.c_str(), 1);
            ::symlink((real_bin + "/corvane-stub-window").c_str(), (bin + "/" + name).c_str());
        }
        // Without this, the position, start mode and tray state saved by an earlier test would
        // decide how the next launcher opens.
        platform::settings::delete_tree(platform::Hive::User, launcher::kSettingsKey);
    }

    void TearDown() override {
        testing_support::end_other_programs();
        ::setenv("CORVANE_BIN_DIR", real_bin.c_str(), 1);
    }

    WindowProgram& start_launcher(WindowSession& session) { return session.start(real_bin + "/CorMenu"); }

    // Waits until the launcher answers its channel.
    static bool wait_answering(WindowProgram& menu) {
        // The pid check keeps another process holding the channel name from passing for this
        // launcher. Finding the peer is not enough: the request must also get an answer, which
        // shows that the launcher is serving its channel.
        return eventually([&] {
            auto peer = platform::find_program_by_name(launcher::kChannelName);
            return peer && peer->pid == menu.pid() && channel(RunningMask).has_value();
        });
    }

    // Sends one message request and returns the number answered. Nothing is returned both when no
    // launcher is found and when the request fails, which keeps those cases apart from an answer
    // of 0.
    static std::optional<std::int64_t> channel(std::int64_t request) {
        auto peer = platform::find_program_by_name(launcher::kChannelName);
        if (!peer) return std::nullopt;
        auto answer = platform::send_request(*peer, {LinkRequestKind::Message, request, {}});
        if (!answer) return std::nullopt;
        return answer->value;
    }

    // "value,enabled" of a button, as shown.
    static std::string button_state(WindowProgram& menu, int id) {
        // A control that is not found gives "none", so a comparison fails with a readable text
        // instead of passing for an unchecked button.
        auto c = menu.control(kMain, id);
        if (!c) return "none";
        return std::string(c->value == "1" ? "checked" : "unchecked") + "," + (c->enabled ? "enabled" : "disabled");
    }

    static bool shown(WindowProgram& menu, int id) {
        auto c = menu.control(kMain, id);
        return c && c->shown;
    }

    static std::string tooltip(WindowProgram& menu, int id) {
        auto c = menu.control(kMain, id);
        return c ? c->tooltip : "";
    }

    // Waits for the stub's window before asking, because a program just started may not show it
    // yet. It does not wait for the stub to end: callers poll RunningMask for that. A failed
    // ASSERT here leaves only this helper, not the calling test.
    void quit_stub(const std::string& title) {
        std::optional<platform::LinkPeer> peer;
        eventually([&] { return (peer = platform::find_program_by_title(title, false)).has_value(); });
        ASSERT_TRUE(peer) << title;
        platform::ask_to_quit(*peer);
    }

    // Answers the box with `caption` that shows `text` with its OK button.
    static void answer_box(WindowSession& session, WindowProgram& menu, const std::string& caption,
                           const std::string& text) {
        ASSERT_TRUE(menu.wait_for_window(caption)) << caption;
        // Looks for the text as a part of what the box shows, so other words around it do not
        // matter.
        EXPECT_NE(menu.text(caption).find(text), std::string::npos) << menu.text(caption);
        ASSERT_TRUE(session.click_button(menu, caption, "OK"));
        EXPECT_TRUE(menu.wait_until_gone(caption));
    }

    // A file that does not exist reads as empty, which lets a test poll a log before the stub has
    // written it.
    static std::string read(const std::string& path) {
        std::stringstream s;
        s << std::ifstream(path).rdbuf();
        return s.str();
    }

    // A missing value is parsed as an empty text and not reported; a test that must know whether
    // anything was saved asks the settings store itself.
    static launcher::WindowPos saved_pos() {
        return launcher::WindowPos::parse(
            platform::settings::get_string(platform::Hive::User, launcher::kSettingsKey, "WindowPos").value_or(""));
    }
};

TEST_F(CorMenuWindow, ChannelAnswersWhileProgramsRunAndEndsWhenNoneRuns) {
    // The start-up entry exists: a client's close must still end the launcher without asking.
    launcher::StartupEntry startup;
    std::string user_autostart = std::string(std::getenv("HOME")) + "/.config/autostart";
    std::system(("mkdir -p '" + user_autostart + "'").c_str());
    std::ofstream(user_autostart + "/" + launcher::StartupEntry::file_name()) << "[Desktop Entry]\nExec=CorMenu\n";
    // The folders were fixed when `startup` was built, but the files are checked on each call, so
    // the entry written just now counts. It has no Hidden line and is therefore enabled.
    ASSERT_TRUE(startup.exists());

    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& menu = start_launcher(session);
    ASSERT_TRUE(menu.wait_for_window(kMain));
    ASSERT_TRUE(wait_answering(menu));
    ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kProgramButtons[1]));
    ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kProgramButtons[4]));
    // Entries 1 and 4 were pressed, so bits 1 and 4 are set: 2 + 16 = 18. Polled because the
    // presses take effect in another process.
    EXPECT_TRUE(eventually([] { return channel(RunningMask) == 0b10010; }));
    // The answer 0 is a refusal: programs still run, so the launcher must stay, as the next check
    // confirms.
    EXPECT_EQ(channel(CloseIfIdle), 0);
    EXPECT_TRUE(menu.process().running());
    EXPECT_TRUE(eventually([&] {
        return shown(menu, running_label(1)) && shown(menu, running_label(4)) && shown(menu, OthersRunNotice);
    }));
    EXPECT_FALSE(shown(menu, running_label(2)));
    // The data manager may start only when nothing runs, so its button is disabled; the button of
    // a running program stays enabled because pressing it brings that program forward.
    EXPECT_EQ(button_state(menu, DataManagerButton), "unchecked,disabled");
    EXPECT_EQ(button_state(menu, button(1)), "checked,enabled");
    EXPECT_EQ(tooltip(menu, DataManagerButton), launcher::launcher_string(OthersRunTip));
    EXPECT_EQ(tooltip(menu, button(1)), launcher::launcher_string(FirstRunningTip + 1));

    quit_stub("Morvid株式版");
    quit_stub("Lumetra");
    // The stubs end in their own time, and CloseIfIdle would be refused until both are gone. An
    // unanswered request does not equal 0 and so cannot pass for an idle launcher.
    EXPECT_TRUE(eventually([] { return channel(RunningMask) == 0; }));
    EXPECT_EQ(channel(CloseIfIdle), 1);
    EXPECT_EQ(menu.wait_exit(), 0);
    // Had the launcher offered to remove the start-up entry and done so, the file would be missing
    // or hidden now.
    EXPECT_TRUE(startup.exists()) << "nothing was asked";
    EXPECT_TRUE(platform::settings::get_string(platform::Hive::User, launcher::kSettingsKey, "WindowPos"));
}

TEST_F(CorMenuWindow, DataManagerKeepsTheOthersApart) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& menu = start_launcher(session);
    ASSERT_TRUE(menu.wait_for_window(kMain));
    ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kDataManagerButton));
    // The start shows in the controls only after the launcher has refreshed them, so this wait
    // comes before the single reads below.
    ASSERT_TRUE(eventually([&] { return button_state(menu, DataManagerButton) == "checked,enabled"; }));
    for (int i = 1; i < launcher::program_ids::Buttons; ++i)
        EXPECT_EQ(button_state(menu, button(i)), "unchecked,disabled") << i;
    EXPECT_TRUE(shown(menu, DataManagerRunsNotice));
    EXPECT_FALSE(shown(menu, OthersRunNotice));
    EXPECT_EQ(tooltip(menu, button(1)), launcher::launcher_string(DataManagerRunsTip));
    // The tips of running programs are numbered by table entry, and the data manager is entry 0,
    // hence no offset.
    EXPECT_EQ(tooltip(menu, DataManagerButton), launcher::launcher_string(FirstRunningTip));

    // The data manager's button brings the running data manager to the front.
    ASSERT_TRUE(eventually([] { return platform::find_program_by_title("Corﾃﾞｰﾀ管理", false).has_value(); }));
    ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kDataManagerButton));
    // The log's suffix is the stub's link name. The exact match asks for a single raise, so the
    // first press, which started the program, must not have logged one.
    EXPECT_TRUE(eventually([&] { return read(stub_log + ".cordtmgr") == "raise\n"; }));
    // Only bit 0 is set: the second press raised the data manager and left the other entries
    // alone.
    EXPECT_EQ(channel(RunningMask), 1);

    // No help book is installed: the gap is reported.
    ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kHelpButton));
    answer_box(session, menu, "ヘルプの不備", "その項目にはヘルプがありません。");

    // The exit refusal while a program runs.
    ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kExitButton));
    answer_box(session, menu, launcher::kAppTitle, "起動中のアプリケーションがあります。");
    EXPECT_TRUE(menu.process().running());
    quit_stub("Corﾃﾞｰﾀ管理");
    // The refusal holds only while the program runs; once the mask is 0, the same launcher can be
    // closed through its channel.
    EXPECT_TRUE(eventually([] { return channel(RunningMask) == 0; }));
    EXPECT_EQ(channel(CloseIfIdle), 1);
    EXPECT_EQ(menu.wait_exit(), 0);
}

// The stored text holds left, top, start mode and tray state. Mode 0 opens the window and saves 0
// even if 1 was stored, mode 1 goes to the tray even if 0 was stored, and mode 2 with a stored 1
// returns to the tray. Of the places, 1200 leaves only 80 of the 1280 pixels for the dialog's
// width, and -20 lies above the top edge.
TEST_F(CorMenuWindow, StoredPositionAndStartMode) {
    // Whether a place fits depends on the screen (the session's is 1280x1024): the expectation
    // follows the rule with the real sizes, the cases cover both outcomes there.
    struct Case {
        const char* stored;
        int tray;
    } cases[] = {
        {"100,100,2,1", 1}, {"100,100,1,0", 1},  {"100,100,0,1", 0},
        {"0,0,0,1", 0},     {"1200,100,0,0", 0}, {"100,-20,0,0", 0},
    };
    for (const auto& c : cases) {
        platform::settings::set_string(platform::Hive::User, launcher::kSettingsKey, "WindowPos", c.stored);
        WindowSession session;
        ASSERT_TRUE(session.ready());
        WindowProgram& menu = start_launcher(session);
        // The session has no tray, so the cases that start in the tray still have an iconised
        // window to wait for.
        auto main = menu.wait_for_window(kMain);
        ASSERT_TRUE(main) << c.stored;
        ASSERT_TRUE(wait_answering(menu));
        auto pos = launcher::WindowPos::parse(c.stored);
        bool at_stored = main->rect.x == pos.left && main->rect.y == pos.top;
        bool fits = launcher::placement_fits(pos.left, pos.top, main->rect.width, main->rect.height, 1280, 1024);
        // Holds both ways: a place that fits must be used, and one that does not must be given up.
        EXPECT_EQ(at_stored, fits) << c.stored;
        // The comparison above would also pass if the rule and the launcher both turned the place
        // down, so this case pins that the corner itself is accepted.
        if (std::string(c.stored) == "0,0,0,1") {
            EXPECT_TRUE(fits) << "the dialog fits the screen at its corner";
        }
        EXPECT_EQ(channel(CloseIfIdle), 1);
        EXPECT_EQ(menu.wait_exit(), 0) << c.stored;
        // Saved at the end: the place, the stored start mode, the tray state.
        auto saved = saved_pos();
        EXPECT_EQ(saved.start_mode, pos.start_mode) << c.stored;
        EXPECT_EQ(saved.tray, c.tray) << c.stored;
    }
}

TEST_F(CorMenuWindow, WithoutATrayARestoredWindowHasLeftTheTray) {
    // The same text as the first case of the test above, where the window is left iconised and 1
    // is saved; here the only difference is that the user restores it, and 0 must be saved.
    platform::settings::set_string(platform::Hive::User, launcher::kSettingsKey, "WindowPos", "100,100,2,1");
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& menu = start_launcher(session);
    // The iconised window stands in for the tray icon; the user restores it.
    ASSERT_TRUE(menu.wait_for_window(kMain));
    ASSERT_TRUE(wait_answering(menu));
    ASSERT_TRUE(menu.iconize(kMain, false));
    EXPECT_EQ(channel(CloseIfIdle), 1);
    EXPECT_EQ(menu.wait_exit(), 0);
    EXPECT_EQ(saved_pos().tray, 0) << "the next start in mode 2 shows the window";
}

TEST_F(CorMenuWindow, SecondStartHandsOverAndAKilledFirstIsReplaced) {
    // Start mode 1 puts the first launcher into the tray, so that its window coming back can only
    // be the work of the second start. This needs a session with a real tray.
    platform::settings::set_string(platform::Hive::User, launcher::kSettingsKey, "WindowPos", "100,100,1,0");
    WindowSession session({1280, 1024, true});
    ASSERT_TRUE(session.ready() && session.tray_ready());
    WindowProgram& first = start_launcher(session);
    ASSERT_TRUE(wait_answering(first));
    EXPECT_TRUE(first.wait_until_gone(kMain)) << "in the tray";

    WindowProgram& second = start_launcher(session);
    // The second launcher ends normally once it has handed over; the first keeps running and shows
    // its window.
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_TRUE(first.wait_for_window(kMain)) << "out of the tray";
    EXPECT_TRUE(testing_support::read_as_screen_reader(first));
    EXPECT_TRUE(first.process().running());

    // A killed launcher cannot tidy up after itself. The wait makes sure it has ended before the
    // third start, which must then take over the lock and the channel instead of handing over to
    // it.
    ASSERT_TRUE(first.process().kill());
    first.process().wait_for(10000);
    WindowProgram& third = start_launcher(session);
    EXPECT_TRUE(wait_answering(third)) << "the new start became the first";
    EXPECT_EQ(channel(CloseIfIdle), 1);
    EXPECT_EQ(third.wait_exit(), 0);
}

// The test itself holds the lock but opens no channel, so the new launcher finds the place taken
// and nobody to hand over to. It must end with code 0, and since the test opened no channel, one
// found afterwards could only be the launcher's.
TEST_F(CorMenuWindow, StartWhileTheFirstDoesNotAnswerYetEndsWithoutHandingOver) {
    // The first launcher holds the instance lock but has not opened its channel yet.
    auto first = platform::InstanceLock::acquire(launcher::kChannelName);
    ASSERT_TRUE(first);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& second = start_launcher(session);
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_FALSE(platform::find_program_by_name(launcher::kChannelName)) << "nothing took the channel";
}

TEST_F(CorMenuWindow, SecondStartDoesNotWaitForAHungFirst) {
    // A first launcher whose window never answers: the hand-over is posted, not awaited.
    auto first = platform::InstanceLock::acquire(launcher::kChannelName);
    ASSERT_TRUE(first);
    // The channel can be found by name, but the last argument drops the work it is given instead
    // of running it, so a request that waits for the window gets no reply.
    auto link = platform::ProgramLink::open(
        launcher::kChannelName, {kMain}, [](const platform::LinkRequest&) { return platform::LinkAnswer{}; },
        [](std::function<void()>) {});
    ASSERT_TRUE(link);
    WindowSession session;
    ASSERT_TRUE(session.ready());
    // Taken after the session is ready, so that only the launcher's own start and end count
    // towards the four seconds.
    auto start = std::chrono::steady_clock::now();
    WindowProgram& second = start_launcher(session);
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

} // namespace
