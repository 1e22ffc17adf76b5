#include "open_windows.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>

#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/taskbar.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::ui {

std::vector<wxMenu*>& detail::open_menus() {
    static std::vector<wxMenu*> menus;
    return menus;
}

namespace {

void menu_closed(wxMenu* menu) {
    auto& open = detail::open_menus();
    open.erase(std::remove(open.begin(), open.end(), menu), open.end());
}

// A menu can go without being told closed: a document window's menu bar is replaced or deleted
// while one of its menus is open. Whatever the menu holds as its client object dies with it,
// so that object takes the menu off the list.
class LeavesOpenMenus : public wxClientData {
public:
    explicit LeavesOpenMenus(wxMenu* menu) : menu_(menu) {}
    ~LeavesOpenMenus() override { menu_closed(menu_); }

private:
    wxMenu* menu_;
};

void menu_opened(wxMenu* menu) {
    auto& open = detail::open_menus();
    if (!menu || std::find(open.begin(), open.end(), menu) != open.end()) return;
    if (!menu->GetClientObject()) menu->SetClientObject(new LeavesOpenMenus(menu));
    open.push_back(menu);
}

// Marks the menu as open while it is shown.
class MenuOpen {
public:
    explicit MenuOpen(wxMenu* menu) : menu_(menu) { menu_opened(menu); }
    ~MenuOpen() { menu_closed(menu_); }

private:
    wxMenu* menu_;
};

} // namespace

CommandMenu::CommandMenu() : menu_(std::make_unique<wxMenu>()) {}
CommandMenu::~CommandMenu() = default;
CommandMenu::CommandMenu(CommandMenu&&) noexcept = default;
CommandMenu& CommandMenu::operator=(CommandMenu&&) noexcept = default;

void CommandMenu::append(int command, const wxString& text) {
    menu_->Append(wx_id(command), text);
}

void CommandMenu::append_check(int command, const wxString& text, bool checked) {
    menu_->AppendCheckItem(wx_id(command), text);
    if (checked) menu_->Check(wx_id(command), true);
}

void CommandMenu::append_separator() {
    menu_->AppendSeparator();
}

void CommandMenu::append_submenu(const wxString& text, CommandMenu submenu) {
    menu_->AppendSubMenu(submenu.release(), text);
}

void CommandMenu::enable(int command, bool enabled) {
    menu_->Enable(wx_id(command), enabled);
}

void CommandMenu::check(int command, bool checked) {
    menu_->Check(wx_id(command), checked);
}

int popup_menu(wxWindow* owner, CommandMenu& menu, const wxPoint& at) {
    MenuOpen open(menu.get());
    int id = owner->GetPopupMenuSelectionFromUser(*menu.get(), at);
    return id == wxID_NONE ? 0 : command_id(id);
}

wxPoint context_menu_point(const wxWindow& window, const wxContextMenuEvent& event) {
    const wxPoint at = event.GetPosition();
    return at == wxDefaultPosition ? wxPoint(5, 5) : window.ScreenToClient(at);
}

void popup_tray_menu(wxTaskBarIcon& icon, CommandMenu& menu, const std::function<void(int)>& run) {
    // wx delivers the choice before PopupMenu returns; a late one finds nobody waiting.
    auto chosen = std::make_shared<int>(0);
    menu.get()->Bind(wxEVT_MENU, [chosen](wxCommandEvent& e) { *chosen = command_id(e.GetId()); });
    {
        MenuOpen open(menu.get());
        icon.PopupMenu(menu.get());
    }
    int command = *chosen;
    *chosen = 0;
    if (command != 0) run(command);
}

wxAcceleratorEntry accelerator(int flags, int key, int command) {
    return wxAcceleratorEntry(flags, key, wx_id(command));
}

namespace {

// The accelerators of a menu and its submenus, by their key texts.
void collect_accelerators(const wxMenu& menu, std::vector<wxAcceleratorEntry>& entries) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu()) {
            collect_accelerators(*item->GetSubMenu(), entries);
            continue;
        }
        if (std::unique_ptr<wxAcceleratorEntry> key{item->GetAccel()})
            entries.emplace_back(key->GetFlags(), key->GetKeyCode(), item->GetId());
    }
}

// The command of the window's own accelerator for the key: its table's, then its menu bar's.
int accelerator_of(wxWindow& window, const wxKeyEvent& key) {
    const wxAcceleratorTable* table = window.GetAcceleratorTable();
    int command = table && table->IsOk() ? table->GetCommand(key) : -1;
    auto* frame = dynamic_cast<wxFrame*>(&window);
    if (command != -1 || !frame || !frame->GetMenuBar()) return command;
    std::vector<wxAcceleratorEntry> entries;
    const wxMenuBar& bar = *frame->GetMenuBar();
    for (size_t i = 0; i < bar.GetMenuCount(); ++i)
        collect_accelerators(*bar.GetMenu(i), entries);
    if (entries.empty()) return -1;
    return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()).GetCommand(key);
}

} // namespace

bool run_accelerator(wxWindow& window, const wxKeyEvent& key) {
    for (wxWindow* w = &window; w; w = w->GetParent()) {
        const int command = accelerator_of(*w, key);
        if (command != -1) {
            // A command its frame disables now is not run, as its menu item would not be.
            wxUpdateUIEvent state(command);
            state.SetEventObject(w);
            if (w->HandleWindowEvent(state) && state.GetSetEnabled() && !state.GetEnabled()) return false;
            wxCommandEvent run(wxEVT_MENU, command);
            run.SetEventObject(w);
            return w->HandleWindowEvent(run);
        }
        if (w->IsTopLevel()) break;
    }
    return false;
}

int event_command(const wxCommandEvent& event) {
    return command_id(event.GetId());
}

void track_menu_bar(wxFrame* frame) {
    frame->Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& event) {
        menu_opened(event.GetMenu());
        event.Skip();
    });
    frame->Bind(wxEVT_MENU_CLOSE, [](wxMenuEvent& event) {
        menu_closed(event.GetMenu());
        event.Skip();
    });
}

} // namespace platform::ui
