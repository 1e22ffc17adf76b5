// Icons drawn at run time: the suite ships no icon resources.
#include <platform/ui/app.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace platform::ui {

wxIcon make_icon(const wxColour& colour, const wxString& letter, int size) {
    wxBitmap bitmap(size, size);
    {
        // The block ends the DC before the icon is copied, since a bitmap should not be read while
        // still selected into a DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetBrush(wxBrush(colour));
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRoundedRectangle(1, 1, size - 2, size - 2, size / 6);
        dc.SetTextForeground(*wxWHITE);
        wxFont font(wxFontInfo(size / 2).Bold());
        dc.SetFont(font);
        wxSize extent = dc.GetTextExtent(letter);
        // Centres the letter: in a 32-pixel icon, text of 12 by 18 pixels starts at (10, 7).
        dc.DrawText(letter, (size - extent.x) / 2, (size - extent.y) / 2);
    }
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    return icon;
}

} // namespace platform::ui
