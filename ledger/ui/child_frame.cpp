#include "ui/child_frame.h"

#include "engine/ledger_commands.h"
#include "ui/ledger_menus.h"
#include "views/tallybook_view.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/tab_close_button.h>
#include <platform/ui/wx_text.h>

#include <wx/menu.h>

namespace tallybook {

namespace {

// The commands the table serves, from the menus, the toolbar and the keys.
std::vector<int> TableCommands() {
    std::vector<int> commands{CmdExportText};
    for (const MenuItemText& item : EditMenu())
        if (item.command) commands.push_back(item.command);
    return commands;
}

TallybookView* Table(platform::ui::DocView& view) {
    return dynamic_cast<TallybookView*>(&view.view());
}

} // namespace

CChildFrame::CChildFrame(wxDocument* document, platform::ui::DocView& view, wxMDIParentFrame* parent)
    : wxDocMDIChildFrame(document, &view, parent, wxID_ANY, document->GetUserReadableName()), view_(view) {
    wxMenuBar* bar = MakeLedgerMenu(*document->GetDocumentManager());
    historyMenu_ = bar->GetMenu(0);
    SetMenuBar(bar);
    platform::ui::track_menu_bar(this);
    view.route_commands(TableCommands());
    // The states of the commands (menus and toolbar alike) come from the table.
    for (int command : TableCommands())
        view.Bind(
            wxEVT_UPDATE_UI,
            [&view, command](wxUpdateUIEvent& event) {
                if (TallybookView* table = Table(view)) event.Enable(table->IsCommandEnabled(command));
            },
            platform::ui::wx_id(command));
    Bind(wxEVT_CONTEXT_MENU, &CChildFrame::OnContextMenu, this);
    platform::ui::make_tab_closable(this);
}

void CChildFrame::AddChild(wxWindowBase* child) {
    wxDocMDIChildFrame::AddChild(child);
    // A new tab has no real size yet: the tab area's is near enough until the tab is laid out.
    const wxSize size = GetParent() ? GetParent()->GetClientSize() : GetClientSize();
    if (size.x > 0 && size.y > 0) child->SetSize(size);
}

CChildFrame::~CChildFrame() {
    // The menu bar goes with the frame: the recent files must not be written into it afterwards.
    if (historyMenu_)
        if (wxDocManager* manager = wxDocManager::GetDocumentManager()) manager->FileHistoryRemoveMenu(historyMenu_);
}

void CChildFrame::OnContextMenu(wxContextMenuEvent& event) {
    TallybookView* table = Table(view_);
    platform::ui::ViewWindow* window = view_.window();
    if (!table || !window) return;
    window->SetFocus();
    platform::ui::CommandMenu menu;
    for (const MenuItemText& item : EditMenu()) {
        if (item.command == 0) {
            menu.append_separator();
            continue;
        }
        menu.append(item.command, platform::ui::to_wx(item.text));
        menu.enable(item.command, table->IsContextMenuItemEnabled(item.command));
    }
    if (int command = platform::ui::popup_menu(window, menu, platform::ui::context_menu_point(*window, event)))
        window->run_command(command);
}

} // namespace tallybook
