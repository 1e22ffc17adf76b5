#pragma once
// The splash window's timing: timer 1 first runs for the display time; a tick before start-up
// has ended restarts it for 500 ms, a tick after closes the window. So the splash stays at least
// the display time and then until start-up has ended, looked at every 500 ms. A click on the
// picture, Enter and Escape close it at once.
namespace morvid {

class SplashWindowPort {
public:
    virtual ~SplashWindowPort() = default;
    virtual void StartTimer(int ms) = 0;
    // Stops the timer and closes the window.
    virtual void Close() = 0;
};

class SplashRules {
public:
    static constexpr int CHECK_MS = 500;

    SplashRules(SplashWindowPort& window, int display_ms) : window_(window), display_ms_(display_ms) {}

    void OnInitDialog() { window_.StartTimer(display_ms_); }
    void OnTimer();
    // Start-up has reached its end.
    void StartupFinished() { finished_ = true; }
    // The picture clicked, Enter or Escape.
    void OnDismiss() { window_.Close(); }

    int display_ms() const { return display_ms_; }

private:
    SplashWindowPort& window_;
    int display_ms_;
    bool finished_ = false;
};

} // namespace morvid
