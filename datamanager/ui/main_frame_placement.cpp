// Where the main frame opens and closes ("Geometry") and the view font ("Font").
#include "main_frame.h"
#include "main_frame_parts.h"
#include "rules/rules_common.h"

#include <platform/ui/grid/table_window.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/display.h>
#include <wx/fontdlg.h>
#include <wx/toolbar.h>

#include <limits>

namespace cordtmgr {

using platform::ui::from_wx;
using platform::ui::to_wx;
using namespace commands;
using namespace frame_parts;

namespace {

// The LOGFONT values of the profile.
struct FontValues {
    int point_size = 90;
    int weight = 0;
    int italic = 0;
    int charset = 1;
    std::string face;
};

// The font of a point size (tenths), as the point-font conversion makes it on a 96 dpi screen:
// every window of the program (grids, text windows, frame) shows it through the one mapping of
// platform/ui.
platform::ui::Font view_font(int point_size, int weight, bool italic, const std::string& face) {
    const int height = (point_size * platform::ui::kLogicalDpi + 360) / 720;
    return {face.empty() ? DefaultFace : face, -height, weight > 0 ? weight : 400, italic};
}

} // namespace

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

// The view font: the profile's, or the default written back on the first start.
void CMainFrame::load_view_font() {
    auto p = profile();
    FontValues v;
    v.point_size = p.get_int(FontSection, "PointSize", 90);
    v.weight = p.get_int(FontSection, "Weight", 0);
    v.italic = p.get_int(FontSection, "Italic", 0);
    v.charset = p.get_int(FontSection, "CharSet", 1);
    v.face = p.get_string(FontSection, "FaceName", "");
    if (v.point_size <= 0 || v.point_size > 720) v.point_size = 90;
    grid_font_ = view_font(v.point_size, v.weight, v.italic != 0, v.face);
    wxFont font = platform::ui::to_wx_font(grid_font_);
    if (font.IsOk() && v.face.empty()) {
        p.write_int(FontSection, "PointSize", v.point_size);
        p.write_int(FontSection, "Weight", v.weight);
        p.write_int(FontSection, "Italic", v.italic);
        p.write_int(FontSection, "CharSet", v.charset);
        p.write_string(FontSection, "FaceName", DefaultFace);
    }
    platform::ui::TableWindow::SetFont(&grid_font_);
    apply_font(font);
}

void CMainFrame::apply_font(const wxFont& font) {
    if (!font.IsOk()) return;
    font_ = font;
    for (TextEditor* t : text_windows())
        t->set_font(font);
    SetFont(font);
    if (GetToolBar()) GetToolBar()->SetFont(font);
    Refresh();
    Layout();
}

void CMainFrame::choose_font() {
    wxFontData data;
    data.SetInitialFont(font_);
    wxFontDialog dialog(this, data);
    if (dialog.ShowModal() != wxID_OK) return;
    wxFont font = dialog.GetFontData().GetChosenFont();
    if (!font.IsOk()) return;
    auto p = profile();
    int point_size = static_cast<int>(font.GetFractionalPointSize() * 10 + 0.5);
    int weight = font.GetNumericWeight();
    std::string face = from_wx(font.GetFaceName());
    grid_font_ = view_font(point_size, weight, font.GetStyle() == wxFONTSTYLE_ITALIC, face);
    platform::ui::TableWindow::SetFont(&grid_font_);
    apply_font(platform::ui::to_wx_font(grid_font_));
    p.write_int(FontSection, "PointSize", point_size);
    p.write_int(FontSection, "Weight", weight);
    p.write_int(FontSection, "Italic", font.GetStyle() == wxFONTSTYLE_ITALIC ? 1 : 0);
    p.write_int(FontSection, "CharSet", p.get_int(FontSection, "CharSet", 1));
    p.write_string(FontSection, "FaceName", face);
}

} // namespace cordtmgr
