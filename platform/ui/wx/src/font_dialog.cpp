/*
 * Shows wx's font dialog, with effects enabled and starting from the caller's description, which
 * changes only when the user confirms and the chosen font is valid.
 */
#include <platform/ui/font_dialog.h>
#include <platform/ui/wx_canvas.h>

#include <wx/fontdlg.h>

namespace platform::ui {

bool choose_font(wxWindow* parent, FontDescription& description) {
    wxFontData data;
    data.SetInitialFont(to_wx_font(description));
    data.EnableEffects(true);
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk()) return false;
    take_chosen_font(description, chosen);
    return true;
}

} // namespace platform::ui
