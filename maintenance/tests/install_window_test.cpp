// The installed launcher, started from the install folder, shows its main dialog as stored.
#include "install_session.h"

#include <engine/launcher_strings.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

TEST(InstalledLauncher, StartsFromTheInstallFolderWithItsMainDialog) {
    const install_test::Home& suite = install_test::installed_suite();
    ASSERT_EQ(suite.install_error, "");
    testing_support::WindowSession session;
    ASSERT_TRUE(session.ready());
    session.move_pointer(0, 0); // no hover highlight, no tool tip
    testing_support::WindowProgram& menu = session.start(suite.prefix + "/bin/CorMenu");
    auto main = menu.wait_for_window(launcher::kDialogCaption);
    ASSERT_TRUE(main);
    const char* source = std::getenv("CORVANE_SOURCE_DIR");
    ASSERT_TRUE(source);
    const std::string reference = std::string(source) + "/launcher/tests/references/cormenu_main.png";
    // The texts are in place once the launcher's first timer tick has run.
    std::string difference;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        difference = testing_support::compare_with_reference(session.capture(main->rect), reference);
        if (difference.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < until);
    EXPECT_EQ(difference, "");
}

} // namespace
