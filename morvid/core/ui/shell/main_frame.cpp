#include "main_frame.h"

#include "child_frame.h"
#include "morvid_doc_template.h"
#include "rules/favourites_menu.h"
#include "rules/shell_commands.h"
#include "shell_menus.h"

#include "core/data/string_table.h"

#include <platform/paths.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/status_bar.h>
#include <platform/ui/wx_text.h>

#include <wx/display.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

namespace morvid {

using platform::ui::to_wx;
using platform::ui::wx_id;

namespace {

// The main window's resource, whose help it asks for without a document window.
constexpr int MAIN_RESOURCE = 158;
// The status bar: the message, kana, caps, num and scroll panes.
constexpr int STATUS_PANES = 5;
const int STATUS_WIDTHS[STATUS_PANES] = {-1, 40, 40, 40, 40};
struct Indicator {
    int pane;
    wxKeyCode key;
    const char* text;
};
constexpr Indicator INDICATORS[] = {{2, WXK_CAPITAL, "CAP"}, {3, WXK_NUMLOCK, "NUM"}, {4, WXK_SCROLL, "SCRL"}};

wxSize ScreenSize() {
    return wxGetDisplaySize();
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager, const ProgramEdition& edition, const platform::Profile& profile,
                       const wxFont& action_bar_font, Hooks hooks)
    : edition_(edition), hooks_(std::move(hooks)), info_(ReadWindowInfo(profile)),
      method_help_({}, platform::paths::join(platform::paths::program_dir(), edition.method_help_book)) {
    const wxSize screen = ScreenSize();
    const std::optional<platform::ui::FrameRect> placed = PlaceMainWindow(info_.rect, screen.x, screen.y);
    const wxPoint position = placed ? wxPoint(placed->x, placed->y) : wxDefaultPosition;
    const wxSize size = placed ? wxSize(placed->width, placed->height) : wxSize(screen.x * 3 / 4, screen.y * 3 / 4);
    Create(manager, nullptr, wxID_ANY, to_wx(edition_.caption), position, size,
           wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
    tracker_ = platform::ui::NormalRectTracker({GetPosition().x, GetPosition().y, GetSize().x, GetSize().y});
    SetMenuBar(make_main_menu(edition_));
    platform::ui::track_menu_bar(this);
    WatchFavouritesMenu(this);
    SetAcceleratorTable(make_accelerators());
    CreateBars(action_bar_font);

    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        const int command = platform::ui::event_command(event);
        if (!RunFrameCommand(command) && !(hooks_.run && hooks_.run(command))) event.Skip();
    });
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUI, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
    // GTK's widgets take F1 for their own help signal before the accelerators see it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F1 && !event.ControlDown() && !event.AltDown()) {
            RunFrameCommand(event.ShiftDown() ? ID_CONTEXT_HELP : ID_HELP);
            return;
        }
        event.Skip();
    });
    // The normal rectangle follows moves and sizes while the window is neither maximized nor
    // iconised; the states are read once the event has passed (a window manager may announce a
    // maximized size before the state).
    auto track = [this](wxEvent& event) {
        CallAfter([this] {
            tracker_.on_maximize(IsMaximized());
            tracker_.on_move(GetPosition().x, GetPosition().y);
            tracker_.on_size(GetSize().x, GetSize().y);
        });
        event.Skip();
    };
    Bind(wxEVT_SIZE, track);
    Bind(wxEVT_MOVE, track);
    Bind(wxEVT_MAXIMIZE, track);
    Bind(wxEVT_ICONIZE, [this](wxIconizeEvent& event) {
        tracker_.on_iconize(event.IsIconized());
        event.Skip();
    });
    // A window that goes leaves the status bar to the one now active, else to the idle prompt.
    CChildFrame::set_idle_prompt([this] {
        auto* child = dynamic_cast<CChildFrame*>(GetActiveChild());
        if (child && !child->changing())
            child->ShowOwnStatus();
        else
            SetStatusText(platform::ui::framework_texts::Ready);
    });
}

CMainFrame::~CMainFrame() {
    CChildFrame::set_idle_prompt({});
}

wxToolBar* CMainFrame::OnCreateToolBar(long style, wxWindowID id, const wxString&) {
    return new CMorvidToolBar(this, id, style);
}

