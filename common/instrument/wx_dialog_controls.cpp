/*
 * Carries the id-based calls of DialogControls over to wxWidgets windows, which are found through
 * the windows_ map and not by their wx ids. A call looks up its window and picks the wx class by
 * dynamic_cast; for an id without a window, reads give an empty text, false, 0 or -1 and writes do
 * nothing. Events run the other way: bind puts handlers on the parent that turn the source window
 * back into its id and call the matching reaction.
 */
#include "common/instrument/wx_dialog_controls.h"

#include <platform/ui/wx_text.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdint>

namespace common::instrument {

using platform::ui::from_wx;
using platform::ui::to_wx;

// A dialog id serves as the wx id when it is positive, below 32767 and outside the range wxWidgets
// keeps for its stock ids; otherwise a new one is made. So 1041 is kept and 5100 is replaced, and
// such a window can be found only by the id it has in windows_.
wxWindowID WxDialogControls::WindowId(int id) {
    if (id <= 0 || id >= 32767 || (id >= wxID_LOWEST && id <= wxID_HIGHEST)) return wxWindow::NewControlId();
    return id;
}

wxWindow* WxDialogControls::window(int id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second;
}

// Returns 0 for a window that is not in the map, the value that stands for no control, so bind can
// ignore its events.
int WxDialogControls::id_of(const wxObject* window) const {
    for (const auto& [id, w] : windows_)
        if (w == window) return id;
    return 0;
}

std::string WxDialogControls::text(int id) const {
    wxWindow* w = window(id);
    if (!w) return {};
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return from_wx(edit->GetValue());
    // The combo box is tested before wxChoice, from which it derives on some platforms, so that
    // typed text is read and not just a selected item.
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) return from_wx(combo->GetValue());
    if (auto* choice = dynamic_cast<wxChoice*>(w)) return from_wx(choice->GetStringSelection());
    if (auto* list = dynamic_cast<wxListBox*>(w)) return from_wx(list->GetStringSelection());
    return from_wx(w->GetLabel());
}

void WxDialogControls::set_text(int id, const std::string& text) {
    wxWindow* w = window(id);
    if (!w) return;
    // SetValue, unlike ChangeValue, sends wxEVT_TEXT, and so the text reaction runs as it does for
    // typing.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
        edit->SetValue(to_wx(text));
    else if (auto* combo = dynamic_cast<wxComboBox*>(w))
        combo->SetValue(to_wx(text));
    else
        w->SetLabel(to_wx(text));
}

bool WxDialogControls::checked(int id) const {
    wxWindow* w = window(id);
    // A dynamic_cast of a null pointer gives null, so an unknown id falls through to false.
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) return radio->GetValue();
    if (auto* check = dynamic_cast<wxCheckBox*>(w)) return check->GetValue();
    return false;
}

void WxDialogControls::set_checked(int id, bool checked) {
    wxWindow* w = window(id);
    // A radio is unchecked by checking another of its group.
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
        // A request to uncheck a radio changes nothing here; a caller moves a check by setting the
        // new radio.
        if (checked) radio->SetValue(true);
    } else if (auto* check = dynamic_cast<wxCheckBox*>(w)) {
        check->SetValue(checked);
    }
}

bool WxDialogControls::enabled(int id) const {
    wxWindow* w = window(id);
    // This reads the window's own flag. IsEnabled would also be false while a parent is disabled.
    return w && w->IsThisEnabled();
}

void WxDialogControls::enable(int id, bool enabled) {
    if (wxWindow* w = window(id)) w->Enable(enabled);
}

bool WxDialogControls::shown(int id) const {
    wxWindow* w = window(id);
    return w && w->IsShown();
}

void WxDialogControls::show(int id, bool shown) {
    if (wxWindow* w = window(id)) w->Show(shown);
}

void WxDialogControls::focus(int id) {
    if (wxWindow* w = window(id)) w->SetFocus();
}

