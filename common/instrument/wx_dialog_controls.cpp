#include "common/instrument/wx_dialog_controls.h"

#include <platform/ui/wx_text.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdint>

namespace common::instrument {

using platform::ui::from_wx;
using platform::ui::to_wx;

wxWindowID WxDialogControls::WindowId(int id) {
    if (id <= 0 || id >= 32767 || (id >= wxID_LOWEST && id <= wxID_HIGHEST)) return wxWindow::NewControlId();
    return id;
}

wxWindow* WxDialogControls::window(int id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second;
}

int WxDialogControls::id_of(const wxObject* window) const {
    for (const auto& [id, w] : windows_)
        if (w == window) return id;
    return 0;
}

std::string WxDialogControls::text(int id) const {
    wxWindow* w = window(id);
    if (!w) return {};
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return from_wx(edit->GetValue());
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) return from_wx(combo->GetValue());
    if (auto* choice = dynamic_cast<wxChoice*>(w)) return from_wx(choice->GetStringSelection());
    if (auto* list = dynamic_cast<wxListBox*>(w)) return from_wx(list->GetStringSelection());
    return from_wx(w->GetLabel());
}

void WxDialogControls::set_text(int id, const std::string& text) {
    wxWindow* w = window(id);
    if (!w) return;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) {
        edit->SetValue(to_wx(text));
    } else if (auto* combo = dynamic_cast<wxComboBox*>(w)) {
        combo->SetValue(to_wx(text));
    } else {
        const wxString label = to_wx(text);
        if (w->GetLabel() == label) return;
        // A label is as wide as its text.
        w->SetLabel(label);
        changed(w);
    }
}

bool WxDialogControls::checked(int id) const {
    wxWindow* w = window(id);
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) return radio->GetValue();
    if (auto* check = dynamic_cast<wxCheckBox*>(w)) return check->GetValue();
    return false;
}

void WxDialogControls::set_checked(int id, bool checked) {
    wxWindow* w = window(id);
    // A radio is unchecked by checking another of its group.
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) {
        if (checked) radio->SetValue(true);
    } else if (auto* check = dynamic_cast<wxCheckBox*>(w)) {
        check->SetValue(checked);
    }
}

bool WxDialogControls::enabled(int id) const {
    wxWindow* w = window(id);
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
    wxWindow* w = window(id);
    if (w && w->Show(shown)) changed(w);
}

void WxDialogControls::focus(int id) {
    if (wxWindow* w = window(id)) w->SetFocus();
}

void WxDialogControls::clear_items(int id) {
    wxWindow* w = window(id);
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) {
        wxString kept = combo->GetValue();
        combo->Clear();
        combo->ChangeValue(kept);
    } else if (auto* items = dynamic_cast<wxItemContainer*>(w)) {
        items->Clear();
        // A drop-down list without an edit field is as wide as its widest item.
        if (dynamic_cast<wxChoice*>(w)) changed(w);
    }
}

int WxDialogControls::append_item(int id, const std::string& text, long data) {
    wxWindow* w = window(id);
    auto* items = dynamic_cast<wxItemContainer*>(w);
    if (!items) return -1;
    const int position = items->Append(to_wx(text), reinterpret_cast<void*>(static_cast<std::intptr_t>(data)));
    if (dynamic_cast<wxChoice*>(w)) changed(w);
    return position;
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
        if (!valid) combo->ChangeValue(wxString());
    } else if (auto* list = dynamic_cast<wxListBox*>(w)) {
        if (valid)
            list->SetSelection(position);
        else
            list->DeselectAll();
    } else {
        items->SetSelection(valid ? position : wxNOT_FOUND);
    }
}

void WxDialogControls::changed(wxWindow* control) {
    control->InvalidateBestSize();
    if (wxWindow* container = control->GetParent()) stale_.insert(container);
    if (reacting_ || scheduled_ || !host_) return;
    // Changes made outside a reaction come in runs (a dialog filling its controls): one layout
    // when the program is next idle. The host owns these controls, so the call dies with it.
    scheduled_ = true;
    host_->CallAfter([this] { layout(); });
}

void WxDialogControls::layout() {
    scheduled_ = false;
    if (stale_.empty()) return;
    std::set<wxWindow*> containers;
    containers.swap(stale_);
    wxWindow* top = wxGetTopLevelParent(*containers.begin());
    if (top) {
        // Grow, never shrink: a dialog that jumps smaller as controls hide is hard to use.
        const wxSize need = top->GetBestSize();
        const wxSize have = top->GetSize();
        if (need.x > have.x || need.y > have.y) top->SetSize(wxSize(std::max(need.x, have.x), std::max(need.y, have.y)));
        top->Layout();
    }
    for (wxWindow* container : containers)
        if (container != top) container->Layout();
}

void WxDialogControls::bind(wxWindow* parent, Reactions reactions) {
    host_ = parent;
    auto route = [this](const std::function<void(int)>& reaction) {
        return [this, reaction](wxCommandEvent& event) {
            int id = id_of(event.GetEventObject());
            if (id && reaction) {
                ++reacting_;
                reaction(id);
                --reacting_;
                if (!reacting_) layout();
            }
            event.Skip();
        };
    };
    parent->Bind(wxEVT_TEXT, route(reactions.text));
    for (auto type : {wxEVT_COMBOBOX, wxEVT_CHOICE, wxEVT_LISTBOX})
        parent->Bind(type, route(reactions.selection));
    for (auto type : {wxEVT_BUTTON, wxEVT_RADIOBUTTON, wxEVT_CHECKBOX})
        parent->Bind(type, route(reactions.click));
    parent->Bind(wxEVT_LISTBOX_DCLICK, route(reactions.double_click));
}

void WxDialogControls::begin_wait() {
    wxBeginBusyCursor();
}

void WxDialogControls::end_wait() {
    wxEndBusyCursor();
}

} // namespace common::instrument