void CMainFrame::CreateBars(const wxFont& action_bar_font) {
    tool_bar_ = dynamic_cast<CMorvidToolBar*>(CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wx_id(ID_VIEW_TOOL_BAR)));
    if (tool_bar_) {
        tool_bar_->SetName(to_wx(edition_.String(IDS_TOOL_BAR)));
        auto* combo = new CActionComboBox(
            tool_bar_, ReadActionItems(edition_.load_string), action_bar_font,
            [this](const std::string& prompt) { SetStatusText(prompt); },
            [this](int command) {
                wxCommandEvent event(wxEVT_MENU, wx_id(command));
                event.SetEventObject(this);
                ProcessWindowEvent(event);
            });
        tool_bar_->Build(edition_.tool_bar, combo, info_.action_bar);
    }
    wxStatusBar* status =
        platform::ui::create_status_bar(*this, STATUS_PANES, wxSTB_DEFAULT_STYLE, wx_id(ID_VIEW_STATUS_BAR));
    if (status) {
        status->SetStatusWidths(STATUS_PANES, STATUS_WIDTHS);
        SetStatusBarPane(0);
        status->SetStatusText(to_wx(platform::ui::framework_texts::Ready), 0);
    }
}

bool CMainFrame::complete() const {
    return tool_bar_ && GetStatusBar();
}

void CMainFrame::ShowWithCommand(int show) {
    if (show == SHOW_MAXIMIZED) Maximize(true);
    Show();
    if (show == SHOW_MINIMIZED) Iconize(true);
    Update();
}

void CMainFrame::SetStatusText(const std::string& text) {
    if (wxStatusBar* status = GetStatusBar()) status->SetStatusText(to_wx(text), 0);
}

void CMainFrame::RestoreAndRaise() {
    if (tracker_.iconized() || IsIconized()) {
        Iconize(false);
        tracker_.on_iconize(false);
    }
    Show();
    Raise();
}

void CMainFrame::WatchFavouritesMenu(wxFrame* frame) {
    // Filled before it first opens: GTK sizes a menu as it opens, and items added then leave an
    // empty strip.
    FillFavouritesMenus(frame);
    frame->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        wxMenu* menu = event.GetMenu();
        if (IsFavouritesMenu(menu)) FillFavouritesMenu(menu);
        event.Skip();
    });
}

bool CMainFrame::IsFavouritesMenu(const wxMenu* menu) {
    return menu && menu->GetMenuItemCount() > 0 && menu->FindItemByPosition(0)->GetId() == wx_id(ID_FAVOURITES);
}

void CMainFrame::FillFavouritesMenus(wxFrame* frame) {
    if (wxMenuBar* bar = frame->GetMenuBar())
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
            if (IsFavouritesMenu(bar->GetMenu(i))) FillFavouritesMenu(bar->GetMenu(i));
}

void CMainFrame::RefreshFavouritesMenus() {
    FillFavouritesMenus(this);
    for (wxWindow* child : GetClientWindow() ? GetClientWindow()->GetChildren() : GetChildren())
        if (auto* frame = dynamic_cast<wxMDIChildFrame*>(child)) FillFavouritesMenus(frame);
}

void CMainFrame::FillFavouritesMenu(wxMenu* menu) {
    PAppProfile* profile = hooks_.profile ? hooks_.profile() : nullptr;
    std::vector<MenuEntry> entries;
    if (profile && edition_.favourites) {
        // GTK gives no menu item height: the menu font's height and the item's padding.
        const int item_height = GetCharHeight() + 8;
        entries = FavouritesMenuEntries(edition_.favourites(*profile), ScreenSize().y, item_height,
                                        edition_.String(IDS_OTHER_FAVOURITES));
    }
    // A menu that already lists them is left as it is (it may be open).
    bool same = menu->GetMenuItemCount() == entries.size() + 2;
    for (std::size_t i = 0; same && i < entries.size(); ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i + 2);
        same = item->GetId() == wx_id(entries[i].command) && item->GetItemLabel() == to_wx(entries[i].text);
    }
    if (same) return;
    while (menu->GetMenuItemCount() > 2)
        menu->Destroy(menu->FindItemByPosition(2));
    for (const MenuEntry& entry : entries)
        menu->Append(wx_id(entry.command), to_wx(entry.text));
}

