#include "ui/date_edit.h"

#include "engine/date_edit_keys.h"

namespace tallybook {

CDateEdit::CDateEdit(wxWindow* parent, wxWindowID id) : wxTextCtrl(parent, id) {
    Bind(wxEVT_CHAR, &CDateEdit::OnChar, this);
}

void CDateEdit::OnChar(wxKeyEvent& event) {
    const int character = static_cast<int>(event.GetUnicodeKey());
    // Keys without a character (arrows, Delete), control characters (Tab, Return, Backspace) and
    // shortcuts pass.
    if (character == WXK_NONE || character < ' ' || event.HasModifiers() || IsDateEditCharacter(character)) {
        event.Skip();
        return;
    }
}

} // namespace tallybook
