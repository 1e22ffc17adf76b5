#pragma once
// The picture that covers the first second of the main window's life. Any key or button press
// anywhere in the program dismisses it and is consumed (LumetApp::FilterEvent asks
// FilterMessage first).
#include <wx/frame.h>
#include <wx/timer.h>

namespace chart {

class CSplashWnd : public wxFrame {
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    static constexpr int kShowMs = 1000;
    static constexpr const char* kTitle = "Lumetra Splash";

    static void SetEnabled(bool enabled) { enabled_ = enabled; }
    static void ShowOver(wxWindow* parent);
    // Puts the splash back above its parent, once the parent shows: without a window manager
    // the window mapped last lies on top, and the splash is made before the main window shows.
    static void KeepAbove();
    // True when the event was a key or button press that dismissed the splash.
    static bool FilterMessage(const wxEvent& event);
    static void Dismiss();
    static bool showing() { return splash_ != nullptr; }

private:
    explicit CSplashWnd(wxWindow* parent);
    void on_paint(wxPaintEvent&);

    wxBitmap picture_;
    wxWindow* picture_window_ = nullptr;
    wxTimer timer_;
    static inline bool enabled_ = true;
    static inline CSplashWnd* splash_ = nullptr;
};

} // namespace chart