unsigned long CMainFrame::HelpContext() const {
    // The help of the active document window's template, else the main window's.
    if (auto* child = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild()))
        if (wxDocument* document = child->GetDocument())
            if (wxDocTemplate* templ = document->GetDocumentTemplate()) {
                long resource = 0;
                if (templ->GetDescription().ToLong(&resource)) return platform::ui::kHelpResourceBase + resource;
            }
    return platform::ui::kHelpResourceBase + MAIN_RESOURCE;
}

void CMainFrame::Help(unsigned command, unsigned long data) {
    help_.request(command, data);
}

bool CMainFrame::RunFrameCommand(int command) {
    switch (command) {
    case ID_ACTION_BAR:
        if (tool_bar_) tool_bar_->SetActionBar(!tool_bar_->action_bar_shown(), false);
        return true;
    case ID_VIEW_TOOL_BAR:
        if (tool_bar_) {
            tool_bar_->Show(!tool_bar_->IsShown());
            SendSizeEvent();
        }
        return true;
    case ID_VIEW_STATUS_BAR:
        if (GetStatusBar()) {
            GetStatusBar()->Show(!GetStatusBar()->IsShown());
            SendSizeEvent();
        }
        return true;
    case ID_HELP_INDEX:
    case ID_DEFAULT_HELP:
        Help(platform::ui::HelpContents, 0);
        return true;
    case ID_HELP_FINDER:
        Help(platform::ui::HelpFinder, 0);
        return true;
    case ID_HELP:
    case ID_CONTEXT_HELP:
        Help(platform::ui::HelpContext, HelpContext());
        return true;
    default:
        break;
    }
    if (command == edition_.method_help_command) {
        method_help_.request(platform::ui::HelpContents, 0);
        return true;
    }
    return false;
}

void CMainFrame::OnUpdateUI(wxUpdateUIEvent& event) {
    const int command = platform::ui::command_id(event.GetId());
    switch (command) {
    case ID_ACTION_BAR:
        // Only while the tool bar is shown; checked while the action bar is.
        event.Enable(tool_bar_ && tool_bar_->IsShown());
        event.Check(tool_bar_ && tool_bar_->action_bar_shown());
        return;
    case ID_VIEW_TOOL_BAR:
        event.Check(tool_bar_ && tool_bar_->IsShown());
        return;
    case ID_VIEW_STATUS_BAR:
        event.Check(GetStatusBar() && GetStatusBar()->IsShown());
        return;
    default:
        event.Skip();
    }
}

std::string CMainFrame::WantedTitle() const {
    // The active document's title follows the program's, as the framework's title style adds it;
    // a document still opening has none yet.
    std::string title = edition_.caption;
    if (auto* child = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild()))
        if (wxDocument* document = child->GetDocument(); document && !document->GetUserReadableName().empty())
            title += " - " + platform::ui::from_wx(document->GetUserReadableName());
    return title;
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    const wxString title = to_wx(WantedTitle());
    if (GetTitle() != title) SetTitle(title);
    if (wxStatusBar* status = GetStatusBar()) {
        indicators_.resize(std::size(INDICATORS));
        for (std::size_t i = 0; i < std::size(INDICATORS); ++i) {
            const bool on = wxGetKeyState(INDICATORS[i].key);
            if (on == indicators_[i] && !status->GetStatusText(INDICATORS[i].pane).empty() == on) continue;
            indicators_[i] = on;
            status->SetStatusText(on ? INDICATORS[i].text : "", INDICATORS[i].pane);
        }
    }
    event.Skip();
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // Closing a method chart closes its signal list too, while the framework's own close walks
    // its list of documents on to the one already gone: the documents are closed here one at a
    // time, the list read afresh each time.
    if (wxDocManager* manager = GetDocumentManager()) {
        while (!manager->GetDocumentsVector().empty())
            if (!manager->CloseDocument(manager->GetDocumentsVector().front(), !event.CanVeto())) {
                event.Veto();
                return;
            }
    }
    if (PAppProfile* profile = hooks_.profile ? hooks_.profile() : nullptr)
        WriteWindowInfo(*profile, WindowInfoAtClose(tracker_, info_.child_show,
                                                    tool_bar_ ? tool_bar_->action_bar_shown() : info_.action_bar));
    event.Skip();
}

} // namespace morvid
