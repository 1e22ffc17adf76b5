// Test build only: lets a window test see what a user sees. With CORVANE_TEST_PROBE set, the
// program registers a program link named "corvane-window-probe" that answers, on the UI
// thread, with text (CP932, fields separated by tabs, one item a line):
//   "windows"                 every top-level window: title, x y width height, shown, modal
//   "control<TAB>ID<TAB>TITLE[<TAB>newest]" the control with command id ID in the window titled
//                             TITLE (any window when TITLE is empty; with "newest", of the
//                             shown windows of that title the one made last): screen x y
//                             width height, shown, enabled, value (1/0 for check and toggle
//                             controls, the chosen text of choice and combo boxes, else -),
//                             label, tool tip, and "X W B": the screen x where the label
//                             stands, its width and a blank's, in the control's font
//   "text<TAB>TITLE"          the texts of the window's controls, in creation order (a tree's
//                             items depth first, indented two blanks a level; a list box's
//                             items in order; a status bar's panes in order)
//   "buttons<TAB>TITLE"       the texts the window's buttons show on screen, in widget order
//   "labelled<TAB>TITLE"      the controls shown on screen in the window titled TITLE (every
//                             shown window when TITLE is empty) that a user can know by what
//                             they say: its buttons, check boxes, radio buttons and toggles, and
//                             any control with a tool tip, in widget order: command id, screen
//                             x y width height, enabled, value (as "control" gives it), label,
//                             tool tip, and the text a button draws (what the toolkit shows,
//                             which for a framework button is not always its label; "" for a
//                             control that is no button)
//   "menu"                    the open popup menu the keys go to (of a menu and its submenu,
//                             the one with an item highlighted): command, enabled, checked,
//                             highlighted, label ("-" for a separator); nothing when no menu
//                             is open
//   "tabs<TAB>TITLE"          the document windows of the MDI frame titled TITLE, in the order made:
//                             title, and the screen x y width height of the tab's close button
//                             (or "-" when it has none)
//   "fit<TAB>TITLE"           the shown texts that do not fit their boxes (platform/ui/text_fit.h)
//                             of the window titled TITLE made last of those shown (a window
//                             opened over another of its title), after a first line "checked"
//   "iconize<TAB>0|1<TAB>TITLE" what a window manager reports when the user iconises or
//                             restores the window (Xvfb has none)
//   "printout<TAB>TITLE<TAB>DPI<TAB>ZOOM" the pages of the print preview titled TITLE, drawn
//                             by its view at DPI (printout_probe.h)
//   "accessible"              every accessibility object of the program, as a screen reader
//                             reads them (accessible_tree.h): role, name, description
//   "idle"                    "1" when nothing waits behind this answer (no event posted to the
//                             program, its own or the toolkit's, and no input or other source of
//                             the toolkit's loop ready; what it drew has reached the screen),
//                             else "0"; then the number of events the program has handled so
//                             far (idle and user-interface-update events aside). Answers are
//                             worked out where the program handles its posted events, right
//                             before its idle handlers run: two "1" whose counts differ by one
//                             (the second request's own event) mean the program handled nothing
//                             but that between them, its idle handlers included. Timers (the
//                             program's, the toolkit's: a tool tip's delay, a dialog's closing)
//                             are not waited for
// It only reads and reports; commands reach the program through real input only.
#include "../src/gtk_calls.h"
#include "../src/open_windows.h"
#include "accessible_tree.h"
#include "printout_probe.h"

#include <platform/program_link.h>
#include <platform/ui/app.h>
#include <platform/ui/button_labels.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/tab_close_button.h>
#include <platform/ui/text_fit.h>
#include <platform/ui/wx_text.h>

#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/mdi.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace platform::ui::detail {
namespace {

std::vector<std::string> split_tabs(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto tab = text.find('\t', start);
        parts.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return parts;
        start = tab + 1;
    }
}

std::string one_line(const wxString& text) {
    std::string s = from_wx(text);
    for (char& c : s)
        if (c == '\n' || c == '\t' || c == '\r') c = ' ';
    return s;
}

// A shown window before a hidden one of the same title (a program's hidden application window
// and its message boxes may share the program's title).
wxTopLevelWindow* window_titled(const std::string& title) {
    wxTopLevelWindow* hidden = nullptr;
    for (wxWindow* w : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(w);
        if (!top || top->IsBeingDeleted() || from_wx(top->GetTitle()) != title) continue;
        if (top->IsShown()) return top;
        if (!hidden) hidden = top;
    }
    return hidden;
}

