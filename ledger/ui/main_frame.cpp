/*
 * Runs the main window: its bars, the shared font, the help requests and the close. The font is
 * read from profile_ into font_, and tableFont_ is derived from it; OnFont renews both and then
 * redraws the tables and bars, and the destructor saves the choice. OnClose settles the active
 * ledger first, then records its path and lets the framework go on closing. The lock key panes are
 * refreshed in idle time.
 */
#include "ui/main_frame.h"

#include "engine/ledger_commands.h"
#include "engine/ledger_profile.h"
#include "ui/ledger_menus.h"
#include "ui/ledger_windows.h"

#include <platform/text_encoding.h>
#include <platform/ui/bar_font.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/font_dialog.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/view.h>
#include <platform/ui/wx_text.h>

#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

namespace tallybook {

using platform::ui::to_wx;
using platform::ui::wx_id;

namespace {

// The resources whose help the frame asks for: its own, or the ledger window's.
constexpr unsigned long kMainFrameResource = 128;
constexpr unsigned long kLedgerResource = 130;

// The status bar: the message pane, then the caps, num and scroll lock indicators. GTK has no
// kana indicator.
constexpr int kStatusPanes = 4;
// The negative width takes what the fixed panes leave: in a bar 900 pixels wide, about 780 go to
// the messages.
const int kStatusWidths[kStatusPanes] = {-1, 40, 40, 40};

} // namespace

// Members are initialised in the order of their declaration, and each of these needs the one
// before: font_ reads profile_, tableFont_ is made from font_. Reordering them in the header would
// break this.
CMainFrame::CMainFrame(wxDocManager* manager, const platform::Profile& profile)
    : profile_(profile), font_(platform::ui::FontDescription::load(profile_)),
      tableFont_(platform::ui::view_font_of(font_)) {
    Create(manager, nullptr, wxID_ANY, to_wx(kFrameCaption), wxDefaultPosition, wxSize(900, 600),
           wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
    // Every printed page of a ledger carries the ledger's title and its page number.
    platform::ui::set_page_header_printer(platform::ui::title_and_page_number_header(
        [this] {
            wxMDIChildFrame* child = GetActiveChild();
            return child ? platform::ui::from_wx(child->GetTitle()) : std::string();
        },
        &tableFont_));
    SetMenuBar(MakeMainMenu(*manager));
    platform::ui::track_menu_bar(this);
    SetAcceleratorTable(LedgerAccelerators());
    CreateBars();

    // Bound after Create, so OnClose runs ahead of the framework's own close handler, which is
    // reached only if OnClose skips the event.
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    auto bind = [this](int command, auto handler) {
        // The handler is captured by value because the bound lambda outlives this call.
        Bind(
            wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, wx_id(command));
    };
    bind(CmdFont, [this] { OnFont(); });
    for (int command : {CmdHelpFinder, CmdHelp, CmdContextHelp, CmdDefaultHelp})
        bind(command, [this, command] { OnHelp(command); });
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        ShowLockKeys();
        event.Skip();
    });
}

CMainFrame::~CMainFrame() {
    // The header printer set in the constructor captures this and was given the address of
    // tableFont_, so it must be withdrawn before the frame goes.
    platform::ui::set_page_header_printer({});
    // Only a font chosen in this run is written: the other "Font" values keep what they were.
    if (fontChanged_) font_.save(profile_);
}

void CMainFrame::CreateBars() {
    wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
    toolbar->SetToolBitmapSize(wxSize(16, 15));
    for (int command : ToolbarCommands()) {
        if (command == 0) {
            toolbar->AddSeparator();
            continue;
        }
        toolbar->AddTool(wx_id(command), to_wx(CommandTip(command)), ToolPicture(command),
                         to_wx(CommandTip(command)), wxITEM_NORMAL);
        toolbar->SetToolLongHelp(wx_id(command), to_wx(CommandPrompt(command)));
    }
    // Realize has to follow the last AddTool, or the tools added after it would not be shown
    // properly.
    toolbar->Realize();
    wxStatusBar* status = CreateStatusBar(kStatusPanes);
    status->SetStatusWidths(kStatusPanes, kStatusWidths);
    // Menu and toolbar prompts go to pane 0, which leaves panes 1 to 3 to the lock keys.
    SetStatusBarPane(0);
    status->SetStatusText(to_wx(platform::ui::framework_texts::Ready));
    platform::ui::set_bar_font(*this, platform::ui::to_wx_font(font_));
}

void CMainFrame::ShowLockKeys() {
    wxStatusBar* status = GetStatusBar();
    // The lock keys can be read on X11 only: a Wayland display keeps them to itself.
    if (!status || wxGetDisplayInfo().type != wxDisplayX11) return;
    const char* names[] = {"CAP", "NUM", "SCRL"};
    const wxKeyCode keys[] = {WXK_CAPITAL, WXK_NUMLOCK, WXK_SCROLL};
    std::string on;
    for (int i = 0; i < 3; ++i)
        on += wxGetKeyState(keys[i]) ? '1' : '0';
    // Idle events come often, so the panes are written only on a change. With caps and scroll lock
    // on, the string is "101" and the panes show CAP, nothing and SCRL. lockKeys_ starts empty, so
    // the first reading is written even when it is "000".
    if (on == lockKeys_) return;
    lockKeys_ = on;
    for (int i = 0; i < 3; ++i)
        status->SetStatusText(on[i] == '1' ? names[i] : "", i + 1);
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    std::string path;
    if (wxDocument* ledger = GetActiveLedger()) {
        // The question is asked only when the close can be vetoed. A cancel returns before the
        // profile is touched.
        if (event.CanVeto() && !ledger->OnSaveModified()) {
            event.Veto();
            return;
        }
        // Saved or let go: the framework's close must not ask again.
        ledger->Modify(false);
        if (ledger->GetDocumentSaved()) path = platform::text::utf8_to_cp932(ledger->GetFilename().utf8_string());
    }
    // Without a ledger, or with one that has no saved file, path is empty and replaces the path
    // remembered before.
    profile_.write_string(kLastSelection, "PSaveFile", path);
    event.Skip();
}

void CMainFrame::OnFont() {
    if (!platform::ui::choose_font(this, font_)) return;
    // tableFont_ must be renewed before the views are updated, since table_font() hands out its
    // address and the tables would otherwise draw with the old font.
    tableFont_ = platform::ui::view_font_of(font_);
    for (wxDocument* document : GetDocumentManager()->GetDocumentsVector())
        document->UpdateAllViews();
    platform::ui::set_bar_font(*this, platform::ui::to_wx_font(font_));
    Refresh();
    fontChanged_ = true;
}

void CMainFrame::OnHelp(unsigned command) {
    switch (command) {
    case CmdHelpFinder:
        help_.request(platform::ui::HelpFinder, 0);
        break;
    case CmdDefaultHelp:
        help_.request(platform::ui::HelpContents, 0);
        break;
    // CmdHelp and CmdContextHelp arrive here. The topic is the help base plus 130 while a ledger
    // is active, plus 128 otherwise.
    default:
        help_.request(platform::ui::HelpContext,
                      platform::ui::kHelpResourceBase + (GetActiveLedger() ? kLedgerResource : kMainFrameResource));
        break;
    }
}

} // namespace tallybook
