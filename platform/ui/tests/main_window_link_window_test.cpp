// A single-instance program's answer to later starts, under a display (Xvfb in the test command):
// asked to end while a dialog runs modally over its main window, the dialog ends as its Cancel
// would and only then does the window close, and the program's pointer to it is cleared.
#include <platform/ui/main_window_link.h>

#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("main_window_link_window_test");

// Ends the dialog with its own code if nothing else has ended it: the test fails instead of
// waiting for ever.
constexpr int kNotEnded = 4242;
constexpr int kGiveUpMs = 20000;

TEST(MainWindowLink, ARequestToEndEndsTheModalDialogThenClosesTheMainWindow) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    const std::string name = "_main_window_link_test_" + std::to_string(::getpid());
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main window");
    frame->Show();
    platform::ui::forget_when_destroyed(frame);
    platform::ui::MainWindowLink instance(platform::InstanceLock::acquire(name));
    ASSERT_TRUE(instance.holds_lock());
    instance.answer_raise(name, "main window link test", [&frame] { return frame; });
    const auto running = platform::find_program_by_name(name);
    ASSERT_TRUE(running);

    std::atomic<bool> answered{false};
    std::thread later;
    int result = 0;
    {
        wxDialog dialog(frame, wxID_ANY, "modal");
        wxTimer giveUp;
        giveUp.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
            if (dialog.IsModal()) dialog.EndModal(kNotEnded);
        });
        giveUp.StartOnce(kGiveUpMs);
        // The request reaches the program once its dialog runs.
        dialog.CallAfter([&] { later = std::thread([&] { answered = platform::ask_to_quit(*running); }); });
        result = dialog.ShowModal();
    }
    later.join();
    EXPECT_TRUE(answered);
    EXPECT_EQ(result, wxID_CANCEL);
    // The window closes once control is back outside the dialog's loop.
    ASSERT_NE(frame, nullptr);
    // A destroyed top-level window goes at the next idle time.
    for (int waited = 0; frame && waited < kGiveUpMs; waited += 20) {
        testing_support::pump_wx_events(20);
        wxTheApp->ProcessIdle();
    }
    EXPECT_EQ(frame, nullptr);

    // Once released, the next start is a first one.
    instance.release();
    EXPECT_FALSE(instance.holds_lock());
    EXPECT_TRUE(platform::InstanceLock::acquire(name));
}

} // namespace