// Of the shown windows titled `title`, the one made last: a window opened over another of the
// same title (a program's result window over the list it came from) is the one the user looks
// at. The toolkit lists top-level windows in the order they were made.
wxTopLevelWindow* newest_window_titled(const std::string& title) {
    for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious()) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(node->GetData());
        if (top && !top->IsBeingDeleted() && top->IsShown() && from_wx(top->GetTitle()) == title) return top;
    }
    return window_titled(title);
}

std::string windows() {
    std::ostringstream out;
    for (wxWindow* w : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(w);
        if (!top || top->IsBeingDeleted()) continue;
        wxRect r = top->GetScreenRect();
        auto* dialog = dynamic_cast<wxDialog*>(top);
        out << one_line(top->GetTitle()) << '\t' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << '\t'
            << (top->IsShown() ? 1 : 0) << '\t' << (dialog && dialog->IsModal() ? 1 : 0) << '\n';
    }
    return out.str();
}

std::string value_of(wxWindow* w) {
    if (auto* t = dynamic_cast<wxToggleButton*>(w)) return t->GetValue() ? "1" : "0";
    if (auto* c = dynamic_cast<wxCheckBox*>(w)) return c->GetValue() ? "1" : "0";
    if (auto* r = dynamic_cast<wxRadioButton*>(w)) return r->GetValue() ? "1" : "0";
    if (auto* choice = dynamic_cast<wxChoice*>(w)) return one_line(choice->GetStringSelection());
    return "-";
}

std::string control(const std::vector<std::string>& args) {
    if (args.size() < 3) return {};
    int id = wx_id(std::atoi(args[1].c_str()));
    wxWindow* found = nullptr;
    if (args[2].empty()) {
        for (wxWindow* w : wxTopLevelWindows)
            if (!found && !w->IsBeingDeleted()) found = w->FindWindow(id);
    } else if (wxTopLevelWindow* top =
                   args.size() > 3 && args[3] == "newest" ? newest_window_titled(args[2]) : window_titled(args[2])) {
        found = top->FindWindow(id);
    }
    if (!found) return {};
    wxRect r = found->GetScreenRect();
    // The label's width and a blank's, in the control's font as a device context draws them.
    wxMemoryDC measuring;
    measuring.SetFont(found->GetFont());
    const wxString label = found->GetLabel();
    const int label_width = label.empty() ? 0 : measuring.GetMultiLineTextExtent(label).x;
    // Where a static text's label stands in its box.
    int label_left = r.x;
    if (dynamic_cast<wxStaticTextBase*>(found)) {
        if (found->HasFlag(wxALIGN_RIGHT))
            label_left = r.x + r.width - label_width;
        else if (found->HasFlag(wxALIGN_CENTRE_HORIZONTAL))
            label_left = r.x + (r.width - label_width) / 2;
    }
    std::ostringstream out;
    out << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << '\t' << (found->IsShownOnScreen() ? 1 : 0) << '\t'
        << (found->IsEnabled() ? 1 : 0) << '\t' << value_of(found) << '\t' << one_line(label) << '\t'
        << one_line(found->GetToolTipText()) << '\t' << label_left << ' ' << label_width << ' '
        << measuring.GetTextExtent(" ").x << '\n';
    return out.str();
}

// A tree's items, depth first, each indented by two blanks a level.
void collect_tree_items(const wxTreeCtrl& tree, const wxTreeItemId& parent, int depth, std::ostringstream& out) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree.GetFirstChild(parent, cookie); item.IsOk();
         item = tree.GetNextChild(parent, cookie)) {
        out << std::string(2 * depth, ' ') << one_line(tree.GetItemText(item)) << '\n';
        collect_tree_items(tree, item, depth + 1, out);
    }
}

void collect_texts(wxWindow* window, std::ostringstream& out) {
    for (wxWindow* child : window->GetChildren()) {
        if (auto* tree = dynamic_cast<wxTreeCtrl*>(child); tree && tree->GetRootItem().IsOk())
            collect_tree_items(*tree, tree->GetRootItem(), 0, out);
        else if (auto* html = dynamic_cast<wxHtmlWindow*>(child))
            out << one_line(html->ToText()) << '\n';
        else if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            out << one_line(text->GetValue()) << '\n';
        else if (auto* list = dynamic_cast<wxListBox*>(child))
            for (unsigned i = 0; i < list->GetCount(); ++i)
                out << one_line(list->GetString(i)) << '\n';
        else if (auto* status = dynamic_cast<wxStatusBar*>(child))
            for (int i = 0; i < status->GetFieldsCount(); ++i)
                out << one_line(status->GetStatusText(i)) << '\n';
        else if (!child->GetLabel().empty())
            out << one_line(child->GetLabel()) << '\n';
        collect_texts(child, out);
    }
}

