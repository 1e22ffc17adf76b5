// The splash's timing: at least its display time, then until start-up has ended, looked at every
// 500 ms; a click closes it at once.
#include "rules/splash_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RecordingWindow : morvid::SplashWindowPort {
    std::vector<std::string> calls;
    void StartTimer(int ms) override { calls.push_back("timer " + std::to_string(ms)); }
    void Close() override { calls.push_back("close"); }
};

TEST(SplashTiming, ATickBeforeStartUpEndsLooksAgainIn500Ms) {
    RecordingWindow window;
    morvid::SplashRules splash(window, 3000);
    splash.OnInitDialog();
    splash.OnTimer(); // 3000 ms: start-up still runs
    splash.OnTimer(); // 3500 ms
    splash.StartupFinished();
    splash.OnTimer(); // the first tick after the end
    EXPECT_EQ(window.calls, (std::vector<std::string>{"timer 3000", "timer 500", "timer 500", "close"}));
}

TEST(SplashTiming, AFastStartStillShowsTheWholeDisplayTime) {
    RecordingWindow window;
    morvid::SplashRules splash(window, 3000);
    splash.OnInitDialog();
    splash.StartupFinished();
    EXPECT_EQ(window.calls, std::vector<std::string>{"timer 3000"});
    splash.OnTimer();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"timer 3000", "close"}));
}

TEST(SplashTiming, AClickEnterOrEscapeClosesItAtOnce) {
    RecordingWindow window;
    morvid::SplashRules splash(window, 3000);
    splash.OnInitDialog();
    splash.OnDismiss();
    EXPECT_EQ(window.calls, (std::vector<std::string>{"timer 3000", "close"}));
}

} // namespace
