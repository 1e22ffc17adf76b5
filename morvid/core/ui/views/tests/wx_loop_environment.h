#pragma once
// Window tests of the views and controls in the test's own process: wx started once when a
// display exists, on an X server of the program's own (the tests move the pointer and read the
// screen, which other window tests running beside them on the shared display would disturb),
// with an event loop of its own that runs while the tests pump events, as in a program.
#include <testing/window_session.h>

#include <gtest/gtest.h>
#include <wx/evtloop.h>

#include <cstdlib>
#include <memory>

namespace morvid::test {

class WxLoopEnvironment : public ::testing::Environment {
public:
    explicit WxLoopEnvironment(const char* program) : program_(program) {}

    void SetUp() override {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) return;
        server_ = std::make_unique<testing_support::WindowSession>();
        testing_support::start_wx_in_process(program_);
        if (!testing_support::wx_in_process_running()) return;
        loop_ = std::make_unique<wxEventLoop>();
        active_ = std::make_unique<wxEventLoopActivator>(loop_.get());
    }
    void TearDown() override {
        active_.reset();
        loop_.reset();
        testing_support::end_wx_in_process();
        server_.reset();
    }

private:
    const char* program_;
    std::unique_ptr<testing_support::WindowSession> server_;
    std::unique_ptr<wxEventLoop> loop_;
    std::unique_ptr<wxEventLoopActivator> active_;
};

} // namespace morvid::test
