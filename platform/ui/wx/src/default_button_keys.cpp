// Enter on a focused combo or choice box presses the dialog's default button, as on the
// original platform: through the App's event filter for combo boxes, through a GTK key snooper
// for closed choice boxes (GTK gives Enter to the box's own button, which wx never sees).
#include "default_button_keys.h"
#include "gtk_calls.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/toplevel.h>

namespace platform::ui::detail {

void press(wxButton& button) {
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.ProcessWindowEvent(click);
}

namespace {

// The enabled, shown default button of the dialog around `focus`.
wxButton* default_button(wxWindow* focus) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(focus));
    auto* button = top ? dynamic_cast<wxButton*>(top->GetDefaultItem()) : nullptr;
    return button && button->IsEnabled() && button->IsShownOnScreen() ? button : nullptr;
}

// GTK gives Enter on a closed choice box to the box's own button, which opens the list: wx
// never sees the key. A key snooper sees it first. GTK comes with wx; its calls are looked up
// in the process.

// The choice box of `window` (or of its children) that holds the GTK widget `focus`.
wxChoice* choice_holding(wxWindow& window, void* focus) {
    static const auto is_ancestor = gtk_call<int (*)(void*, void*)>("gtk_widget_is_ancestor");
    if (auto* choice = dynamic_cast<wxChoice*>(&window); choice && !dynamic_cast<wxComboBox*>(&window))
        if (void* box = choice->GetHandle(); box && (box == focus || is_ancestor(focus, box))) return choice;
    for (wxWindow* child : window.GetChildren())
        if (wxChoice* choice = choice_holding(*child, focus)) return choice;
    return nullptr;
}

int enter_on_choice(void* grab_widget, void* key_event, void*) {
    static const auto window_type = gtk_call<unsigned long (*)()>("gtk_window_get_type");
    static const auto is_a = gtk_call<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static const auto focus_of = gtk_call<void* (*)(void*)>("gtk_window_get_focus");
    static const auto event_type = gtk_call<int (*)(const void*)>("gdk_event_get_event_type");
    static const auto keyval_of = gtk_call<int (*)(const void*, unsigned*)>("gdk_event_get_keyval");
    static const auto state_of = gtk_call<int (*)(const void*, unsigned*)>("gdk_event_get_state");
    constexpr int kKeyPress = 8;
    constexpr unsigned kReturn = 0xff0d, kPadEnter = 0xff8d, kShiftControlAlt = 1 | 4 | 8;
    // An open list holds the grab (a menu, not a window): Enter chooses in it.
    if (!grab_widget || !is_a(grab_widget, window_type()) || event_type(key_event) != kKeyPress) return 0;
    unsigned keyval = 0, state = 0;
    if (!keyval_of(key_event, &keyval) || (keyval != kReturn && keyval != kPadEnter)) return 0;
    if (state_of(key_event, &state) && (state & kShiftControlAlt)) return 0;
    // wx does not follow the focus into a choice box's own button: GTK's focus tells.
    void* focus = focus_of(grab_widget);
    if (!focus) return 0;
    for (wxWindow* top : wxTopLevelWindows) {
        if (top->GetHandle() != grab_widget) continue;
        wxChoice* choice = choice_holding(*top, focus);
        wxButton* button = choice ? default_button(choice) : nullptr;
        if (!button) return 0;
        press(*button);
        return 1;
    }
    return 0;
}

} // namespace

// The default button of the dialog around a focused combo box, when Enter was pressed on the box.
wxButton* default_button_for_enter(const wxKeyEvent& key) {
    if ((key.GetKeyCode() != WXK_RETURN && key.GetKeyCode() != WXK_NUMPAD_ENTER) || key.HasAnyModifiers())
        return nullptr;
    wxWindow* focus = wxWindow::FindFocus();
    auto* combo = dynamic_cast<wxComboBox*>(focus);
    // A box that asked for Enter itself keeps it.
    if (combo && combo->HasFlag(wxTE_PROCESS_ENTER)) return nullptr;
    if (!combo && !dynamic_cast<wxChoice*>(focus)) return nullptr;
    return default_button(focus);
}

void install_enter_on_choice() {
    using Snooper = int (*)(void*, void*, void*);
    const auto install = gtk_call<unsigned (*)(Snooper, void*)>("gtk_key_snooper_install");
    if (install && gtk_call<void*>("gtk_window_get_type") && gtk_call<void*>("gtk_window_get_focus") &&
        gtk_call<void*>("gtk_widget_is_ancestor") && gtk_call<void*>("g_type_check_instance_is_a") &&
        gtk_call<void*>("gdk_event_get_event_type") && gtk_call<void*>("gdk_event_get_keyval") &&
        gtk_call<void*>("gdk_event_get_state"))
        install(enter_on_choice, nullptr);
}

} // namespace platform::ui::detail
