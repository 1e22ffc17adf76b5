#pragma once
// CLineComboBox: the line-style picker of one line setting: a drop-down list of the six line
// styles drawn in the setting's colour; a colour button changes the colour, Apply stores both.
#include "line_picker.h"

#include <wx/odcombo.h>

#include <functional>
#include <optional>

namespace morvid {

class CLineComboBox : public wxOwnerDrawnComboBox {
public:
    // The colour dialog: the chosen colour, or nothing when cancelled.
    using ColourChooser = std::function<std::optional<platform::ui::Colorref>(wxWindow*, platform::ui::Colorref)>;

    CLineComboBox(wxWindow* parent, wxWindowID id, PAppProfile& profile);

    // False for an index outside 0 to 5 or a setting another picker edits (the box then stays
    // empty); otherwise the six styles, the setting's own selected.
    bool Attach(int setting);
    // The system colour dialog on the picker's colour; true when a colour was chosen.
    bool PickColour();
    // Shows a style and colour (a preset) without applying them.
    void ShowStyle(int style_index, platform::ui::Colorref colour);
    // The selected style and the picker's colour become the setting.
    bool Apply();

    const LinePicker& picker() const { return picker_; }
    // The height of an item: 8 dialog units of the parent dialog, measured once.
    int item_height() const { return OnMeasureItem(0); }
    void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    void OnDrawBackground(wxDC&, const wxRect&, int, int) const override {}
    wxCoord OnMeasureItem(size_t item) const override;

private:
    LinePicker picker_;
    mutable int item_height_ = 0; // measured once, from the parent dialog
    ColourChooser chooser_;
};

// The system colour dialog.
std::optional<platform::ui::Colorref> ChooseColour(wxWindow* parent, platform::ui::Colorref colour);

} // namespace morvid
