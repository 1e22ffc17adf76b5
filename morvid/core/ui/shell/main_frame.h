#pragma once
// CMainFrame: the position-method program's main window: its placement kept in the profile
// ("WindowInfo-Summary"), the tool bar with the action bar, the status bar (message, kana, caps,
// num and scroll lock), the favourites menu, help, and the routing of the program-wide commands.
// Children are tabs on GTK: their maximized state is kept as read.
#include "morvid_tool_bar.h"
#include "rules/program_edition.h"
#include "rules/window_placement.h"

#include <platform/settings_store.h>
#include <platform/ui/frame_geometry.h>
#include <platform/ui/html_help.h>

#include <wx/docmdi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace morvid {

class CMainFrame : public wxDocMDIParentFrame {
public:
    struct Hooks {
        // The program's commands (application and documents' program-wide ones): false when
        // the command is none of them.
        std::function<bool(int command)> run;
        // The settings object once it exists (closing writes the placement through it).
        std::function<PAppProfile*()> profile;
    };

    CMainFrame(wxDocManager* manager, const ProgramEdition& edition, const platform::Profile& profile,
               const wxFont& action_bar_font, Hooks hooks);
    ~CMainFrame() override;

    // Whether the tool bar and the status bar were made (else the start fails).
    bool complete() const;
    // Shows the window with a stored show command (3 maximized, 2 minimized, 5 normal).
    void ShowWithCommand(int show);
    // The message pane of the status bar (code page 932), repainted at once.
    void SetStatusText(const std::string& text);
    CMorvidToolBar* tool_bar() const { return tool_bar_; }
    // The child windows' show state (3 maximized, 5 otherwise) as read; children keep a reference.
    const int& child_show() const { return info_.child_show; }
    // Restores the window when iconised and brings it forward (a second start's request).
    void RestoreAndRaise();
    // The favourites menu: its items after the first two are the favourites of now.
    void FillFavouritesMenu(wxMenu* menu);
    // Every favourites menu of the main window and the document windows, after the favourites
    // changed or the settings object came.
    void RefreshFavouritesMenus();
    // Handles the frame's own commands (bars, help); false for any other.
    bool RunFrameCommand(int command);
    // The menu of a frame's menu bar whose first item is 32799 lists the favourites, filled now
    // and kept so when it opens.
    void WatchFavouritesMenu(wxFrame* frame);
    // The help commands: the book beside the program, or the method's.
    void Help(unsigned command, unsigned long data);

protected:
    wxToolBar* OnCreateToolBar(long style, wxWindowID id, const wxString& name) override;

private:
    static bool IsFavouritesMenu(const wxMenu* menu);
    void FillFavouritesMenus(wxFrame* frame);
    void CreateBars(const wxFont& action_bar_font);
    void OnClose(wxCloseEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    unsigned long HelpContext() const;
    std::string WantedTitle() const;

    const ProgramEdition& edition_;
    Hooks hooks_;
    WindowInfo info_;
    platform::ui::NormalRectTracker tracker_;
    CMorvidToolBar* tool_bar_ = nullptr;
    platform::ui::HtmlHelp help_;
    platform::ui::HtmlHelp method_help_;
    std::vector<bool> indicators_;
};

} // namespace morvid
