/*
 * Exercises window and event handles across threads. The test's own thread plays the UI thread:
 * window calls pile up in a CallQueue and run when the test pumps it, which lets a test decide
 * what happens before and after delivery. Worker threads post or send to the window, and their
 * results are read after a join. The event tests need no queue and look at the signal state
 * through waits.
 */
#include <platform/handles.h>
#include <testing/call_queue.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::EventWait;
using platform::Handle;

using Queue = testing_support::CallQueue;

TEST(Handles, MessagesReachOnlyLiveWindows) {
    Queue queue;
    std::vector<unsigned> seen;
    // Message and first parameter are folded into one number, so 1124 with 40 is recorded as
    // 1124040. The handler runs inside pump(), so seen needs no lock.
    Handle window = platform::register_window(queue.poster(), [&](unsigned message, std::uintptr_t w, std::intptr_t) {
        seen.push_back(message * 1000 + static_cast<unsigned>(w));
    });
    ASSERT_NE(window, 0u);
    EXPECT_TRUE(platform::is_window(window));
    std::thread([&] { EXPECT_TRUE(platform::PostMessage(window, 1124, 40, 0)); }).join();
    EXPECT_TRUE(seen.empty()); // nothing runs before the UI thread takes it
    queue.pump();
    EXPECT_EQ(seen, std::vector<unsigned>{1124040});

    // Queued before the window went: dropped on arrival. After: refused.
    EXPECT_TRUE(platform::PostMessage(window, platform::WM_CLOSE, 0, 0));
    platform::unregister_window(window);
    queue.pump();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(platform::PostMessage(window, platform::WM_CLOSE, 0, 0));
    EXPECT_FALSE(platform::is_window(window));
}

TEST(Handles, BlockingSendRunsOnTheWindowThread) {
    Queue queue;
    Handle window = platform::register_window(queue.poster(), [](unsigned, std::uintptr_t, std::intptr_t) {});
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id ran_on;
    bool sent = false;
    std::thread worker([&] { sent = platform::send_to_window(window, [&] { ran_on = std::this_thread::get_id(); }); });
    // The worker waits until the UI thread has run its call.
    while (ran_on == std::thread::id())
        queue.pump();
    worker.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(ran_on, ui);

    // On the UI thread itself it runs at once; a window that goes ends the wait.
    int direct = 0;
    EXPECT_TRUE(platform::send_to_window(window, [&] { ++direct; }));
    EXPECT_EQ(direct, 1);
    std::thread late([&] { sent = platform::send_to_window(window, [&] { ++direct; }); });
    // Without this the window could be gone before the worker sends, and the test would see a
    // plain refusal instead of a wait that is cut short.
    queue.wait_for_post(); // the sender has posted its call and waits for it

    platform::unregister_window(window);
    late.join();
    EXPECT_FALSE(sent);
    queue.pump();
    // The abandoned call must not run later either: direct still holds the 1 from the direct send.
    EXPECT_EQ(direct, 1);
    EXPECT_FALSE(platform::send_to_window(window, [] {}));
}

TEST(Handles, SentMessageWaitsForItsHandlerUnlessAbandoned) {
    Queue queue;
    std::vector<std::uintptr_t> seen;
    Handle window = platform::register_window(
        queue.poster(), [&](unsigned message, std::uintptr_t w, std::intptr_t l) { seen.push_back(message + w + l); });
    std::atomic<bool> sent{false}, finished{false};
    std::thread worker([&] {
        sent = platform::SendMessage(window, 1000, 20, 3);
        // Set after sent, so once the loop below ends the result is already stored. The sum
        // recorded by the handler is 1000 + 20 + 3 = 1023.
        finished = true;
    });
    while (!finished)
        queue.pump();
    worker.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(seen, std::vector<std::uintptr_t>{1023});

    // The UI thread does not pump: a sender told to give up stops waiting, and its message,
    // still queued, runs later without it.
    std::atomic<bool> stop{false};
    std::thread stuck([&] { sent = platform::SendMessage(window, 2000, 0, 0, [&] { return stop.load(); }); });
    queue.wait_for_post();
    // Only the flag changes and nothing is notified, so the sender has to keep asking its
    // predicate while it waits.
    stop = true;
    stuck.join();
    EXPECT_FALSE(sent);
    queue.pump();
    EXPECT_EQ(seen.back(), 2000u);
    platform::unregister_window(window);
}

// A stale handle must fail rather than reach a newer object, and an event handle must be refused
// by the window functions even while it is open.
TEST(Handles, ValuesAreNeverReusedAndKindsDoNotMix) {
    Handle event = platform::create_event(false, false);
    ASSERT_TRUE(platform::close_event(event));
    Handle again = platform::create_event(false, false);
    EXPECT_NE(again, event);
    EXPECT_FALSE(platform::is_window(again));
    EXPECT_FALSE(platform::PostMessage(again, platform::WM_CLOSE, 0, 0));
    EXPECT_FALSE(platform::set_event(event));
    EXPECT_EQ(platform::wait_event(event, 0), EventWait::failed);
    EXPECT_FALSE(platform::close_event(event));
    EXPECT_TRUE(platform::close_event(again));
    // Without a poster and a handler no window is registered, and 0 stands for no handle.
    EXPECT_EQ(platform::register_window({}, {}), 0u);
}

// A wait that succeeds consumes the signal of an auto-reset event, so one that starts signaled
// gives signaled, then timed_out. A manual event stays signaled through both waits until it is
// reset. The timeout of 0 makes each wait a mere look at the state.
TEST(Handles, EventResetModes) {
    struct Case {
        bool manual, initial;
        EventWait first, second;
    };
    const Case cases[] = {
        {false, false, EventWait::timed_out, EventWait::timed_out},
        {false, true, EventWait::signaled, EventWait::timed_out},
        {true, true, EventWait::signaled, EventWait::signaled},
    };
    for (const Case& c : cases) {
        Handle event = platform::create_event(c.manual, c.initial);
        EXPECT_EQ(platform::wait_event(event, 0), c.first) << c.manual << c.initial;
        EXPECT_EQ(platform::wait_event(event, 0), c.second) << c.manual << c.initial;
        if (c.manual) {
            EXPECT_TRUE(platform::reset_event(event));
            EXPECT_EQ(platform::wait_event(event, 0), EventWait::timed_out);
        }
        platform::close_event(event);
    }
}

TEST(Handles, SetFromAnotherThreadWakesTheWaiter) {
    Handle event = platform::create_event(false, false);
    std::thread setter([event] { platform::set_event(event); });
    // Passes in either order: if the setter runs first, the event stays signaled until this wait
    // takes it. The later wait then times out, which shows that the signal was used up.
    EXPECT_EQ(platform::wait_event(event, -1), EventWait::signaled);
    setter.join();
    EXPECT_EQ(platform::wait_event(event, 20), EventWait::timed_out);
    platform::close_event(event);
}

} // namespace
