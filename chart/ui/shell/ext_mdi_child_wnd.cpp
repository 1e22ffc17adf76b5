#include "shell/ext_mdi_child_wnd.h"

#include "shell/lumet_commands.h"

#include <view/chart_view_window.h>

#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/tab_close_button.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_text.h>

#include <wx/menu.h>
#include <wx/weakref.h>

namespace chart {

namespace {

// The chart a window shows (a chart's own window, a spread ledger's chart), depth first.
ChartViewWindow* ChartWindowIn(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (auto* chart = dynamic_cast<ChartViewWindow*>(child)) return chart;
        if (ChartViewWindow* inner = ChartWindowIn(*child)) return inner;
    }
    return nullptr;
}

void ShowIdleText(wxFrame& main) {
    if (main.GetStatusBar()) main.SetStatusText(platform::ui::to_wx(platform::ui::framework_texts::Ready));
}

} // namespace

ExtMDIChildWnd::ExtMDIChildWnd(wxDocument* document, wxView* view, wxMDIParentFrame* parent, const wxString& title)
    : wxDocMDIChildFrame(document, view, parent, wxID_ANY, title, wxDefaultPosition, platform::ui::mdi_page_size(parent)) {
    // Every document window has the framework's file commands for its document; a template adds
    // its own menus later.
    if (wxDocManager* manager = document ? document->GetDocumentManager() : nullptr) set_document_menus(*manager, {});
    SetAcceleratorTable(document_accelerators());
    Bind(wxEVT_MAXIMIZE, [this](wxMaximizeEvent& event) {
        on_size_type(true);
        event.Skip();
    });
    // Closing a window closes that window: a chart's table goes alone, and the document (with
    // its question to save it) goes with its last window.
    platform::ui::make_tab_closable(this);
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive()) show_own_status();
    });
    // Activated and shown by the framework now: later size changes are the user's.
    ignore_size_changes_ = false;
}

ExtMDIChildWnd::~ExtMDIChildWnd() {
    ignore_size_changes_ = true;
    // Once this window has gone, the one then in front (if any) shows its own text.
    if (wxMDIParentFrame* main = GetMDIParent()) {
        wxWeakRef<wxMDIParentFrame> weak(main);
        main->CallAfter([weak] {
            if (weak && !weak->IsBeingDeleted()) show_status_in_front(*weak);
        });
    }
    // The menu bar goes with the frame: the recent files must not be written into it afterwards.
    if (history_menu_)
        if (wxDocManager* manager = wxDocManager::GetDocumentManager()) manager->FileHistoryRemoveMenu(history_menu_);
}

void ExtMDIChildWnd::set_document_menus(wxDocManager& manager,
                                        const std::vector<std::pair<wxString, wxMenu*>>& menus) {
    wxMenuBar* bar = GetMenuBar();
    if (!bar) {
        bar = make_document_menu(manager);
        history_menu_ = bar->GetMenu(0);
        SetMenuBar(bar);
        platform::ui::track_menu_bar(this);
    }
    // A menu titled like one of the main menu's takes its place; the others follow the file menu.
    size_t position = 1;
    for (const auto& [title, menu] : menus) {
        const int same = bar->FindMenu(title);
        if (same != wxNOT_FOUND)
            delete bar->Replace(static_cast<size_t>(same), menu, title);
        else
            bar->Insert(position++, menu, title);
    }
}

void ExtMDIChildWnd::enable_when_opened(wxMenu* menu, std::vector<int> commands,
                                        std::function<bool(int)> enabled) {
    Bind(wxEVT_MENU_OPEN, [menu, commands = std::move(commands), enabled = std::move(enabled)](wxMenuEvent& event) {
        if (event.GetMenu() == menu && enabled)
            for (int command : commands)
                menu->Enable(platform::ui::wx_id(command), enabled(command));
        event.Skip();
    });
}

void ExtMDIChildWnd::show_own_status() {
    wxMDIParentFrame* main = GetMDIParent();
    if (!main || IsBeingDeleted()) return;
    if (ChartViewWindow* chart = ChartWindowIn(*this); chart && chart->show_read_out()) return;
    ShowIdleText(*main);
}

void ExtMDIChildWnd::show_status_in_front(wxMDIParentFrame& main) {
    if (auto* front = dynamic_cast<ExtMDIChildWnd*>(main.GetActiveChild())) {
        front->show_own_status();
        return;
    }
    ShowIdleText(main);
}

void ExtMDIChildWnd::on_size_type(bool maximized) {
    if (!ignore_size_changes_) child_maximized_ = maximized;
}

} // namespace chart
