/*
 * Keeps a drawing in an off-screen bitmap and copies it to the window on each paint. Callers draw
 * through picture(), which also queues the repaint. A change of client size replaces the bitmap,
 * canvas and picture with blank ones and then calls the resize handler, which can draw again.
 * Mouse events pass through the picture's to_user before they reach the handlers.
 */
#include "picture_box.h"

#include "form.h"

#include <platform/ui/command_ids.h>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

namespace swellmark::forms {

namespace {

int buttons_of(const wxMouseEvent& event) {
    // The bits add up: left and middle held together give 1 | 4 = 5.
    return (event.LeftIsDown() ? 1 : 0) | (event.RightIsDown() ? 2 : 0) | (event.MiddleIsDown() ? 4 : 0);
}

} // namespace

PictureBox::PictureBox(Form& form, int id, const Twips& place, Border border)
    : wxWindow(form.client(), platform::ui::wx_id(id), wxDefaultPosition, wxDefaultSize,
               border == Border::None ? wxBORDER_NONE : wxBORDER_SUNKEN) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    form.lay_out(this, place);
    make_buffer();
    // The window grows its boxes to their texts before anything is drawn (Form::fit_to_text).
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        wxSize client = GetClientSize();
        if (client.x == pixels_.cx && client.y == pixels_.cy) return;
        make_buffer();
        if (on_resize_) on_resize_();
    });
    Bind(wxEVT_PAINT, &PictureBox::paint, this);
    Bind(wxEVT_MOTION, &PictureBox::mouse, this);
    Bind(wxEVT_LEFT_DOWN, &PictureBox::mouse, this);
    Bind(wxEVT_RIGHT_DOWN, &PictureBox::mouse, this);
    Bind(wxEVT_MIDDLE_DOWN, &PictureBox::mouse, this);
}

void PictureBox::make_buffer() {
    wxSize client = GetClientSize();
    // Released from the top down, since the picture is built on the canvas and the canvas on the
    // DC; the bitmap must leave the DC before it is created anew.
    picture_.reset();
    canvas_.reset();
    memory_.SelectObject(wxNullBitmap);
    // A bitmap needs at least one pixel each way, so a 0 by 40 client area gets a 1 by 40 buffer.
    pixels_ = {std::max(client.x, 1), std::max(client.y, 1)};
    buffer_.Create(pixels_.cx, pixels_.cy, 24);
    memory_.SelectObject(buffer_);
    canvas_ = std::make_unique<platform::ui::WxCanvas>(memory_);
    picture_ = std::make_unique<Picture>(*canvas_, pixels_);
    picture_->set_back_color(platform::ui::from_wx_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    picture_->set_fore_color(platform::ui::from_wx_colour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT)));
    picture_->clear();
}

PictureBox::~PictureBox() {
    picture_.reset();
    canvas_.reset();
    memory_.SelectObject(wxNullBitmap);
}

Picture& PictureBox::picture() {
    // Only queues a paint, so what the caller draws right afterwards is still shown. The returned
    // reference dies with the next make_buffer, so don't keep it across a resize.
    Refresh(false);
    return *picture_;
}

void PictureBox::set_pointer(Pointer pointer) {
    pointer_ = pointer;
    switch (pointer) {
    case Pointer::Arrow:
        SetCursor(wxCursor(wxCURSOR_ARROW));
        break;
    case Pointer::SizeNS:
        SetCursor(wxCursor(wxCURSOR_SIZENS));
        break;
    case Pointer::Hourglass:
        SetCursor(wxCursor(wxCURSOR_WAIT));
        break;
    }
}

void PictureBox::paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    dc.Blit(0, 0, pixels_.cx, pixels_.cy, &memory_, 0, 0);
}

void PictureBox::mouse(wxMouseEvent& event) {
    event.Skip();
    UserPoint at = picture_->to_user({event.GetX(), event.GetY()});
    if (event.GetEventType() == wxEVT_MOTION) {
        if (on_move_) on_move_(at, buttons_of(event));
        return;
    }
    // Only three press events are bound here, so what is neither left nor right is the middle
    // button, 4.
    int button = event.GetEventType() == wxEVT_LEFT_DOWN ? 1 : event.GetEventType() == wxEVT_RIGHT_DOWN ? 2 : 4;
    if (on_down_) on_down_(at, button);
}

} // namespace swellmark::forms
