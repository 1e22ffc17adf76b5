#include "shell/splash_wnd.h"

#include <platform/ui/tab_close_button.h>
#include <platform/ui/wx_text.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <cstdlib>

namespace chart {

namespace {

int show_ms() {
#ifdef CORVANE_TEST_HOOKS
    // Test build only: a window test's first key must surely meet the splash.
    if (const char* ms = std::getenv("CORVANE_TEST_SPLASH_MS"); ms && std::atoi(ms) > 0) return std::atoi(ms);
#endif
    return CSplashWnd::kShowMs;
}

wxBitmap make_picture() {
    wxBitmap picture(CSplashWnd::kWidth, CSplashWnd::kHeight);
    wxMemoryDC dc(picture);
    dc.GradientFillLinear(wxRect(0, 0, CSplashWnd::kWidth, CSplashWnd::kHeight), wxColour(16, 40, 96),
                          wxColour(64, 128, 200), wxSOUTH);
    dc.SetPen(wxPen(wxColour(255, 200, 64), 2));
    const wxPoint line[] = {{20, 190}, {70, 150}, {110, 170}, {160, 100}, {210, 130}, {260, 60}, {300, 80}};
    dc.DrawLines(7, line);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFontInfo(24).Bold());
    dc.DrawText("Lumetra", 20, 20);
    dc.SelectObject(wxNullBitmap);
    return picture;
}

} // namespace

CSplashWnd::CSplashWnd(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, kTitle, wxPoint(0, 0), wxSize(kWidth, kHeight),
              wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT | wxBORDER_NONE),
      picture_(make_picture()), timer_(this) {
    // The borderless window's size is the picture's. (A client size set before the first show
    // maps the window at 1 x 1 pixel on GTK.)
    CentreOnScreen();
    // The picture is a window that takes the keyboard, so keys given to the splash reach the
    // application's filter too.
    picture_window_ = new wxWindow(this, wxID_ANY, wxPoint(0, 0), wxSize(kWidth, kHeight), wxWANTS_CHARS);
    picture_window_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    picture_window_->Bind(wxEVT_PAINT, &CSplashWnd::on_paint, this);
    Bind(wxEVT_TIMER, [](wxTimerEvent&) { Dismiss(); });
    timer_.StartOnce(show_ms());
}

void CSplashWnd::ShowOver(wxWindow* parent) {
    if (!enabled_ || splash_) return;
    splash_ = new CSplashWnd(parent);
    // The main window's mapping puts it on top on a screen without a window manager.
    if (parent)
        parent->Bind(wxEVT_SHOW, [](wxShowEvent& event) {
            event.Skip();
            if (event.IsShown() && splash_) splash_->Raise();
        });
    splash_->Show();
    splash_->picture_window_->SetFocus();
    splash_->Update();
}

void CSplashWnd::KeepAbove() {
    if (!splash_) return;
    splash_->Raise();
    splash_->Update();
    // The toolkit maps the main window as it gets to it: raised again once that is done.
    wxTheApp->CallAfter([] {
        if (splash_) splash_->Raise();
    });
}

void CSplashWnd::on_paint(wxPaintEvent&) {
    wxPaintDC dc(picture_window_);
    dc.DrawBitmap(picture_, 0, 0);
}

bool CSplashWnd::FilterMessage(const wxEvent& event) {
    if (!splash_) return false;
    const wxEventType type = event.GetEventType();
    // A key comes first as the top-level window's char hook, before any accelerator.
    if (type != wxEVT_CHAR_HOOK && type != wxEVT_KEY_DOWN && type != wxEVT_LEFT_DOWN && type != wxEVT_RIGHT_DOWN &&
        type != wxEVT_MIDDLE_DOWN)
        return false;
    Dismiss();
    return true;
}

void CSplashWnd::Dismiss() {
    if (!splash_) return;
    CSplashWnd* splash = splash_;
    splash_ = nullptr;
    splash->timer_.Stop();
    wxWindow* parent = splash->GetParent();
    // What the splash covered is drawn as soon as it goes: the tabs opened meanwhile are placed first.
    platform::ui::place_tabs(parent);
    splash->Destroy();
    if (parent) parent->Update();
}

} // namespace chart
