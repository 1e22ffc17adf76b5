/*
 * Creates a dialog's wx controls as children of one parent and passes each through add, which
 * registers it under its dialog id unless that is 0. The window id comes from
 * WxDialogControls::WindowId and may differ, so look a control up by its dialog id.
 */
#include "common/selection/control_builder.h"

#include <platform/ui/wx_text.h>

namespace common::selection {

using instrument::WxDialogControls;
using platform::ui::to_wx;

// Id 0 gets wxID_ANY and stays unregistered, so any number of such labels can share a dialog.
wxStaticText* ControlBuilder::Label(int id, const char* text) {
    return add(id, new wxStaticText(parent_, id ? WxDialogControls::WindowId(id) : wxID_ANY, to_wx(text)));
}

wxTextCtrl* ControlBuilder::Edit(int id, unsigned long maxLength, long style) {
    auto* edit =
        new wxTextCtrl(parent_, WxDialogControls::WindowId(id), wxString(), wxDefaultPosition, wxDefaultSize, style);
    if (maxLength) edit->SetMaxLength(maxLength);
    return add(id, edit);
}

wxComboBox* ControlBuilder::Combo(int id) {
    return add(id, new wxComboBox(parent_, WxDialogControls::WindowId(id), wxString(), wxDefaultPosition,
                                  wxSize(200, -1), 0, nullptr, wxCB_DROPDOWN));
}

wxChoice* ControlBuilder::Choice(int id) {
    return add(id, new wxChoice(parent_, WxDialogControls::WindowId(id)));
}

wxListBox* ControlBuilder::List(int id) {
    return add(id, new wxListBox(parent_, WxDialogControls::WindowId(id), wxDefaultPosition, wxSize(240, 160), 0,
                                 nullptr, wxLB_SINGLE));
}

// wxRB_GROUP starts a new group, and the buttons created after it without the flag join it, so
// creation order decides the grouping.
wxRadioButton* ControlBuilder::Radio(int id, const char* text, bool firstOfGroup) {
    return add(id, new wxRadioButton(parent_, WxDialogControls::WindowId(id), to_wx(text), wxDefaultPosition,
                                     wxDefaultSize, firstOfGroup ? wxRB_GROUP : 0));
}

wxCheckBox* ControlBuilder::Check(int id, const char* text) {
    return add(id, new wxCheckBox(parent_, WxDialogControls::WindowId(id), to_wx(text)));
}

wxButton* ControlBuilder::Button(int id, const char* text) {
    return add(id, new wxButton(parent_, WxDialogControls::WindowId(id), to_wx(text)));
}

} // namespace common::selection
