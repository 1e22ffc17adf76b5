#include <platform/ui/tab_close_button.h>

#include "gtk_calls.h"

#include <wx/docview.h>
#include <wx/mdi.h>
#include <wx/weakref.h>

#include <algorithm>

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
    int (*page_num)(void*, void*) = gtk_call<int (*)(void*, void*)>("gtk_notebook_page_num");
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
    void* (*widget_toplevel)(void*) = gtk_call<void* (*)(void*)>("gtk_widget_get_toplevel");
    void (*check_resize)(void*) = gtk_call<void (*)(void*)>("gtk_container_check_resize");

    bool usable() const {
        return notebook_type && label_type && is_a && widget_parent && page_num && tab_label && set_tab_label &&
               label_text && label_new && box_new && box_pack_start && button_new_with_label && button_set_relief &&
               set_focus_on_click && set_tooltip && show_all && set_data && get_data && connect && is_visible &&
               allocation && widget_window && window_origin;
    }
};

const Gtk& gtk() {
    static const Gtk calls;
    return calls;
}

constexpr const char* kButtonKey = "corvane-tab-close-button";

// The frame a pressed button or a changed label speaks of, and what closes it.
struct FrameRef {
    wxWeakRef<wxMDIChildFrame> frame;
    CloseWindow close;
};

void free_frame_ref(void* data, void* /*closure*/) {
    delete static_cast<FrameRef*>(data);
}

// Run once the toolkit's handler is over (a window must not go inside it), and only while the
// frame is still there.
void later(wxMDIChildFrame* frame, std::function<void(wxMDIChildFrame&)> action) {
    if (!frame || frame->IsBeingDeleted()) return;
    frame->CallAfter([ref = wxWeakRef<wxMDIChildFrame>(frame), action = std::move(action)] {
        if (wxMDIChildFrame* still = ref.get(); still && !still->IsBeingDeleted()) action(*still);
    });
}

// The notebook that shows the frame as one of its pages; nothing when it is none (not yet, or no
// longer: a page being removed still has the notebook as its parent for a moment).
void* notebook_of(wxMDIChildFrame* frame) {
    const Gtk& g = gtk();
    if (!frame || !g.usable() || !frame->GetHandle()) return nullptr;
    void* parent = g.widget_parent(frame->GetHandle());
    if (!parent || !g.is_a(parent, g.notebook_type())) return nullptr;
    return g.page_num(parent, frame->GetHandle()) >= 0 ? parent : nullptr;
}

// Gives the tabs of the notebook that shows `page` their places now: GTK would place a new tab
// or label with the window's next frame, and a window uncovered before then (a box closing, the
// window first shown) would draw the tab with no room (Gtk-WARNING).
void place_tabs(void* page) {
    const Gtk& g = gtk();
    if (!page || !g.widget_toplevel || !g.check_resize) return;
    if (void* top = g.widget_toplevel(page)) g.check_resize(top);
}

void add_button(wxMDIChildFrame& frame, const CloseWindow& close) {
    void* notebook = notebook_of(&frame);
    if (!notebook) return;
    const Gtk& g = gtk();
    void* page = frame.GetHandle();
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
    auto pressed = [](void* /*button*/, void* data) {
        auto* ref = static_cast<FrameRef*>(data);
        later(ref->frame.get(), ref->close);
    };
    g.connect(button, "clicked", reinterpret_cast<Callback>(+pressed), new FrameRef{&frame, close}, free_frame_ref, 0);
    g.box_pack_start(box, button, 0, 0, 0);
    g.set_data(box, kButtonKey, button);
    g.show_all(box);
    // The old label goes with this; the box and the button go with the page.
    g.set_tab_label(notebook, page, box);
    place_tabs(page);
}

// Whether the view shows in the frame: the frame's own view, or one whose window lies in it.
bool shows_in(wxView* view, wxWindow& frame) {
    for (wxWindow* w = view->GetFrame(); w; w = w->GetParent())
        if (w == &frame) return true;
    return false;
}

} // namespace

void make_tab_closable(wxMDIChildFrame* frame, CloseWindow close) {
    if (!frame) return;
    if (!close) close = close_document_window;
    frame->Bind(wxEVT_CHAR_HOOK, [frame, close](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F4 && event.GetModifiers() == wxMOD_CONTROL)
            later(frame, close);
        else
            event.Skip();
    });
    add_button(*frame, close);
    // A page's tab shows only once the page does: placed then, before anything draws it.
    frame->Bind(wxEVT_SHOW, [frame](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) place_tabs(static_cast<void*>(frame->GetHandle()));
    });
    // wx replaces the tab's label at each new title: the button comes back on the new one.
    const Gtk& g = gtk();
    if (!g.usable() || !frame->GetHandle()) return;
    auto relabelled = [](void* page, void* /*property*/, void* data) {
        auto* ref = static_cast<FrameRef*>(data);
        // The new label is placed at once, before anything draws the tab with no room.
        place_tabs(page);
        later(ref->frame.get(), [close = ref->close](wxMDIChildFrame& f) { add_button(f, close); });
    };
    g.connect(frame->GetHandle(), "child-notify::tab-label", reinterpret_cast<Callback>(+relabelled),
              new FrameRef{frame, close}, free_frame_ref, 0);
}

void close_document_window(wxMDIChildFrame& frame) {
    auto* documentFrame = dynamic_cast<wxDocChildFrameAnyBase*>(&frame);
    wxDocument* document = documentFrame ? documentFrame->GetDocument() : nullptr;
    wxDocManager* manager = document ? document->GetDocumentManager() : nullptr;
    const wxViewVector views = document ? document->GetViewsVector() : wxViewVector();
    // A frame of several views (a chart with its tree and table) closes as one: its own close
    // would take only the view it was made for. Any other takes the frame's own way, which
    // closes the document with its last view.
    const bool showsAll =
        manager && views.size() > 1 &&
        std::all_of(views.begin(), views.end(), [&frame](wxView* view) { return shows_in(view, frame); });
    if (showsAll)
        manager->CloseDocument(document);
    else
        frame.Close();
}

void place_tabs(wxWindow* window) {
    if (window && window->GetHandle()) place_tabs(static_cast<void*>(window->GetHandle()));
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
