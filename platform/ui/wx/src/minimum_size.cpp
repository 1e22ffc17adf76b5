#include <platform/ui/minimum_size.h>

#include "gtk_calls.h"

#include <wx/toplevel.h>

#include <algorithm>

namespace platform::ui {
namespace {

using detail::gtk_call;
using Callback = void (*)();

// GdkEventConfigure and GtkRequisition as GTK lays them out.
struct ConfigureEvent {
    int type;
    void* window;
    signed char send_event;
    int x, y;
    int width, height;
};

struct Requisition {
    int width, height;
};

struct Gtk {
    unsigned long (*connect)(void*, const char*, Callback, void*, void (*)(void*, void*), int) =
        gtk_call<unsigned long (*)(void*, const char*, Callback, void*, void (*)(void*, void*), int)>(
            "g_signal_connect_data");
    void (*preferred_size)(void*, Requisition*, Requisition*) =
        gtk_call<void (*)(void*, Requisition*, Requisition*)>("gtk_widget_get_preferred_size");
    void* (*widget_window)(void*) = gtk_call<void* (*)(void*)>("gtk_widget_get_window");
    void (*resize)(void*, int, int) = gtk_call<void (*)(void*, int, int)>("gdk_window_resize");

    bool usable() const { return connect && preferred_size && widget_window && resize; }
};

const Gtk& gtk() {
    static const Gtk calls;
    return calls;
}

// Before GTK takes the new size (its own handler runs last): a size below the least the window
// needs becomes that least, for GTK's layout and for the window on the screen.
int on_configure(void* widget, ConfigureEvent* event, void* /*data*/) {
    const Gtk& g = gtk();
    Requisition least{};
    g.preferred_size(widget, &least, nullptr);
    if (event->width >= least.width && event->height >= least.height) return 0;
    event->width = std::max(event->width, least.width);
    event->height = std::max(event->height, least.height);
    if (void* window = g.widget_window(widget)) g.resize(window, event->width, event->height);
    return 0;
}

} // namespace

void keep_minimum_size(wxTopLevelWindow& window) {
    const Gtk& g = gtk();
    if (!g.usable() || !window.GetHandle()) return;
    g.connect(window.GetHandle(), "configure-event", reinterpret_cast<Callback>(on_configure), nullptr, nullptr, 0);
}

} // namespace platform::ui
