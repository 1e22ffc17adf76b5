#include "splash_dialog.h"

#include <platform/ui/wx_text.h>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <cstdlib>

namespace morvid {

namespace {

constexpr int TIMER_ID = 1;

wxBitmap MakePicture(const std::string& product) {
    wxBitmap picture(CSplashDialog::WIDTH, CSplashDialog::HEIGHT);
    wxMemoryDC dc(picture);
    dc.GradientFillLinear(wxRect(0, 0, CSplashDialog::WIDTH, CSplashDialog::HEIGHT), wxColour(96, 24, 24),
                          wxColour(200, 96, 48), wxSOUTH);
    // A step line rising in thirds, the method's picture.
    dc.SetPen(wxPen(wxColour(255, 232, 128), 3));
    const wxPoint steps[] = {{30, 200}, {90, 200}, {90, 170}, {150, 170}, {150, 140}, {210, 140},
                             {210, 110}, {270, 110}, {270, 80}, {370, 80}};
    dc.DrawLines(static_cast<int>(std::size(steps)), steps);
    dc.SetTextForeground(*wxWHITE);
    dc.SetFont(wxFontInfo(20).Bold());
    dc.DrawText(platform::ui::to_wx(product), 24, 24);
    dc.SelectObject(wxNullBitmap);
    return picture;
}

} // namespace

int CSplashDialog::display_ms(int standard) {
#ifdef CORVANE_TEST_HOOKS
    // Test build only: a window test's first click must surely meet the splash.
    if (const char* ms = std::getenv("CORVANE_TEST_SPLASH_MS"); ms && std::atoi(ms) > 0) return std::atoi(ms);
#endif
    return standard;
}

CSplashDialog::CSplashDialog(const std::string& product, int display_ms, std::function<void()> close)
    : wxFrame(nullptr, wxID_ANY, TITLE, wxDefaultPosition, wxSize(WIDTH, HEIGHT),
              wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxBORDER_NONE),
      rules_(*this, display_ms), close_(std::move(close)), picture_(MakePicture(product)), timer_(this, TIMER_ID) {
    // The borderless window's size is the picture's. (A client size set before the first show
    // maps the window at 1 x 1 pixel on GTK.)
    CentreOnScreen();
    // The picture is a window that takes the keyboard, so Enter and Escape reach the splash.
    picture_window_ = new wxWindow(this, wxID_ANY, wxPoint(0, 0), wxSize(WIDTH, HEIGHT), wxWANTS_CHARS);
    picture_window_->SetBackgroundStyle(wxBG_STYLE_PAINT);
    picture_window_->Bind(wxEVT_PAINT, &CSplashDialog::OnPaint, this);
    picture_window_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { rules_.OnDismiss(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE)
            rules_.OnDismiss();
        else
            event.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { rules_.OnTimer(); }, TIMER_ID);
    rules_.OnInitDialog();
    Show();
    picture_window_->SetFocus();
    Update();
}

void CSplashDialog::StartTimer(int ms) {
    timer_.StartOnce(ms);
}

void CSplashDialog::CloseWindow() {
    timer_.Stop();
    Destroy();
}

void CSplashDialog::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(picture_window_);
    dc.DrawBitmap(picture_, 0, 0);
}

} // namespace morvid
