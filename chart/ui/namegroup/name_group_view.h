#pragma once
// The name-group table in its window: the toolkit's side of the table's services (dialogs,
// clipboard, drag and drop, preferences, the web browser), its context menu and its place in
// the application's list of name-group tables.
#include "namegroup/name_group_document.h"
#include "search/name_group_table.h"
#include "selection/name_selection_page.h"
#include "shell/window_lists.h"

#include <platform/settings_store.h>
#include <platform/ui/command_menu.h>

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <vector>

class wxMenu;
class wxWindow;

namespace chart {

class NameGroupView;

// The table's services on the toolkit.
class WxNameGroupServices : public NameGroupTableServices {
public:
    WxNameGroupServices(NameGroupView& view, platform::Profile profile);
    bool ChooseInstrument(NameGroupEntry& entry, bool& exists) override;
    bool EditRemark(std::string& remark) override;
    bool ClipboardHasText() override;
    std::optional<std::string> ClipboardText() override;
    int DoDragDrop(const std::string& text) override;
    bool IsShiftDown() override;
    int ProfileInt(const char* section, const char* key, int fallback) override;
    std::string ProfileString(const char* section, const char* key, const char* fallback) override;
    void OpenUrl(const std::string& url) override;

    // Runs a modal dialog and gives its result (tests drive the dialog themselves).
    std::function<int(wxDialog& dialog)> runDialog = [](wxDialog& dialog) { return dialog.ShowModal(); };

private:
    wxWindow* Window() const;
    NameGroupView& view_;
    platform::Profile profile_;
    // The page of an instrument that was not found: the sheet shows it again as the user left it.
    std::unique_ptr<selection::NameSelectionPageWithoutIndicator> retryPage_;
};

// Holds the services before the table, which is given them at construction.
struct NameGroupViewParts {
    NameGroupViewParts(NameGroupView& view, platform::Profile profile) : services(view, std::move(profile)) {}
    WxNameGroupServices services;
};

class NameGroupView : private NameGroupViewParts, public NameGroupTable, public NameGroupWindow {
public:
    // `list`: the application's name-group tables (none in tests that do not need it).
    NameGroupView(NameGroupDocument& document, NameGroupChart& chart, WindowList<NameGroupWindow>* list,
                  platform::Profile profile);
    ~NameGroupView() override;

    void ShowNextStock() override { NameGroupTable::ShowNextStock(); }
    void ShowPreviousStock() override { NameGroupTable::ShowPreviousStock(); }
    void OnInitialUpdate() override;
    void OnSetFocus() override;

    WxNameGroupServices& services() { return NameGroupViewParts::services; }
    wxWindow* window() const;
    // Menu 147 (or the context menu 154) with its items enabled for the current state.
    platform::ui::CommandMenu MakeEditMenu(bool context);
    // The commands of both menus.
    static std::vector<int> EditCommands();
    // The context menu at a client point of the table's window.
    void ShowContextMenu(const wxPoint& at);

private:
    WindowList<NameGroupWindow>* list_;
};

} // namespace chart
