/*
 * Lets the user edit one line setting through a list of styles. The box's selection holds the
 * style and the picker holds the colour; they come together in Apply, which is the step that
 * stores them. Attach must succeed first, because it claims the setting and fills the list.
 */
#include "line_combo_box.h"

#include "core/ui/views/line_pens.h"

#include <platform/ui/wx_canvas.h>

#include <wx/colordlg.h>

namespace morvid {

std::optional<platform::ui::Colorref> ChooseColour(wxWindow* parent, platform::ui::Colorref colour) {
    wxColourData data;
    data.SetColour(platform::ui::to_wx_colour(colour));
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return platform::ui::from_wx_colour(dialog.GetColourData().GetColour());
}

CLineComboBox::CLineComboBox(wxWindow* parent, wxWindowID id, PAppProfile& profile)
    : wxOwnerDrawnComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY),
      picker_(profile), chooser_(ChooseColour) {}

bool CLineComboBox::Attach(int setting) {
    // The claim comes before Clear, so a refused setting leaves the present items untouched.
    if (!picker_.Attach(setting)) return false;
    Clear();
    for (int style = 0; style < LINE_STYLE_INDEXES; ++style)
        Append(wxString::Format("%d", style));
    // A stored style beyond the list is shown as style 0; the stored setting itself stays
    // unchanged until Apply.
    const int selected = static_cast<int>(picker_.style_index());
    SetSelection(selected < LINE_STYLE_INDEXES ? selected : 0);
    return true;
}

bool CLineComboBox::PickColour() {
    const std::optional<platform::ui::Colorref> chosen = chooser_(this, picker_.colour());
    if (!chosen) return false;
    picker_.SetColour(*chosen);
    // The items are drawn in the picker's colour, so a new colour needs a repaint.
    Refresh();
    return true;
}

void CLineComboBox::ShowStyle(int style_index, platform::ui::Colorref colour) {
    picker_.SetColour(colour);
    SetSelection(style_index >= 0 && style_index < LINE_STYLE_INDEXES ? style_index : 0);
    Refresh();
}

bool CLineComboBox::Apply() {
    const int selected = GetSelection();
    return selected != wxNOT_FOUND && picker_.Apply(static_cast<std::uint32_t>(selected));
}

void CLineComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    // There is no style to draw while nothing is selected.
    if (item == wxNOT_FOUND) return;
    platform::ui::WxCanvas canvas(dc);
    const platform::ui::Rect r{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    // The item fills its own background here, because OnDrawBackground is overridden to paint
    // nothing.
    DrawLineStyleItem(canvas, r, item, picker_.colour(), selected, true);
}

wxCoord CLineComboBox::OnMeasureItem(size_t) const {
    // Measured at first use and cached; the member is mutable because this method is const.
    // Without a parent it stays 0 and the height falls back to 16 pixels.
    if (item_height_ == 0 && GetParent()) item_height_ = GetParent()->ConvertDialogToPixels(wxSize(0, 8)).y;
    return item_height_ > 0 ? item_height_ : 16;
}

} // namespace morvid