std::string text(const std::vector<std::string>& args) {
    if (args.size() < 2) return {};
    wxTopLevelWindow* top = window_titled(args[1]);
    if (!top) return {};
    std::ostringstream out;
    collect_texts(top, out);
    return out.str();
}

std::string buttons(const std::vector<std::string>& args) {
    if (args.size() < 2) return {};
    wxTopLevelWindow* top = window_titled(args[1]);
    if (!top) return {};
    std::ostringstream out;
    for (const wxString& shown : shown_button_texts(top))
        out << one_line(shown) << '\n';
    return out.str();
}

// A control a user presses by the text it shows: its own widget is one of the toolkit's buttons.
bool is_button(wxWindow* w) {
    return dynamic_cast<wxAnyButton*>(w) || dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxRadioButton*>(w);
}

void collect_labelled(wxWindow* window, std::ostringstream& out) {
    for (wxWindow* child : window->GetChildren()) {
        // A dialog owned by the window is a window of its own.
        if (child->IsTopLevel() || child->IsBeingDeleted() || !child->IsShownOnScreen()) continue;
        const bool button = is_button(child);
        const wxString tooltip = child->GetToolTipText();
        if (button || !tooltip.empty()) {
            wxString drawn;
            if (button)
                for (const wxString& text : shown_button_texts(child))
                    drawn += text;
            const wxRect r = child->GetScreenRect();
            out << command_id(child->GetId()) << '\t' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << '\t'
                << (child->IsEnabled() ? 1 : 0) << '\t' << value_of(child) << '\t' << one_line(child->GetLabel())
                << '\t' << one_line(tooltip) << '\t' << one_line(drawn) << '\n';
        }
        collect_labelled(child, out);
    }
}

std::string labelled(const std::vector<std::string>& args) {
    if (args.size() < 2) return {};
    std::ostringstream out;
    if (args[1].empty()) {
        for (wxWindow* w : wxTopLevelWindows)
            if (!w->IsBeingDeleted() && w->IsShown()) collect_labelled(w, out);
    } else if (wxTopLevelWindow* top = window_titled(args[1])) {
        collect_labelled(top, out);
    } else {
        return {};
    }
    // A window without such controls answers with an empty line ("no such window" is nothing).
    return out.str().empty() ? "\n" : out.str();
}

// The item GTK shows highlighted in the menu: keys reach the menu once it has the keyboard,
// and only then does the highlight follow them. GTK comes with the toolkit; its call is looked
// up in the process rather than built against its headers.
const wxMenuItem* highlighted_item(const wxMenu& menu) {
    using SelectedItem = GtkWidget* (*)(GtkWidget* menu_shell);
    static const auto selected_item = detail::gtk_call<SelectedItem>("gtk_menu_shell_get_selected_item");
    GtkWidget* selected = selected_item && menu.m_menu ? selected_item(menu.m_menu) : nullptr;
    if (!selected) return nullptr;
    for (const wxMenuItem* item : menu.GetMenuItems())
        if (item->GetMenuItem() == selected) return item;
    return nullptr;
}

std::string menu() {
    std::ostringstream out;
    // The menu the keys go to: the latest open one with an item highlighted (a submenu that
    // popped up under its item without one leaves the keys to its menu), else the latest.
    const auto& menus = open_menus();
    if (menus.empty()) return {};
    wxMenu* open = menus.back();
    const wxMenuItem* highlighted = nullptr;
    for (auto menu = menus.rbegin(); menu != menus.rend() && !highlighted; ++menu)
        if ((highlighted = highlighted_item(**menu))) open = *menu;
    for (wxMenuItem* item : open->GetMenuItems()) {
        if (item->IsSeparator()) {
            out << "-\n";
            continue;
        }
        out << command_id(item->GetId()) << '\t' << (item->IsEnabled() ? 1 : 0) << '\t'
            << (item->IsCheckable() && item->IsChecked() ? 1 : 0) << '\t' << (item == highlighted ? 1 : 0) << '\t'
            << one_line(item->GetItemLabel()) << '\n';
    }
    return out.str();
}

