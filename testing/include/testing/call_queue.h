#pragma once
// A window's UI thread stand-in for tests of code that posts to window handles: posted calls
// queue up and run when the test pumps them.
#include <platform/handles.h>

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace testing_support {

class CallQueue {
public:
    platform::UiPoster poster() {
        return [this](std::function<void()> call) {
            std::lock_guard<std::mutex> lock(mutex_);
            calls_.push_back(std::move(call));
        };
    }
    // Whether a call waits to run: a sender that posts and then blocks has posted.
    bool has_pending() {
        std::lock_guard<std::mutex> lock(mutex_);
        return !calls_.empty();
    }
    // Waits (without running anything) until some thread has posted a call.
    void wait_for_post() {
        while (!has_pending())
            std::this_thread::yield();
    }
    // Runs what is queued, including what the calls queue meanwhile.
    void pump() {
        for (;;) {
            std::function<void()> call;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (calls_.empty()) return;
                call = std::move(calls_.front());
                calls_.pop_front();
            }
            call();
        }
    }

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
};

} // namespace testing_support
