/*
 * Takes away the accelerator keys GTK holds for menu items whose own labels name no key. It walks
 * the bar's menus and their submenus, and for each such item clears the key shown in the label,
 * then disconnects the closures behind it. The GTK calls are looked up by name at run time, and
 * unless all are found the menus stay as they are.
 */
#include <platform/ui/stock_keys.h>

#include "gtk_calls.h"

#include <wx/menu.h>

namespace platform::ui {
namespace {

using detail::gtk_call;

struct Gtk {
    // GList of GClosure*.
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    List* (*accel_closures)(void*) = gtk_call<List* (*)(void*)>("gtk_widget_list_accel_closures");
    void* (*group_of)(void*) = gtk_call<void* (*)(void*)>("gtk_accel_group_from_accel_closure");
    int (*disconnect)(void*, void*) = gtk_call<int (*)(void*, void*)>("gtk_accel_group_disconnect");
    void (*free_list)(List*) = gtk_call<void (*)(List*)>("g_list_free");
    void* (*bin_child)(void*) = gtk_call<void* (*)(void*)>("gtk_bin_get_child");
    unsigned long (*accel_label_type)() = gtk_call<unsigned long (*)()>("gtk_accel_label_get_type");
    int (*is_a)(void*, unsigned long) = gtk_call<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    void (*set_label_closure)(void*, void*) = gtk_call<void (*)(void*, void*)>("gtk_accel_label_set_accel_closure");

    bool usable() const {
        return accel_closures && group_of && disconnect && free_list && bin_child && accel_label_type && is_a &&
               set_label_closure;
    }
};

void drop_in(wxMenu& menu, const Gtk& g) {
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu()) drop_in(*sub, g);
        // A tab in the label sets off a key the program gave itself, as in "Open\tCtrl+O": that
        // one stays. An item with no GTK widget yet has nothing to disconnect.
        if (item->IsSeparator() || item->GetItemLabel().Find('\t') != wxNOT_FOUND || !item->GetMenuItem()) continue;
        // The label first: it would show a key it can no longer find as "-/-".
        void* label = g.bin_child(item->GetMenuItem());
        if (label && g.is_a(label, g.accel_label_type())) g.set_label_closure(label, nullptr);
        Gtk::List* closures = g.accel_closures(item->GetMenuItem());
        // The list is a copy made for the caller, so disconnecting does not disturb the walk; its
        // nodes are freed afterwards, the closures are not ours.
        for (Gtk::List* at = closures; at; at = at->next)
            if (void* group = g.group_of(at->data)) g.disconnect(group, at->data);
        g.free_list(closures);
    }
}

} // namespace

void drop_stock_keys(wxMenuBar& bar) {
    static const Gtk calls;
    if (!calls.usable()) return;
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        drop_in(*bar.GetMenu(i), calls);
}

} // namespace platform::ui
