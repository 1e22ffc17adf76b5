// Test build only: which shown texts of a window do not fit their boxes (platform/ui/text_fit.h).
// GTK lays labels out itself: a label's own natural size, in its own font, against the room GTK
// gave it and the rooms of the widgets around it. Texts wx draws itself (status bars, generic
// lists and trees) are measured with the control's font against their cell (on a memory DC: a
// native control has no drawing area of wx's to measure on).
#include "../src/gtk_calls.h"

#include <platform/ui/text_fit.h>
#include <platform/ui/wx_text.h>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>
#include <wx/window.h>

#include <algorithm>
#include <sstream>

namespace platform::ui {
namespace {

using detail::GType;
using detail::gtk_call;

// GTK writes its own rectangle of four ints through a pointer to this, so the order and types of
// the fields must stay as they are.
struct GtkAllocation {
    int x, y, width, height;
};

// Nothing compares the signatures written here with the toolkit's, so a wrong one goes unnoticed
// until the call is made.
struct Gtk {
    GType (*label_type)() = gtk_call<GType (*)()>("gtk_label_get_type");
    GType (*cell_view_type)() = gtk_call<GType (*)()>("gtk_cell_view_get_type");
    GType (*entry_type)() = gtk_call<GType (*)()>("gtk_entry_get_type");
    GType (*container_type)() = gtk_call<GType (*)()>("gtk_container_get_type");
    GType (*scrolled_type)() = gtk_call<GType (*)()>("gtk_scrolled_window_get_type");
    GType (*viewport_type)() = gtk_call<GType (*)()>("gtk_viewport_get_type");
    GType (*menu_type)() = gtk_call<GType (*)()>("gtk_menu_get_type");
    int (*is_a)(void*, GType) = gtk_call<int (*)(void*, GType)>("g_type_check_instance_is_a");
    void (*forall)(void*, void (*)(void*, void*), void*) =
        gtk_call<void (*)(void*, void (*)(void*, void*), void*)>("gtk_container_forall");
    int (*mapped)(void*) = gtk_call<int (*)(void*)>("gtk_widget_get_mapped");
    void* (*parent)(void*) = gtk_call<void* (*)(void*)>("gtk_widget_get_parent");
    void (*allocation)(void*, GtkAllocation*) = gtk_call<void (*)(void*, GtkAllocation*)>("gtk_widget_get_allocation");
    void (*preferred_width)(void*, int*, int*) = gtk_call<void (*)(void*, int*, int*)>("gtk_widget_get_preferred_width");
    void (*preferred_height_for_width)(void*, int, int*, int*) =
        gtk_call<void (*)(void*, int, int*, int*)>("gtk_widget_get_preferred_height_for_width");
    int (*translate)(void*, void*, int, int, int*, int*) =
        gtk_call<int (*)(void*, void*, int, int, int*, int*)>("gtk_widget_translate_coordinates");
    const char* (*label_text)(void*) = gtk_call<const char* (*)(void*)>("gtk_label_get_text");
    int (*label_wraps)(void*) = gtk_call<int (*)(void*)>("gtk_label_get_line_wrap");
    float (*label_xalign)(void*) = gtk_call<float (*)(void*)>("gtk_label_get_xalign");
    float (*label_yalign)(void*) = gtk_call<float (*)(void*)>("gtk_label_get_yalign");
    const char* (*entry_text)(void*) = gtk_call<const char* (*)(void*)>("gtk_entry_get_text");
    void* (*entry_layout)(void*) = gtk_call<void* (*)(void*)>("gtk_entry_get_layout");
    void (*entry_text_area)(void*, GtkAllocation*) =
        gtk_call<void (*)(void*, GtkAllocation*)>("gtk_entry_get_text_area");
    void (*layout_pixel_size)(void*, int*, int*) = gtk_call<void (*)(void*, int*, int*)>("pango_layout_get_pixel_size");

    // All or nothing: the methods below call through the pointers without testing them, so a
    // pointer added to the table has to be added here as well.
    bool usable() const {
        return label_type && cell_view_type && entry_type && container_type && scrolled_type && viewport_type &&
               menu_type && is_a && forall && mapped && parent && allocation && preferred_width &&
               preferred_height_for_width && translate && label_text && label_wraps && label_xalign && label_yalign &&
               entry_text && entry_layout && entry_text_area && layout_pixel_size;
    }
};

const Gtk& gtk() {
    static const Gtk calls;
    return calls;
}

// Works byte by byte on CP932, which is sound because the second byte of a two-byte character is
// 0x40 or higher and so never equals a tab or a line end.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    return text;
}

// Walks one window twice: check_widgets follows the GTK widget tree for labels, choices and edit
// fields, and check_drawn follows the wx window tree for controls whose text is measured here.
// Both add to cut, a line for each text found too large or cut off.
class Checker {
public:
    explicit Checker(wxWindow* top) : top_(top) {}

    void check_widgets() {
        if (gtk().usable() && top_->GetHandle()) visit(top_->GetHandle());
    }

