/*
 * Sets up the program's MDI parent window with its menu, shortcuts, tool bar and status bar, and
 * handles the commands that belong to the window itself. The constructor loads the font from the
 * profile, derives the chart font from it and lends that to the chart windows by pointer. A font
 * change runs through the same two members, then redraws the documents and bars and is saved.
 * Closing stores the placement and stops searches before the toolkit's own close handling runs.
 */
#include "ui/main_frame.h"

#include "rules/command_texts.h"
#include "rules/program_title.h"
#include "ui/spread_document.h"
#include "ui/spread_menus.h"
#include "views/chart_window.h"
#include "views/spread_commands.h"

#include <platform/ui/bar_font.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/font_dialog.h>
#include <platform/ui/frame_placement.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/status_bar.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace corspr {

using platform::ui::to_wx;
using platform::ui::wx_id;

// The placement is built before Create runs, because Create takes its position and size from it.
CMainFrame::CMainFrame(wxDocManager* manager, const platform::Profile& profile)
    : profile_(profile), font_(platform::ui::FontDescription::load(profile_)),
      viewFont_(platform::ui::view_font_of(font_)), placement_(profile_, wxSize(900, 650)) {
    Create(manager, nullptr, wxID_ANY, to_wx(ProgramTitle), placement_.position(), placement_.size(),
           wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
    SetMenuBar(MakeMenuBar(MainResource));
    platform::ui::track_menu_bar(this);
    SetAcceleratorTable(MakeAccelerators(MainResource));
    CreateBars();
    ChartWindow::set_font(&viewFont_);

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    // The handler is copied into the bound lambda, so it outlives this constructor. The event is
    // not skipped, so the command counts as handled here.
    auto bind = [this](int command, auto handler) {
        Bind(
            wxEVT_MENU, [handler](wxCommandEvent&) { handler(); }, wx_id(command));
    };
    bind(CmdFont, [this] { OnFont(); });
    for (int command : {CmdHelpTopics, CmdHelp, CmdContextHelp})
        bind(command, [this, command] { OnHelp(command); });
    bind(CmdToolBar, [this] {
        if (GetToolBar()) GetToolBar()->Show(!GetToolBar()->IsShown());
        // Showing or hiding a bar does not lay out the frame again; the size event makes the
        // client area take up or give back the space.
        SendSizeEvent();
    });
    bind(CmdStatusBar, [this] {
        if (GetStatusBar()) GetStatusBar()->Show(!GetStatusBar()->IsShown());
        SendSizeEvent();
    });
    // The check mark is read from the bar's visibility each time, so no separate flag can drift
    // from it.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(GetToolBar() && GetToolBar()->IsShown()); },
        wx_id(CmdToolBar));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Check(GetStatusBar() && GetStatusBar()->IsShown()); },
        wx_id(CmdStatusBar));
    // GTK's children are tabs: cascading, tiling and arranging have nothing to do.
    for (int command : {CmdCascade, CmdTile, CmdArrange})
        bind(command, [] {});
    placement_.follow(*this);
}

CMainFrame::~CMainFrame() {
    // The chart windows were given the address of a member, which must be withdrawn before that
    // member is destroyed.
    ChartWindow::set_font(nullptr);
}

void CMainFrame::CreateBars() {
    wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
    toolbar->SetName(to_wx("Cor Spreadﾂｰﾙﾊﾞｰ"));
    toolbar->SetToolBitmapSize(wxSize(16, 15));
    for (int command : ToolbarCommands()) {
        // A zero in the command list stands for a separator.
        if (command == 0) {
            toolbar->AddSeparator();
            continue;
        }
        toolbar->AddTool(wx_id(command), to_wx(command_tip(command)), ToolPicture(command),
                         to_wx(command_tip(command)), wxITEM_NORMAL);
        const std::string prompt = command_prompt(command);
        // Only the part before the first line break is shown: "Open\nTip" gives "Open". Without a
        // break, find returns npos and substr keeps the whole text.
        toolbar->SetToolLongHelp(wx_id(command), to_wx(prompt.substr(0, prompt.find('\n'))));
    }
    toolbar->Realize();
    wxStatusBar* status = platform::ui::create_status_bar(*this, 1);
    SetStatusBarPane(0);
    status->SetStatusText(to_wx(platform::ui::framework_texts::Ready));
    platform::ui::set_bar_font(*this, platform::ui::to_wx_font(font_));
}

void CMainFrame::SetStatusText(const std::string& text) {
    if (wxStatusBar* status = GetStatusBar()) status->SetStatusText(to_wx(text));
}

void CMainFrame::ApplyFont() {
    ChartWindow::set_font(&viewFont_);
    for (wxDocument* document : GetDocumentManager()->GetDocumentsVector())
        document->UpdateAllViews();
    platform::ui::set_bar_font(*this, platform::ui::to_wx_font(font_));
}

void CMainFrame::OnFont() {
    // When the dialog reports no choice, the chart font, the views and the profile stay untouched.
    if (!platform::ui::choose_font(this, font_)) return;
    viewFont_ = platform::ui::view_font_of(font_);
    ApplyFont();
    font_.save(profile_);
}

void CMainFrame::OnHelp(unsigned command) {
    if (command == CmdHelpTopics) {
        help_.request(platform::ui::HelpFinder, 0);
        return;
    }
    unsigned long resource = MainResource;
    // With no active document window the main resource number stays. Otherwise the template's
    // document name supplies it, so that name must start with a decimal number: stoul throws on
    // other text.
    if (auto* child = dynamic_cast<wxDocMDIChildFrame*>(GetActiveChild()))
        if (child->GetDocument() && child->GetDocument()->GetDocumentTemplate())
            resource = std::stoul(child->GetDocument()->GetDocumentTemplate()->GetDocumentName().ToStdString());
    help_.request(platform::ui::HelpContext, platform::ui::kHelpResourceBase + resource);
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    placement_.save();
    // The documents then close without asking, a search's among them.
    if (GetDocumentManager()) stop_searches(*GetDocumentManager());
    // Skipping passes the event on to the default handling, which closes the window; without it
    // the frame would stay open.
    event.Skip();
}

} // namespace corspr
