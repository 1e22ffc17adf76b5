#include <platform/ui/tab_close_button.h>

#include "gtk_calls.h"

#include <wx/mdi.h>
#include <wx/weakref.h>


namespace platform::ui {
namespace {

// wx brings GTK into the process; the few calls needed are looked up in it at run time, so the
// suite builds without GTK's headers. Without them tabs keep their plain label.
using detail::GType;
using detail::gtk_call;
using Callback = void (*)();

struct Allocation {
    int x, y, width, height;
};

struct Gtk {
    GType (*notebook_type)() = gtk_call<GType (*)()>("gtk_notebook_get_type");
    GType (*label_type)() = gtk_call<GType (*)()>("gtk_label_get_type");
    int (*is_a)(void*, GType) = gtk_call<int (*)(void*, GType)>("g_type_check_instance_is_a");
    void* (*widget_parent)(void*) = gtk_call<void* (*)(void*)>("gtk_widget_get_parent");
    void* (*tab_label)(void*, void*) = gtk_call<void* (*)(void*, void*)>("gtk_notebook_get_tab_label");
    void (*set_tab_label)(void*, void*, void*) = gtk_call<void (*)(void*, void*, void*)>("gtk_notebook_set_tab_label");
    const char* (*label_text)(void*) = gtk_call<const char* (*)(void*)>("gtk_label_get_text");
    void* (*label_new)(const char*) = gtk_call<void* (*)(const char*)>("gtk_label_new");
    void* (*box_new)(int, int) = gtk_call<void* (*)(int, int)>("gtk_box_new");
    void (*box_pack_start)(void*, void*, int, int, unsigned) =
        gtk_call<void (*)(void*, void*, int, int, unsigned)>("gtk_box_pack_start");
    void* (*button_new_with_label)(const char*) = gtk_call<void* (*)(const char*)>("gtk_button_new_with_label");
    void (*button_set_relief)(void*, int) = gtk_call<void (*)(void*, int)>("gtk_button_set_relief");
    void (*set_focus_on_click)(void*, int) = gtk_call<void (*)(void*, int)>("gtk_widget_set_focus_on_click");
    void (*set_tooltip)(void*, const char*) = gtk_call<void (*)(void*, const char*)>("gtk_widget_set_tooltip_text");
    void (*show_all)(void*) = gtk_call<void (*)(void*)>("gtk_widget_show_all");
    void (*set_data)(void*, const char*, void*) = gtk_call<void (*)(void*, const char*, void*)>("g_object_set_data");
    void* (*get_data)(void*, const char*) = gtk_call<void* (*)(void*, const char*)>("g_object_get_data");
    unsigned long (*connect)(void*, const char*, Callback, void*, void (*)(void*, void*), int) =
        gtk_call<unsigned long (*)(void*, const char*, Callback, void*, void (*)(void*, void*), int)>(
            "g_signal_connect_data");
    int (*is_visible)(void*) = gtk_call<int (*)(void*)>("gtk_widget_is_visible");
    void (*allocation)(void*, Allocation*) = gtk_call<void (*)(void*, Allocation*)>("gtk_widget_get_allocation");
    void* (*widget_window)(void*) = gtk_call<void* (*)(void*)>("gtk_widget_get_window");
    int (*window_origin)(void*, int*, int*) = gtk_call<int (*)(void*, int*, int*)>("gdk_window_get_origin");

    bool usable() const {
        return notebook_type && label_type && is_a && widget_parent && tab_label && set_tab_label && label_text &&
               label_new && box_new && box_pack_start && button_new_with_label && button_set_relief &&
               set_focus_on_click && set_tooltip && show_all && set_data && get_data && connect && is_visible &&
               allocation && widget_window && window_origin;
    }
};

const Gtk& gtk() {
    static const Gtk calls;
    return calls;
}

constexpr const char* kButtonKey = "corvane-tab-close-button";

// What a pressed button does: the frame (while it lives) runs the action from its event queue.
struct Press {
    wxWeakRef<wxMDIChildFrame> frame;
    std::function<void()> action;
};

void on_clicked(void* /*button*/, void* data) {
    auto* press = static_cast<Press*>(data);
    if (wxMDIChildFrame* frame = press->frame.get()) frame->CallAfter(press->action);
}

void free_press(void* data, void* /*closure*/) {
    delete static_cast<Press*>(data);
}

// The notebook that shows the frame as a page; nothing when it is not one.
void* notebook_of(wxMDIChildFrame* frame) {
    const Gtk& g = gtk();
    if (!frame || !g.usable() || !frame->GetHandle()) return nullptr;
    void* parent = g.widget_parent(frame->GetHandle());
    return parent && g.is_a(parent, g.notebook_type()) ? parent : nullptr;
}

} // namespace

void add_tab_close_button(wxMDIChildFrame* frame, std::function<void()> on_press) {
    void* notebook = notebook_of(frame);
    if (!notebook) return;
    const Gtk& g = gtk();
    void* page = frame->GetHandle();
    void* label = g.tab_label(notebook, page);
    // Ours already (it holds the button), or not a plain label wx put there.
    if (!label || g.get_data(label, kButtonKey) || !g.is_a(label, g.label_type())) return;

    void* box = g.box_new(0 /* horizontal */, 4);
    g.box_pack_start(box, g.label_new(g.label_text(label)), 1, 1, 0);
    void* button = g.button_new_with_label(reinterpret_cast<const char*>(u8"×"));
    g.button_set_relief(button, 2 /* none */);
    // A press leaves the keyboard where it was.
    g.set_focus_on_click(button, 0);
    g.set_tooltip(button, reinterpret_cast<const char*>(u8"閉じる"));
    g.connect(button, "clicked", reinterpret_cast<Callback>(on_clicked), new Press{frame, std::move(on_press)},
              free_press, 0);
    g.box_pack_start(box, button, 0, 0, 0);
    g.set_data(box, kButtonKey, button);
    g.show_all(box);
    // The old label goes with this; the box, the button and its action go with the page.
    g.set_tab_label(notebook, page, box);
}

std::optional<wxRect> tab_close_button_rect(wxMDIChildFrame* frame) {
    void* notebook = notebook_of(frame);
    if (!notebook) return std::nullopt;
    const Gtk& g = gtk();
    void* label = g.tab_label(notebook, frame->GetHandle());
    void* button = label ? g.get_data(label, kButtonKey) : nullptr;
    if (!button || !g.is_visible(button)) return std::nullopt;
    void* window = g.widget_window(button);
    if (!window) return std::nullopt;
    // A button has no window of its own: its allocation counts from the window it draws in.
    Allocation a{};
    g.allocation(button, &a);
    int x = 0, y = 0;
    g.window_origin(window, &x, &y);
    return wxRect(x + a.x, y + a.y, a.width, a.height);
}

} // namespace platform::ui