    // Looks at descendants only, not at the window passed in; a child that is not on screen is
    // skipped together with everything inside it.
    void check_drawn(wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (!child->IsShownOnScreen()) continue;
            if (auto* status = dynamic_cast<wxStatusBar*>(child))
                check_status_bar(status);
            else if (auto* tree = dynamic_cast<wxTreeCtrl*>(child))
                check_tree(tree);
            else if (auto* list = dynamic_cast<wxListCtrl*>(child))
                check_list(list);
            else if (auto* box = dynamic_cast<wxListBox*>(child))
                check_list_box(box);
            check_drawn(child);
        }
    }

    std::vector<std::string> cut;

private:
    // Writes, for example: label "Total" needs 52x17, box 40x17.
    void report(const char* kind, const std::string& text, int need_w, int need_h, int box_w, int box_h) {
        std::ostringstream line;
        line << kind << " \"" << one_line(text) << "\" needs " << need_w << 'x' << need_h << ", box " << box_w << 'x'
             << box_h;
        cut.push_back(line.str());
    }

    // GTK calls back through a plain function pointer, so the Checker travels as the user data.
    static void visit_child(void* widget, void* self) { static_cast<Checker*>(self)->visit(widget); }

    void visit(void* widget) {
        const Gtk& g = gtk();
        // Popup menus live in windows of their own, shown only while open.
        if (!g.mapped(widget) || g.is_a(widget, g.menu_type())) return;
        if (g.is_a(widget, g.label_type()))
            check_label(widget);
        else if (g.is_a(widget, g.cell_view_type()))
            check_natural(widget, "choice", choice_text(widget));
        else if (g.is_a(widget, g.entry_type()))
            check_entry(widget);
        // Descends even into a widget just checked. gtk_container_forall also hands over a
        // container's internal children, which gtk_container_foreach leaves out.
        if (g.is_a(widget, g.container_type())) g.forall(widget, visit_child, this);
    }

    // The chosen text of the wx choice box the cell view belongs to.
    std::string choice_text(void* cell_view) {
        // Climbs from the cell view until a widget is the handle of a wxChoice. The text only
        // names the finding, so an empty result does not stop the size check.
        for (void* w = cell_view; w; w = gtk().parent(w))
            if (auto* window = wxFindWindowByHandle(w))
                if (auto* choice = dynamic_cast<wxChoice*>(window)) return from_wx(choice->GetStringSelection());
        return {};
    }

    static wxWindow* wxFindWindowByHandle(void* widget) {
        for (wxWindow* top : wxTopLevelWindows)
            if (wxWindow* found = find_handle(top, widget)) return found;
        return nullptr;
    }
    static wxWindow* find_handle(wxWindow* window, void* widget) {
        if (window->GetHandle() == widget) return window;
        for (wxWindow* child : window->GetChildren())
            if (wxWindow* found = find_handle(child, widget)) return found;
        return nullptr;
    }

    void check_label(void* label) {
        const Gtk& g = gtk();
        const char* text = g.label_text(label);
        if (!text || !*text) return;
        GtkAllocation room;
        g.allocation(label, &room);
        int min_w = 0, need_w = 0, min_h = 0, need_h = 0;
        g.preferred_width(label, &min_w, &need_w);
        // A wrapping label may take more lines in the width it has.
        const int laid_w = g.label_wraps(label) ? room.width : need_w;
        // Caps the width at the room, so a wrapping label is judged by its height: if its natural
        // width is 300 and the room is 120, what counts is how tall it gets at 120.
        if (g.label_wraps(label)) need_w = std::min(need_w, room.width);
        g.preferred_height_for_width(label, laid_w, &min_h, &need_h);
        const std::string shown = from_wx(wxString::FromUTF8(text));
        // Where the text starts inside its room: 200 wide with text of 80 and an alignment of 0.5
        // gives 60. Text larger than the room would give a negative start, so it is held at 0.
        const int x = std::max(0, static_cast<int>((room.width - need_w) * g.label_xalign(label)));
        const int y = std::max(0, static_cast<int>((room.height - need_h) * g.label_yalign(label)));
        // A label that fits its own room can still be cut by a narrower widget around it, hence
        // the last test, made on the text's rectangle and not on the label's empty margins.
        if (need_w > room.width || need_h > room.height || !inside_parents(label, x, y, need_w, need_h))
            report("label", shown, need_w, need_h, room.width, room.height);
    }

    void check_natural(void* widget, const char* kind, const std::string& text) {
        const Gtk& g = gtk();
        GtkAllocation room;
        g.allocation(widget, &room);
        int min_w = 0, need_w = 0, min_h = 0, need_h = 0;
        g.preferred_width(widget, &min_w, &need_w);
        g.preferred_height_for_width(widget, need_w, &min_h, &need_h);
        if (need_w > room.width || need_h > room.height || !inside_parents(widget, 0, 0, room.width, room.height))
            report(kind, text, need_w, need_h, room.width, room.height);
    }

