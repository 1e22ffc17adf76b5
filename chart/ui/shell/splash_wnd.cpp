#include "shell/splash_wnd.h"

#include <platform/ui/wx_text.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace chart {

namespace {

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
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(kWidth, kHeight);
    CentreOnScreen();
    Bind(wxEVT_PAINT, &CSplashWnd::on_paint, this);
    Bind(wxEVT_TIMER, [](wxTimerEvent&) { Dismiss(); });
    timer_.StartOnce(kShowMs);
}

void CSplashWnd::ShowOver(wxWindow* parent) {
    if (!enabled_ || splash_) return;
    splash_ = new CSplashWnd(parent);
    splash_->Show();
    splash_->Update();
}

void CSplashWnd::on_paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.DrawBitmap(picture_, 0, 0);
}

bool CSplashWnd::FilterMessage(const wxEvent& event) {
    if (!splash_) return false;
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_LEFT_DOWN && type != wxEVT_RIGHT_DOWN && type != wxEVT_MIDDLE_DOWN)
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
    splash->Destroy();
    if (parent) parent->Update();
}

} // namespace chart