std::string tabs(const std::vector<std::string>& args) {
    if (args.size() < 2) return {};
    auto* frame = dynamic_cast<wxMDIParentFrame*>(window_titled(args[1]));
    if (!frame) return {};
    std::ostringstream out;
    // Children of the client window on GTK; of the frame elsewhere.
    wxWindowList children = frame->GetChildren();
    if (frame->GetClientWindow())
        for (wxWindow* child : frame->GetClientWindow()->GetChildren())
            children.push_back(child);
    for (wxWindow* child : children) {
        auto* document = dynamic_cast<wxMDIChildFrame*>(child);
        if (!document || document->IsBeingDeleted()) continue;
        out << one_line(document->GetTitle());
        if (auto r = tab_close_button_rect(document))
            out << '\t' << r->x << ' ' << r->y << ' ' << r->width << ' ' << r->height;
        else
            out << "\t-";
        out << '\n';
    }
    // A frame without documents answers with an empty line (not with nothing, "no such window").
    return out.str().empty() ? "\n" : out.str();
}

std::string fit(const std::vector<std::string>& args) {
    if (args.size() < 2) return {};
    wxTopLevelWindow* top = newest_window_titled(args[1]);
    if (!top) return {};
    std::string out = "checked\n";
    for (const std::string& line : cut_texts(top))
        out += line + '\n';
    return out;
}

std::string iconize(const std::vector<std::string>& args) {
    if (args.size() < 3) return {};
    wxTopLevelWindow* top = window_titled(args[2]);
    if (!top) return {};
    wxIconizeEvent event(top->GetId(), args[1] == "1");
    event.SetEventObject(top);
    top->ProcessWindowEvent(event);
    return "1\n";
}

// Counts the events the program handles, but those it gets whenever it is idle.
class HandledEvents : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_IDLE && type != wxEVT_UPDATE_UI) ++count;
        return Event_Skip;
    }
    unsigned long count = 0;
};

HandledEvents* handled_events = nullptr;

std::string idle() {
    using Pending = int (*)();
    using DefaultDisplay = void* (*)();
    using SyncDisplay = void (*)(void* display);
    static const Pending toolkit_pending = gtk_call<Pending>("gtk_events_pending");
    static const DefaultDisplay default_display = gtk_call<DefaultDisplay>("gdk_display_get_default");
    static const SyncDisplay sync_display = gtk_call<SyncDisplay>("gdk_display_sync");
    const std::string count = std::to_string(handled_events ? handled_events->count : 0) + "\n";
    if (wxTheApp->HasPendingEvents() || (toolkit_pending && toolkit_pending())) return "0\t" + count;
    // What the program has drawn has reached the screen before the test hears "idle" and looks.
    if (default_display && sync_display)
        if (void* display = default_display()) sync_display(display);
    return "1\t" + count;
}

LinkAnswer answer(const LinkRequest& request) {
    auto args = split_tabs(request.text);
    const std::string& what = args[0];
    std::string result;
    if (what == "windows")
        result = windows();
    else if (what == "control")
        result = control(args);
    else if (what == "text")
        result = text(args);
    else if (what == "buttons")
        result = buttons(args);
    else if (what == "labelled")
        result = labelled(args);
    else if (what == "menu")
        result = menu();
    else if (what == "tabs")
        result = tabs(args);
    else if (what == "fit")
        result = fit(args);
    else if (what == "iconize")
        result = iconize(args);
    else if (what == "printout")
        result = printout_pages(args);
    else if (what == "drawn")
        result = drawn_views(args);
    else if (what == "idle")
        result = idle();
    else if (what == "accessible")
        // A program without any object still answers: "no answer" is a program that did not.
        result = read_accessible_tree() + "\n";
    return {result.empty() ? 0 : 1, result};
}

} // namespace

void start_window_probe() {
    if (!std::getenv("CORVANE_TEST_PROBE")) return;
    // Registered for the life of the process (a filter is never deleted while registered).
    handled_events = new HandledEvents;
    wxEvtHandler::AddFilter(handled_events);
    // Lives as long as the process; the executor answers nothing once the application is gone.
    static std::unique_ptr<ProgramLink> probe =
        ProgramLink::open("corvane-window-probe", {}, answer, ui_thread_executor());
}

} // namespace platform::ui::detail
