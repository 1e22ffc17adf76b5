#pragma once
// CDateEdit: an edit for dates that takes digits, "/" and the backspace; any other character
// typed is swallowed. Keys that move, select or use the clipboard work as in any edit.
#include <wx/textctrl.h>

namespace tallybook {

class CDateEdit : public wxTextCtrl {
public:
    CDateEdit(wxWindow* parent, wxWindowID id);

private:
    void OnChar(wxKeyEvent& event);
};

} // namespace tallybook