    void check_entry(void* entry) {
        const Gtk& g = gtk();
        const char* text = g.entry_text(entry);
        GtkAllocation area, room;
        g.entry_text_area(entry, &area);
        g.allocation(entry, &room);
        int need_w = 0, need_h = 0;
        if (text && *text) g.layout_pixel_size(g.entry_layout(entry), &need_w, &need_h);
        const std::string shown = text ? from_wx(wxString::FromUTF8(text)) : std::string();
        // The text is compared with the text area, the part inside the field's frame, while the
        // surrounding widgets are compared with the full field.
        if (need_w > area.width || need_h > area.height || !inside_parents(entry, 0, 0, room.width, room.height))
            report("edit", shown, need_w, need_h, area.width, area.height);
    }

    // Whether the rectangle (in the widget's own coordinates) lies within every widget around it,
    // up to the window or a scrolled area.
    bool inside_parents(void* widget, int x, int y, int width, int height) {
        const Gtk& g = gtk();
        for (void* around = g.parent(widget); around; around = g.parent(around)) {
            // What lies beyond a scrolled area's edge can be scrolled into view, so the climb ends
            // here as a success.
            if (g.is_a(around, g.scrolled_type()) || g.is_a(around, g.viewport_type())) return true;
            int ax = 0, ay = 0;
            // Translated afresh from the starting widget at each level. When GTK cannot relate the
            // two widgets, the rectangle counts as inside.
            if (!g.translate(widget, around, x, y, &ax, &ay)) return true;
            GtkAllocation room;
            g.allocation(around, &room);
            // At x 70 a rectangle 40 wide ends at 110 and is cut by a parent 100 wide; one ending
            // exactly at 100 still fits.
            if (ax < 0 || ay < 0 || ax + width > room.width || ay + height > room.height) return false;
        }
        return true;
    }

    void check_status_bar(wxStatusBar* status) {
        wxMemoryDC dc;
        dc.SetFont(status->GetFont());
        for (int i = 0; i < status->GetFieldsCount(); ++i) {
            const wxString text = status->GetStatusText(i);
            if (text.empty()) continue;
            wxRect field;
            if (!status->GetFieldRect(i, field)) continue;
            const wxSize need = dc.GetTextExtent(text);
            // The bar draws its text a border's width in from the field's edge.
            const int room_w = field.width - 2 * status->GetBorderX();
            if (need.x > room_w || need.y > field.height)
                report("status pane", from_wx(text), need.x, need.y, room_w, field.height);
        }
    }

    void check_tree(wxTreeCtrl* tree) {
        const wxSize client = tree->GetClientSize();
        for (wxTreeItemId item = tree->GetFirstVisibleItem(); item.IsOk(); item = tree->GetNextVisible(item)) {
            wxRect text;
            // The last argument asks for the rectangle of the label alone, without the indent and
            // icon before it.
            if (!tree->GetBoundingRect(item, text, true)) continue;
            // Stops at the first row that is not wholly in view, since scrolling and not a narrow
            // box cuts it.
            if (text.GetBottom() >= client.y) break;
            // GetRight is the last pixel covered, x + width - 1: at x 150 in a client area 200
            // wide, a text of 50 ends at 199 and fits, while one of 51 ends at 200 and is reported
            // against a box of 50.
            if (text.GetRight() >= client.x || text.x < 0)
                report("tree item", from_wx(tree->GetItemText(item)), text.width, text.height,
                       std::max(0, client.x - text.x), text.height);
        }
    }

    void check_list(wxListCtrl* list) {
        if (!list->InReportView()) return;
        wxMemoryDC dc;
        dc.SetFont(list->GetFont());
        const long first = list->GetTopItem();
        // One row past a full page takes in a row shown in part: with first 10 and 20 a page, rows
        // 10 to 30 are read, or fewer when the list ends sooner.
        const long last = std::min<long>(list->GetItemCount(), first + list->GetCountPerPage() + 1);
        for (long row = first; row < last; ++row)
            for (int column = 0; column < list->GetColumnCount(); ++column) {
                const wxString text = list->GetItemText(row, column);
                const wxSize need = dc.GetTextExtent(text);
                // The list draws a cell's text a few pixels in from each side.
                const int room = list->GetColumnWidth(column) - 8;
                if (!text.empty() && need.x > room) report("list cell", from_wx(text), need.x, need.y, room, need.y);
            }
    }

    void check_list_box(wxListBox* box) {
        wxMemoryDC dc;
        dc.SetFont(box->GetFont());
        const int room = box->GetClientSize().x;
        // Goes through every item, those scrolled out of view included, because all share the same
        // client width.
        for (unsigned i = 0; i < box->GetCount(); ++i) {
            const wxSize need = dc.GetTextExtent(box->GetString(i));
            if (need.x > room) report("list item", from_wx(box->GetString(i)), need.x, need.y, room, need.y);
        }
    }

    wxWindow* top_;
};

} // namespace

// The GTK findings come first, then those of the drawn controls; a null window gives an empty
// result.
std::vector<std::string> cut_texts(wxWindow* window) {
    if (!window) return {};
    Checker checker(window);
    checker.check_widgets();
    checker.check_drawn(window);
    return checker.cut;
}

} // namespace platform::ui
