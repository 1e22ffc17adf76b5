#pragma once
// The child frame of every document window (and the base of the chart and spread-ledger
// frames). The maximized state the user last gave a child window is the state the next one
// opens in, across windows and program runs; frames being made or destroyed leave it alone.
// On GTK children are tabs that neither maximize nor restore: the flag is kept as loaded and
// written back unchanged.
//
// The status bar is the main window's and follows the window in front: brought to the front, a
// window shows its chart's read-out or the idle text, and a window that goes leaves the bar to
// the one then in front.
#include <wx/docmdi.h>

#include <functional>
#include <utility>
#include <vector>

namespace chart {

class ExtMDIChildWnd : public wxDocMDIChildFrame {
public:
    ExtMDIChildWnd(wxDocument* document, wxView* view, wxMDIParentFrame* parent, const wxString& title);
    ~ExtMDIChildWnd() override;

    static bool child_maximized() { return child_maximized_; }
    static void set_child_maximized(bool maximized) { child_maximized_ = maximized; }

    // The size type of a size change: maximized or anything else.
    void on_size_type(bool maximized);

    // The window has a menu bar of its own, shown while it is the active window: the main
    // menu's menus, its file menu with the commands on the document, and the document's own
    // menus (title and menu) after the file menu, or in the place of the main menu's menu of the
    // same title. The recent files join its file menu for as long as the window lives.
    void set_document_menus(wxDocManager& manager, const std::vector<std::pair<wxString, wxMenu*>>& menus);

    // Each time `menu` opens, its items of `commands` are enabled as `enabled` says.
    void enable_when_opened(wxMenu* menu, std::vector<int> commands, std::function<bool(int)> enabled);

    // The status bar shows this window's own text: the read-out of its chart, else the idle text.
    void show_own_status();
    // The same for the window in front of `main`; the idle text when there is none.
    static void show_status_in_front(wxMDIParentFrame& main);

private:
    wxMenu* history_menu_ = nullptr;
    bool ignore_size_changes_ = true;
    static inline bool child_maximized_ = false;
};

} // namespace chart
