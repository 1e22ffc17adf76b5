#pragma once
// CSplashDialog: the picture shown while the program starts: a borderless window on top of the
// others, at least its display time and then until start-up has ended (splash_rules.h). A click
// on it, Enter or Escape closes it.
#include "rules/splash_rules.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <string>

namespace morvid {

class CSplashDialog : public wxFrame, private SplashWindowPort {
public:
    static constexpr int WIDTH = 400;
    static constexpr int HEIGHT = 240;
    static constexpr int DISPLAY_MS = 3000;
    static constexpr const char* TITLE = "Morvid Splash";

    // `close` is the application's CloseSplash.
    CSplashDialog(const std::string& product, int display_ms, std::function<void()> close);

    // Start-up has reached its end: the next tick after the display time closes the window.
    void StartupFinished() { rules_.StartupFinished(); }
    // Stops timer 1 and destroys the window.
    void CloseWindow();
    // The display time: the edition's (the test build's CORVANE_TEST_SPLASH_MS may change it).
    static int display_ms(int standard = DISPLAY_MS);

private:
    void StartTimer(int ms) override;
    void Close() override { close_(); }
    void OnPaint(wxPaintEvent&);

    SplashRules rules_;
    std::function<void()> close_;
    wxBitmap picture_;
    wxWindow* picture_window_ = nullptr;
    wxTimer timer_;
};

} // namespace morvid
