// CorMenu with the suite's own programs over the demo database: each button pressed twice, as a
// user presses it, starts its program the first time and brings the running program in front of
// the launcher the second time. Xvfb has no window manager: the X stacking order of the screen's
// windows tells which is in front.
#include "cormenu_buttons.h"
#include "engine/launcher_ids.h"
#include "engine/launcher_rules.h"
#include "engine/launcher_strings.h"
#include "engine/program_table.h"

#include <platform/paths.h>
#include <platform/program_link.h>
#include <platform/settings_store.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using launcher::program_ids::button;
using testing_support::eventually;
using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string kMain = launcher::kDialogCaption;
constexpr int kWidth = 1280, kHeight = 1024;

class CorMenuWithItsPrograms : public ::testing::Test {
protected:
    void SetUp() override { platform::settings::delete_tree(platform::Hive::User, launcher::kSettingsKey); }
    void TearDown() override { testing_support::end_other_programs(); }

    static bool checked(WindowProgram& menu, int id) {
        auto c = menu.control(kMain, id);
        return c && c->value == "1";
    }

    // Where the stacking order (bottom to top) has the window; -1 when it is not shown.
    static int place(const std::vector<unsigned long>& order, unsigned long window) {
        auto at = std::find(order.begin(), order.end(), window);
        return at == order.end() ? -1 : static_cast<int>(at - order.begin());
    }

    // Whether one of `windows` stands above the launcher's window.
    static bool in_front(WindowSession& session, unsigned long launcher, const std::vector<unsigned long>& windows) {
        const auto order = session.screen_windows();
        const int under = place(order, launcher);
        return std::any_of(windows.begin(), windows.end(), [&](unsigned long w) { return place(order, w) > under; });
    }

    // Moves the pointer off every window, so that no tool tip stands among the windows.
    static void park_pointer(WindowSession& session) { session.move_pointer(kWidth - 1, kHeight - 1); }
};

TEST_F(CorMenuWithItsPrograms, EachButtonStartsItsProgramAndRaisesItOnEveryLaterPress) {
    WindowSession session({kWidth, kHeight, false});
    ASSERT_TRUE(session.ready());
    WindowProgram& menu = session.start("CorMenu");
    ASSERT_TRUE(menu.wait_for_window(kMain));
    ASSERT_TRUE(menu.wait_until_idle());
    park_pointer(session);
    const auto alone = session.screen_windows();
    ASSERT_EQ(alone.size(), 1u);
    const unsigned long launcher_window = alone[0];

    launcher::ProgramTable table;
    // The data manager first: the others may not start beside it.
    for (int i = 0; i < table.size() && i < launcher::program_ids::Buttons; ++i) {
        const std::string title = table.entry(i).title;
        SCOPED_TRACE(title);
        const auto before = session.screen_windows();
        ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kProgramButtons[i]));
        // One press starts it.
        std::optional<platform::LinkPeer> peer;
        ASSERT_TRUE(
            eventually([&] { return (peer = platform::find_program_by_title(title, true)).has_value(); }, 60000))
            << "the first press started nothing";
        ASSERT_TRUE(testing_support::wait_until_idle(peer->pid, 60000));
        EXPECT_TRUE(eventually([&] { return checked(menu, button(i)); }));
        park_pointer(session);
        std::vector<unsigned long> windows;
        ASSERT_TRUE(eventually([&] {
            windows.clear();
            for (unsigned long w : session.screen_windows())
                if (std::find(before.begin(), before.end(), w) == before.end()) windows.push_back(w);
            return !windows.empty();
        }));

        // Every later press: the launcher is clicked (and so in front), and the program comes
        // in front of it.
        for (int press = 2; press <= 3; ++press) {
            ASSERT_TRUE(session.click_button(menu, kMain, cormenu_test::kProgramButtons[i]));
            ASSERT_TRUE(menu.wait_until_idle());
            park_pointer(session);
            EXPECT_TRUE(eventually([&] { return in_front(session, launcher_window, windows); }))
                << "press " << press << " left the program behind the launcher";
            EXPECT_EQ(platform::find_program_by_title(title, true)->pid, peer->pid) << "a second copy started";
        }

        ASSERT_TRUE(platform::ask_to_quit(*peer, 30000));
        EXPECT_TRUE(eventually([&] { return !checked(menu, button(i)); }, 30000));
        ASSERT_TRUE(eventually([&] { return !platform::find_program_by_title(title, true).has_value(); }, 30000));
    }
    EXPECT_TRUE(session.wx_assertions().empty());
}

} // namespace