void WxDialogControls::clear_items(int id) {
    wxWindow* w = window(id);
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) {
        // Clear also empties the edit field, so its text is saved and put back, with ChangeValue
        // so that the restoring raises no text reaction.
        wxString kept = combo->GetValue();
        combo->Clear();
        combo->ChangeValue(kept);
    } else if (auto* items = dynamic_cast<wxItemContainer*>(w)) {
        items->Clear();
    }
}

int WxDialogControls::append_item(int id, const std::string& text, long data) {
    auto* items = dynamic_cast<wxItemContainer*>(window(id));
    if (!items) return -1;
    // The number travels inside the untyped client data pointer, which the control stores but does
    // not own or delete; item_data converts it back the same way.
    return items->Append(to_wx(text), reinterpret_cast<void*>(static_cast<std::intptr_t>(data)));
}

int WxDialogControls::item_count(int id) const {
    auto* items = dynamic_cast<wxItemContainer*>(window(id));
    return items ? static_cast<int>(items->GetCount()) : 0;
}

std::string WxDialogControls::item_text(int id, int position) const {
    auto* items = dynamic_cast<wxItemContainer*>(window(id));
    if (!items || position < 0 || position >= static_cast<int>(items->GetCount())) return {};
    return from_wx(items->GetString(static_cast<unsigned>(position)));
}

long WxDialogControls::item_data(int id, int position) const {
    auto* items = dynamic_cast<wxItemContainer*>(window(id));
    // The 0 for a bad position is also a valid stored value, such as table index 0, so callers
    // have to check the position first.
    if (!items || position < 0 || position >= static_cast<int>(items->GetCount())) return 0;
    return static_cast<long>(reinterpret_cast<std::intptr_t>(items->GetClientData(static_cast<unsigned>(position))));
}

int WxDialogControls::selection(int id) const {
    auto* items = dynamic_cast<wxItemContainer*>(window(id));
    return items ? items->GetSelection() : -1;
}

void WxDialogControls::select(int id, int position) {
    wxWindow* w = window(id);
    auto* items = dynamic_cast<wxItemContainer*>(w);
    if (!items) return;
    bool valid = position >= 0 && position < static_cast<int>(items->GetCount());
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) {
        combo->SetSelection(valid ? position : wxNOT_FOUND);
        // Removing the selection need not remove typed text, so the field is emptied too, again
        // without an event.
        if (!valid) combo->ChangeValue(wxString());
    } else if (auto* list = dynamic_cast<wxListBox*>(w)) {
        // A list box may allow several selections, and DeselectAll drops them all.
        if (valid)
            list->SetSelection(position);
        else
            list->DeselectAll();
    } else {
        items->SetSelection(valid ? position : wxNOT_FOUND);
    }
}

void WxDialogControls::bind(wxWindow* parent, Reactions reactions) {
    // The reaction is copied into the handler because the parameter of bind ends with the call.
    // The handler also keeps this object's pointer, so the object has to live as long as the
    // parent can send events.
    auto route = [this](const std::function<void(int)>& reaction) {
        return [this, reaction](wxCommandEvent& event) {
            int id = id_of(event.GetEventObject());
            if (id && reaction) reaction(id);
            // Skip lets other handlers see the event after the reaction.
            event.Skip();
        };
    };
    // Command events climb from a control to its parents, so one handler per event type on the
    // parent serves the controls inside it.
    parent->Bind(wxEVT_TEXT, route(reactions.text));
    for (auto type : {wxEVT_COMBOBOX, wxEVT_CHOICE, wxEVT_LISTBOX})
        parent->Bind(type, route(reactions.selection));
    for (auto type : {wxEVT_BUTTON, wxEVT_RADIOBUTTON, wxEVT_CHECKBOX})
        parent->Bind(type, route(reactions.click));
    parent->Bind(wxEVT_LISTBOX_DCLICK, route(reactions.double_click));
}

// wxWidgets counts nested busy cursors, so each begin_wait needs its own end_wait before the
// normal cursor returns.
void WxDialogControls::begin_wait() {
    wxBeginBusyCursor();
}

void WxDialogControls::end_wait() {
    wxEndBusyCursor();
}

} // namespace common::instrument
