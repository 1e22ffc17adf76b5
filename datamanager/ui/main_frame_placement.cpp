// Where the main frame opens and closes ("Geometry") and the view font ("Font").
#include "main_frame.h"
#include "main_frame_parts.h"
#include "rules/rules_common.h"

#include <platform/ui/bar_font.h>
#include <platform/ui/font_dialog.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/display.h>
#include <wx/toolbar.h>

#include <limits>

namespace cordtmgr {

using platform::ui::from_wx;
using platform::ui::to_wx;
using namespace commands;
using namespace frame_parts;

int clip_position(int position, int size, int screen) {
    // No window reaches the screen from further left than the largest size.
    if (position > screen || position < -32767 || (size > 0 && position + size <= 0)) return 0;
    return position;
}

namespace frame_parts {

// The normal placement the profile holds; a size no screen has is taken as none. Without a
// stored placement (the first start) the window opens at two thirds of the screen, centred, so
// that its menus, tool bar and a child window are usable: the toolkit's own default is a
// 400 by 250 window in a corner.
wxRect saved_placement() {
    auto p = profile();
    const wxSize screen = wxGetDisplaySize();
    auto extent = [&p](const char* name) {
        int value = p.get_int(Geometry, name, wxDefaultCoord);
        return value >= 1 && value <= 32767 ? value : wxDefaultCoord;
    };
    int width = extent("Width"), height = extent("Height");
    if (width == wxDefaultCoord) width = screen.x * 2 / 3;
    if (height == wxDefaultCoord) height = screen.y * 2 / 3;
    constexpr int missing = std::numeric_limits<int>::min();
    const int x = p.get_int(Geometry, "X", missing), y = p.get_int(Geometry, "Y", missing);
    return wxRect(x == missing ? (screen.x - width) / 2 : clip_position(x, width, screen.x),
                  y == missing ? (screen.y - height) / 2 : clip_position(y, height, screen.y), width, height);
}

} // namespace frame_parts

void CMainFrame::save_placement() {
    auto p = profile();
    bool maximized = IsMaximized();
    wxRect r = maximized || IsIconized() ? normal_rect_ : GetRect();
    p.write_int(Geometry, "X", r.x);
    p.write_int(Geometry, "Y", r.y);
    p.write_int(Geometry, "Width", r.width);
    p.write_int(Geometry, "Height", r.height);
    p.write_int(Geometry, "Maximized", maximized ? 1 : 0);
    p.write_int(Geometry, "ChildMaximized", child_maximized_ ? 1 : 0);
}

// The view font: the profile's "Font" values, or the default written back on the first start.
void CMainFrame::load_view_font() {
    auto p = profile();
    font_description_ = platform::ui::FontDescription::load(p);
    // A size no font dialog gives is taken as none.
    if (font_description_.point_size <= 0 || font_description_.point_size > 720) font_description_.point_size = 90;
    if (p.get_string(platform::ui::kFontSection, "FaceName", "").empty()) font_description_.save(p);
    apply_font();
}

// Every window of the program shows the font through the one mapping of platform/ui: the
// grids (from their next update), the text windows, the frame and its tool bar.
void CMainFrame::apply_font() {
    grid_font_ = platform::ui::view_font_of(font_description_);
    font_ = platform::ui::to_wx_font(font_description_);
    for (TextEditor* t : text_windows())
        t->set_font(font_description_);
    for (wxDocument* document : documents_->GetDocumentsVector())
        platform::ui::update_all_views(*document, nullptr, 0);
    SetFont(font_);
    platform::ui::set_bar_font(*this, font_);
    Refresh();
}

void CMainFrame::choose_font() {
    if (!platform::ui::choose_font(this, font_description_)) return;
    apply_font();
    font_description_.save(profile());
}

} // namespace cordtmgr
