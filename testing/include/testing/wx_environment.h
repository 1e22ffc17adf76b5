#pragma once
// In-process window tests: wx started once for the test program when a display is there,
// every wx assertion failing the test. Register it with
//   [[maybe_unused]] ::testing::Environment* const environment =
//       ::testing::AddGlobalTestEnvironment(new testing_support::WxEnvironment);
// and skip a test while WxEnvironment::running is false.
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdlib>

namespace testing_support {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return;
        static int argc = 1;
        static char name[] = "window_test";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        running = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        fail_on_wx_assertions();
    }
    void TearDown() override {
        if (running) wxEntryCleanup();
    }
    static inline bool running = false;
};

} // namespace testing_support
