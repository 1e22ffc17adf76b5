#pragma once
// Creates a dialog's controls under their dialog ids and registers them with the control
// interface; labels without an id are plain texts.
#include "common/instrument/wx_dialog_controls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace common::selection {

class ControlBuilder {
public:
    ControlBuilder(wxWindow* parent, instrument::WxDialogControls& controls) : parent_(parent), controls_(controls) {}

    wxStaticText* Label(int id, const char* text);
    // maxLength 0: no limit.
    wxTextCtrl* Edit(int id, unsigned long maxLength = 0, long style = 0);
    // A drop-down list with an edit field, unsorted.
    wxComboBox* Combo(int id);
    // A drop-down list without an edit field.
    wxChoice* Choice(int id);
    wxListBox* List(int id);
    wxRadioButton* Radio(int id, const char* text, bool firstOfGroup);
    wxCheckBox* Check(int id, const char* text);
    wxButton* Button(int id, const char* text);

private:
    template <typename Control> Control* add(int id, Control* control) {
        if (id) controls_.add(id, control);
        return control;
    }

    wxWindow* parent_;
    instrument::WxDialogControls& controls_;
};

} // namespace common::selection
