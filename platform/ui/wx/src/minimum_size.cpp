#include <platform/ui/minimum_size.h>

#include "gtk_calls.h"

#include <wx/mdi.h>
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

// GdkGeometry as GDK lays it out; only the least size is given.
struct Geometry {
    int min_width, min_height, max_width, max_height, base_width, base_height, width_inc, height_inc;
    double min_aspect, max_aspect;
    int win_gravity;
};
constexpr int kHintMinSize = 1 << 1; // GDK_HINT_MIN_SIZE

struct Gtk {
    unsigned long (*connect)(void*, const char*, Callback, void*, void (*)(void*, void*), int) =
        gtk_call<unsigned long (*)(void*, const char*, Callback, void*, void (*)(void*, void*), int)>(
            "g_signal_connect_data");
    void (*preferred_size)(void*, Requisition*, Requisition*) =
        gtk_call<void (*)(void*, Requisition*, Requisition*)>("gtk_widget_get_preferred_size");
    void (*set_hints)(void*, void*, const Geometry*,
                      int) = gtk_call<void (*)(void*, void*, const Geometry*, int)>("gtk_window_set_geometry_hints");
    void (*resize)(void*, int, int) = gtk_call<void (*)(void*, int, int)>("gdk_window_resize");
    // What GTK itself does while it waits for the size it asked for: no layout, no drawing.
    void (*freeze)(void*) = gtk_call<void (*)(void*)>("gdk_window_freeze_toplevel_updates_libgtk_only");
    void (*thaw)(void*) = gtk_call<void (*)(void*)>("gdk_window_thaw_toplevel_updates_libgtk_only");
    unsigned (*timeout_add)(unsigned, int (*)(void*),
                            void*) = gtk_call<unsigned (*)(unsigned, int (*)(void*), void*)>("g_timeout_add");
    int (*source_remove)(unsigned) = gtk_call<int (*)(unsigned)>("g_source_remove");

    bool usable() const {
        return connect && preferred_size && set_hints && resize && freeze && thaw && timeout_add && source_remove;
    }
};

const Gtk& gtk() {
    static const Gtk calls;
    return calls;
}

// A window kept at its least size: what it published, and while its layout waits for the least
// size it asked for, its frozen GDK window.
struct Held {
    explicit Held(wxTopLevelWindow& w) : window(&w) {}
    wxTopLevelWindow* window;
    wxSize published;
    void* gdk_window = nullptr; // frozen while this is set
    unsigned timeout = 0;
    wxSize asked_at; // the size below the least that the request answers
    wxSize refused;  // a size the request went unanswered at: taken, not asked about again
};

// A window manager that answers nothing to the request: after a while the window takes the size
// it has rather than stay frozen.
constexpr unsigned kAnswerWaitMs = 500;

void release(Held& held) {
    const Gtk& g = gtk();
    if (held.timeout) g.source_remove(held.timeout);
    held.timeout = 0;
    if (held.gdk_window) g.thaw(held.gdk_window);
    held.gdk_window = nullptr;
}

int on_no_answer(void* data) {
    auto& held = *static_cast<Held*>(data);
    held.timeout = 0; // this source ends with the call
    held.refused = held.asked_at;
    release(held);
    return 0;
}

void free_held(void* data, void* /*closure*/) {
    auto* held = static_cast<Held*>(data);
    // The window is being finalized: its GDK window (and the frozen clock) go with it.
    if (held->timeout) gtk().source_remove(held->timeout);
    delete held;
}

// Room in an MDI frame for the row of tabs and a page under it that holds a view with both its
// scroll bars. (The tabs' own least is of no help: GTK counts the pages in it at the sizes wx gave
// them.)
constexpr int kLeastDocumentArea = 140;

// The least size the window takes. GTK lays out the menu, tool and status bars and knows what
// they need; the windows the program lays out itself in the rest of the frame it counts as
// nothing, so an MDI frame's document area is added here.
wxSize least_size(void* widget, wxTopLevelWindow& window) {
    Requisition bars{};
    gtk().preferred_size(widget, &bars, nullptr);
    const bool documents = dynamic_cast<wxMDIParentFrame*>(&window) != nullptr;
    return wxSize(bars.width, bars.height + (documents ? kLeastDocumentArea : 0));
}

// Publishes the least size in the window's size hints, for a window manager to keep; GTK raises it
// to what the bars need, should they grow first.
void publish_least_size(Held& held) {
    void* widget = held.window->GetHandle();
    const wxSize least = least_size(widget, *held.window);
    if (least == held.published) return;
    held.published = least;
    Geometry hints{};
    hints.min_width = least.x;
    hints.min_height = least.y;
    gtk().set_hints(widget, nullptr, &hints, kHintMinSize);
}

// Runs before GTK's own handler, which lays the window out at the size the event brings once
// the frame clock next ticks.
int on_configure(void* widget, ConfigureEvent* event, void* data) {
    auto& held = *static_cast<Held*>(data);
    const Gtk& g = gtk();
    const wxSize least = least_size(widget, *held.window);
    const bool enough = event->width >= least.x && event->height >= least.y;
    if (held.gdk_window) {
        // Our request's answer, or a size still being settled on the way to it.
        if (enough) release(held);
        return 0;
    }
    if (enough || !event->window || wxSize(event->width, event->height) == held.refused) return 0;
    // Nothing is laid out at this size: GTK's handler still learns of it and lays the window out
    // once the least size has arrived.
    g.freeze(event->window);
    held.gdk_window = event->window;
    held.asked_at = wxSize(event->width, event->height);
    held.timeout = g.timeout_add(kAnswerWaitMs, on_no_answer, &held);
    g.resize(event->window, std::max(event->width, least.x), std::max(event->height, least.y));
    return 0;
}

} // namespace

void keep_minimum_size(wxTopLevelWindow& window) {
    const Gtk& g = gtk();
    if (!g.usable() || !window.GetHandle()) return;
    auto* held = new Held(window);
    g.connect(window.GetHandle(), "configure-event", reinterpret_cast<Callback>(on_configure), held, free_held, 0);
    // Bars and tabs come and change while the frame lives: the published size follows them.
    window.Bind(wxEVT_SIZE, [held](wxSizeEvent& event) {
        publish_least_size(*held);
        event.Skip();
    });
}

} // namespace platform::ui
