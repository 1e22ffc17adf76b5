#pragma once
// A picture box: the charts' drawing surface. The picture model (engine/picture.h) draws into a
// back buffer of the box's size; a paint only shows the buffer, so nothing is drawn again when
// the window is uncovered. Mouse positions come in the user units of the last scale set.
#include "controls.h"
#include "twips.h"

#include <engine/picture.h>

#include <platform/ui/wx_canvas.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include <functional>
#include <memory>

namespace swellmark::forms {

enum class Pointer { Arrow, SizeNS, Hourglass };

class PictureBox : public wxWindow {
public:
    PictureBox(Form& form, int id, const Twips& place, Border border = Border::Fixed);
    ~PictureBox() override;

    // Draws into the back buffer; what is drawn shows at the next paint.
    Picture& picture();
    // The drawing area in pixels (inside the border).
    platform::ui::Size pixels() const { return pixels_; }
    void set_pointer(Pointer pointer);
    Pointer pointer() const { return pointer_; }

    // Mouse moves over the box, and presses of its buttons (1 left, 2 right, 4 middle), in user
    // units of the last scale.
    void on_mouse_move(std::function<void(UserPoint at, int buttons)> handler) { on_move_ = std::move(handler); }
    void on_mouse_down(std::function<void(UserPoint at, int button)> handler) { on_down_ = std::move(handler); }
    // The box took a new size (its window grew to its texts): the picture is blank, of the new size.
    void on_resize(std::function<void()> handler) { on_resize_ = std::move(handler); }

private:
    // A blank buffer (and picture) of the box's size.
    void make_buffer();
    void paint(wxPaintEvent& event);
    void mouse(wxMouseEvent& event);

    platform::ui::Size pixels_;
    wxBitmap buffer_;
    wxMemoryDC memory_;
    std::unique_ptr<platform::ui::WxCanvas> canvas_;
    std::unique_ptr<Picture> picture_;
    Pointer pointer_ = Pointer::Arrow;
    std::function<void(UserPoint, int)> on_move_;
    std::function<void(UserPoint, int)> on_down_;
    std::function<void()> on_resize_;
};

} // namespace swellmark::forms
