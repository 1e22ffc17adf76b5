// swellstop on a screen of the test's own: its real boxes are read and answered with the mouse.
#include <platform/paths.h>
#include <platform/process.h>
#include <platform/program_link.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <thread>

namespace {

using testing_support::WindowProgram;
using testing_support::WindowSession;

const std::string kCaption = "TW波動法の強制終了";
const std::string kWave = "TW波動法";

// Waits for the box showing `text` and clicks its button `button` (1 OK, 2 Cancel).
bool answer(WindowSession& session, WindowProgram& stopper, const std::string& text, const std::string& button) {
    // All of swellstop's boxes share one caption, so the text decides whether the expected box is
    // up. The previous box may still be showing just after its click, which is why a wrong text
    // means another try, up to 500, and not a failure.
    for (int i = 0; i < 500; ++i) {
        if (stopper.wait_for_window(kCaption, 100) && stopper.text(kCaption).find(text) != std::string::npos)
            return session.click_button(stopper, kCaption, button);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "no box shows " << text;
    return false;
}

TEST(SwellstopWindow, BoxesAskBeforeStoppingAndTellTheOutcome) {
    // Each row is one full run: the notice is confirmed with OK, the question gets the row's
    // answer, and the closing box must show the row's text. Buttons are passed by their label.
    struct Case {
        const char* answer; // to the question
        const char* closing;
        int exit_code;
    } cases[] = {{"OK", "動作中のTW波動法を強制終了させました。", 0},
                 {"キャンセル", "TW波動法の強制終了を中止しました。", 4}};
    for (const auto& c : cases) {
        auto stub =
            platform::Process::start(platform::paths::join(platform::paths::suite_bin_dir(), "corvane-stub-window"),
                                     {"corvane-stub-window", "--title", kWave});
        ASSERT_TRUE(stub);
        // The stub must be findable before swellstop starts, otherwise it would report that
        // nothing is running and the question would never appear.
        for (int i = 0; i < 1000 && !platform::find_program_by_title(kWave, false); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));

        WindowSession session;
        ASSERT_TRUE(session.ready());
        WindowProgram& stopper = session.start("swellstop");
        ASSERT_TRUE(answer(session, stopper, "ウィンドウが消滅してしまった", "OK"));
        EXPECT_TRUE(testing_support::read_as_screen_reader(stopper));
        ASSERT_TRUE(answer(session, stopper, "TW波動法を強制終了しますか？", c.answer));
        // The closing box has to be dismissed first, because wait_exit below needs the program to
        // get past it.
        ASSERT_TRUE(answer(session, stopper, c.closing, "OK"));
        EXPECT_EQ(stopper.wait_exit(), c.exit_code);
        // Exit code 0 goes with a stopped stub and 4 with one that still runs, so the code alone
        // gives the expected state.
        EXPECT_EQ(stub->running(), c.exit_code != 0);
        // After the OK row the stub has already ended; the wait applies when kill() reports
        // success.
        if (stub->kill()) stub->wait_for(10000);
    }
}

} // namespace
