// The system menu's items as the window's context menu, and its close and iconise commands.
#include <platform/ui/app.h>

#include <functional>

namespace platform::ui {

void attach_system_menu(wxTopLevelWindow* window, std::function<CommandMenu()> build, std::function<void(int)> run,
                        std::function<void()> on_iconize) {
    window->Bind(wxEVT_CONTEXT_MENU, [window, build, run](wxContextMenuEvent&) {
        CommandMenu menu = build();
        if (menu.get()->GetMenuItemCount() == 0) return;
        if (int command = popup_menu(window, menu)) run(command);
    });
    window->Bind(wxEVT_CLOSE_WINDOW, [run](wxCloseEvent& event) {
        if (event.CanVeto()) {
            event.Veto();
            run(kScClose);
        } else {
            event.Skip();
        }
    });
    window->Bind(wxEVT_ICONIZE, [run, on_iconize](wxIconizeEvent& event) {
        if (!event.IsIconized()) {
            // The window's own handlers may follow a restore (a window iconised in place of a
            // missing tray leaves that state).
            event.Skip();
            return;
        }
        if (on_iconize)
            on_iconize();
        else
            run(kScMinimize);
    });
}

} // namespace platform::ui
