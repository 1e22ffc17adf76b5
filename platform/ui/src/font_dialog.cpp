/*
 * Converts between the stored font description and the toolkit's font, and lets the user edit it
 * in a dialog. The description is written only after OK with a valid font.
 */
#include <platform/text_encoding.h>
#include <platform/ui/font_dialog.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/fontdlg.h>

#include <cmath>

namespace platform::ui {

wxFont shown_font(const FontDescription& description) {
    wxFont font = to_wx_font(view_font_of(description));
    font.SetUnderlined(description.underline);
    font.SetStrikethrough(description.strike_out);
    return font;
}

bool choose_font(wxWindow* parent, FontDescription& description) {
    wxFontData data;
    data.SetInitialFont(shown_font(description));
    data.EnableEffects(true);
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk()) return false;
    // The description counts tenths of a point, so 10.5 points become 105.
    description.point_size = static_cast<int>(std::lround(chosen.GetFractionalPointSize() * 10));
    description.weight = chosen.GetNumericWeight();
    // A slanted style counts as italic too.
    description.italic = chosen.GetStyle() != wxFONTSTYLE_NORMAL;
    description.underline = chosen.GetUnderlined();
    description.strike_out = chosen.GetStrikethrough();
    std::string face = from_wx(chosen.GetFaceName());
    // An empty face name keeps the old face; a long one is cut to the byte limit.
    if (!face.empty()) description.face = platform::text::cut_cp932(face, kMaxFaceBytes);
    return true;
}

} // namespace platform::ui
