// A window's handle under a display (Xvfb in the test command): messages from other threads
// run on the UI thread, and the handle dies with the window.
#include <platform/ui/window_handle.h>

#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdlib>
#include <thread>

namespace {

[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("window_handle_window_test");

TEST(WindowHandle, MessagesRunOnTheUiThreadUntilTheWindowGoes) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "handle");
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id ran_on;
    // Zero also means that nothing has arrived yet, so the posted value has to be nonzero for the
    // loop below to end early.
    std::uintptr_t percent = 0;
    const platform::Handle handle =
        platform::ui::attach_window_handle(frame, [&](unsigned message, std::uintptr_t wparam, std::intptr_t) {
            if (message != 1124) return;
            ran_on = std::this_thread::get_id();
            percent = wparam;
        });
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(platform::ui::window_from_handle(handle), frame);
    // The UI thread is blocked in join while the worker posts, so the handler can run there only
    // later, when the loop below handles events. That also lets ran_on and percent do without a
    // lock.
    std::thread([handle] { EXPECT_TRUE(platform::PostMessage(handle, 1124, 40, 0)); }).join();
    // Bounded, so a lost message fails the checks below instead of hanging the test.
    for (int i = 0; i < 50 && percent == 0; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    EXPECT_EQ(percent, 40u);
    EXPECT_EQ(ran_on, ui);

    frame->Destroy();
    // Destroy only queues a top-level window for deletion; idle processing is what deletes it.
    // Without this the handle could still find the frame.
    wxTheApp->ProcessIdle();
    for (int i = 0; i < 5; ++i)
        wxYield();
    EXPECT_EQ(platform::ui::window_from_handle(handle), nullptr);
    // The number outlives the window: posting to it must report failure, not reach the old
    // handler.
    EXPECT_FALSE(platform::PostMessage(handle, 1124, 50, 0));
}

} // namespace
