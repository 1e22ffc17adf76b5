/*
 * Divides a window's commands between its table and the program. The constructor routes what the
 * table serves to the view and binds the remaining document commands to the callback, so a command
 * is handled on one side only. The context menu makes the same choice when an item is picked, then
 * uses the same two paths. The frame also sizes its view's window and refreshes the shared status
 * line when it is activated.
 */
#include "ui/child_frame.h"

#include "ui/dual_chart_frame.h"
#include "ui/main_frame.h"
#include "ui/spread_menus.h"
#include "views/chart_window.h"
#include "views/spread_tables.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/grid/table_window.h>
#include <platform/ui/tab_close_button.h>

namespace corspr {

namespace {

// Null when the view is no CommandTable, so callers test the result before asking it anything.
CommandTable* Table(platform::ui::DocView& view) {
    return dynamic_cast<CommandTable*>(&view.view());
}

// The commands of the window's menu that its document serves rather than its view.
bool IsDocumentCommand(int command) {
    return command == CmdTradeRatios || command == CmdSwap || command == CmdCandleOfMonth ||
           command == CmdFourPricesOfMonth || command == CmdNewWindow;
}

} // namespace

CorsprMDIChildWnd::CorsprMDIChildWnd(wxDocument* document, platform::ui::DocView& view, wxMDIParentFrame* parent,
                                     int resource, DocumentCommandRunner runDocumentCommand)
    : wxDocMDIChildFrame(document, &view, parent, wxID_ANY, document->GetUserReadableName(), wxDefaultPosition,
                         platform::ui::mdi_page_size(parent)),
      view_(view), resource_(resource), runDocumentCommand_(std::move(runDocumentCommand)) {
    SetMenuBar(MakeMenuBar(resource));
    platform::ui::track_menu_bar(this);
    SetAcceleratorTable(MakeAccelerators(resource));

    // Text export is routed to every view, whether or not it is a table; other commands are added
    // only if the table serves them.
    std::vector<int> viewCommands = {CmdExportText};
    CommandTable* table = Table(view);
    for (int command : ViewMenuCommands(resource))
        if (table && table->Serves(command)) viewCommands.push_back(command);
    view.route_commands(viewCommands);
    for (int command : viewCommands)
        view.Bind(
            wxEVT_UPDATE_UI,
            [&view](wxUpdateUIEvent& event) {
                // The table is looked up at each update. A view that isn't one leaves the event
                // alone, so its command keeps its current state.
                if (CommandTable* shown = Table(view))
                    event.Enable(shown->IsCommandEnabled(platform::ui::command_id(event.GetId())));
            },
            platform::ui::wx_id(command));
    std::vector<int> documentCommands = ViewMenuCommands(resource);
    documentCommands.push_back(CmdNewWindow);
    for (int command : documentCommands) {
        // A command served by the table was already routed to the view above; binding it here too
        // would give it two handlers.
        if (!IsDocumentCommand(command) || (table && table->Serves(command))) continue;
        Bind(
            wxEVT_MENU,
            [this, command](wxCommandEvent&) {
                // An empty callback would throw if called, so such a window ignores these
                // commands.
                if (runDocumentCommand_ && GetDocument()) runDocumentCommand_(*GetDocument(), command, resource_);
            },
            platform::ui::wx_id(command));
    }
    Bind(wxEVT_CONTEXT_MENU, &CorsprMDIChildWnd::OnContextMenu, this);
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        // Skip() lets the library's own activation handling run as well.
        event.Skip();
        if (event.GetActive()) ShowOwnStatus();
    });
    platform::ui::make_tab_closable(this);
}

void CorsprMDIChildWnd::ShowOwnStatus() {
    // The status bar is the main window's: a tab brought to the front shows its own chart's
    // read-out, or the idle prompt, never what the tab before it wrote.
    auto* main = dynamic_cast<CMainFrame*>(GetMDIParent());
    if (!main) return;
    if (auto* chart = dynamic_cast<ChartWindow*>(&view_.view()); chart && chart->show_read_out()) return;
    main->SetStatusText(DualChartFrame::IdlePrompt);
}

void CorsprMDIChildWnd::AddChild(wxWindowBase* child) {
    wxDocMDIChildFrame::AddChild(child);
    const wxSize size = GetParent() ? GetParent()->GetClientSize() : GetClientSize();
    // An empty size, as before the first layout, is not passed on to the child.
    if (size.x > 0 && size.y > 0) child->SetSize(size);
}

void CorsprMDIChildWnd::OnContextMenu(wxContextMenuEvent& event) {
    platform::ui::ViewWindow* window = view_.window();
    CommandTable* table = Table(view_);
    platform::ui::CommandMenu menu = MakeContextMenu(resource_);
    // A window kind without a context menu ends here, before the focus is moved.
    if (!window || !menu.get() || menu.get()->GetMenuItemCount() == 0) return;
    window->SetFocus();
    for (wxMenuItem* item : menu.get()->GetMenuItems()) {
        const int command = platform::ui::command_id(item->GetId());
        if (table && !item->IsSeparator() && table->Serves(command))
            item->Enable(table->IsCommandEnabled(command));
    }
    const int command = platform::ui::popup_menu(window, menu, platform::ui::context_menu_point(*window, event));
    // Zero means the menu was closed without a choice.
    if (command == 0) return;
    if (table && table->Serves(command))
        window->run_command(command);
    else {
        // A command the table does not serve is sent to this frame as a menu event, so it reaches
        // the handlers bound in the constructor, just like a choice from the menu bar.
        wxCommandEvent chosen(wxEVT_MENU, platform::ui::wx_id(command));
        chosen.SetEventObject(this);
        ProcessWindowEvent(chosen);
    }
}

} // namespace corspr
