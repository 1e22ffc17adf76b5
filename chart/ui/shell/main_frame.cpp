/*
 * Builds the main window and keeps one chosen font in step across bars and views. The profile
 * yields a font description, the views' font is derived from it, and registered receivers get a
 * pointer to that derived font. Receivers are kept outside the frame, so they may register before
 * it exists; the constructor then serves them, and the destructor sends them null. Geometry is
 * saved on close, but a changed font is saved only when the frame is destroyed.
 */
#include "shell/main_frame.h"

#include "shell/chart_window_commands.h"
#include "shell/lumet_commands.h"
#include "shell/lumet_doc_manager.h"
#include "shell/lumet_templates.h"
#include "shell/splash_wnd.h"

#include <platform/ui/app.h>
#include <platform/ui/bar_font.h>
#include <platform/ui/command_ids.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/doc_view.h>
#include <platform/ui/font_dialog.h>
#include <platform/ui/framework_texts.h>
#include <platform/ui/status_bar.h>
#include <platform/ui/wx_canvas.h>
#include <platform/ui/wx_text.h>

#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace chart {

using platform::ui::FontDescription;
using platform::ui::to_wx;
using platform::ui::wx_id;

namespace {

// The help context of the main frame: the framework's resource base plus the frame's resource.
constexpr unsigned long kFrameHelpContext = 0x20000 + 127;

// Set by the constructor and cleared by the destructor, so add_font_receiver can tell whether
// there is a font to hand over yet.
CMainFrame* current_frame = nullptr;

// The list is built on first use, so a receiver can register from another source file's static
// initialisation, whatever the order.
std::vector<CMainFrame::FontReceiver>& font_receivers() {
    static std::vector<CMainFrame::FontReceiver> receivers;
    return receivers;
}

} // namespace

// Members are initialised in their declared order and feed one another: profile_ gives font_ and
// placement_, font_ gives view_font_. Reordering them in the class would read a member before it
// is built.
CMainFrame::CMainFrame(wxDocManager* manager, const platform::Profile& profile)
    : profile_(profile), font_(FontDescription::load(profile_)), view_font_(platform::ui::view_font_of(font_)),
      placement_(profile_, wxSize(800, 600)) {
    Create(manager, nullptr, wxID_ANY, to_wx(kLumetTitle), placement_.position(), placement_.size(),
           wxDEFAULT_FRAME_STYLE | wxFRAME_NO_WINDOW_MENU);
    placement_.follow(*this);
    current_frame = this;
    // Serves the receivers registered before the frame existed; later ones are served by
    // add_font_receiver.
    hand_font_out();
    SetMenuBar(make_main_menu(*manager));
    platform::ui::track_menu_bar(this);
    SetAcceleratorTable(main_accelerators());
    create_bars();

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::on_close, this);
    Bind(wxEVT_MENU, &CMainFrame::on_font, this, wx_id(kCommandFont));
    Bind(
        wxEVT_MENU,
        [manager](wxCommandEvent&) {
            // With another kind of document manager the command does nothing.
            if (auto* lumet = dynamic_cast<LumetDocManager*>(manager)) lumet->close_all_documents();
        },
        wx_id(kCommandCloseAll));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { on_help(platform::ui::HelpFinder, 0); }, wx_id(kCommandHelpFinder));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { on_help(platform::ui::HelpContext, kFrameHelpContext); },
        wx_id(kCommandHelp));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { on_help(platform::ui::HelpContext, kFrameHelpContext); },
        wx_id(kCommandContextHelp));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { on_help(platform::ui::HelpContents, 0); }, wx_id(kCommandDefaultHelp));
    CSplashWnd::ShowOver(this);
}

// The splash goes first because dismissing it still uses the frame as its parent window. The
// receivers hold a pointer into this object, so they must get null before view_font_ dies. They
// stay registered, and a later frame would hand them its own font.
CMainFrame::~CMainFrame() {
    CSplashWnd::Dismiss();
    if (font_changed_) font_.save(profile_);
    current_frame = nullptr;
    for (const FontReceiver& receiver : font_receivers())
        receiver(nullptr);
}

void CMainFrame::add_font_receiver(FontReceiver receiver) {
    if (current_frame) receiver(&current_frame->view_font_);
    font_receivers().push_back(std::move(receiver));
}

// The pointer stays the same for the frame's whole life; on_font replaces the font behind it. The
// repeated call tells receivers that the contents have changed.
void CMainFrame::hand_font_out() {
    for (const FontReceiver& receiver : font_receivers())
        receiver(&view_font_);
}

void CMainFrame::create_bars() {
    wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT);
    toolbar->SetToolBitmapSize(wxSize(16, 15));
    for (int command : toolbar_commands()) {
        // Zero marks a gap, so no real command in the list may have that id.
        if (command == 0) {
            toolbar->AddSeparator();
            continue;
        }
        const CommandTexts& texts = command_texts(command);
        // The tip serves both as the tool's label and as its tooltip; the longer prompt is set
        // separately for the status bar.
        toolbar->AddTool(wx_id(command), to_wx(texts.tip), tool_picture(command), to_wx(texts.tip), wxITEM_NORMAL);
        toolbar->SetToolLongHelp(wx_id(command), to_wx(texts.prompt));
    }
    // wx lays the tools out here, so it has to follow the last AddTool.
    toolbar->Realize();
    wxStatusBar* status = platform::ui::create_status_bar(*this, 1);
    SetStatusBarPane(0);
    // The bars take the chosen font itself, not the one derived for the views.
    platform::ui::set_bar_font(*this, platform::ui::to_wx_font(font_));
    status->SetStatusText(to_wx(platform::ui::framework_texts::Ready));
}

const std::vector<int>& CMainFrame::toolbar_commands() {
    constexpr int Separator = 0;
    static const std::vector<int> commands{kCommandNewChart,
                                           kCommandNewSpreadLedger,
                                           kCommandNewOptionLedger,
                                           kCommandNewSearch,
                                           Separator,
                                           kCommandOpen,
                                           kCommandSave,
                                           Separator,
                                           IdSettings,
                                           IdAdd,
                                           IdDelete,
                                           Separator,
                                           IdReplaceStock,
                                           IdNextStock,
                                           IdPreviousStock,
                                           Separator,
                                           kCommandPrint,
                                           kCommandAbout,
                                           kCommandContextHelp};
    return commands;
}

// Without a status bar the text is dropped.
void CMainFrame::SetStatusText(const std::string& text) {
    if (wxStatusBar* status = GetStatusBar()) status->SetStatusText(to_wx(text));
}

// Skip passes the event on to the framework's own close handling; without it the window would stay
// open.
void CMainFrame::on_close(wxCloseEvent& event) {
    placement_.save();
    event.Skip();
}

// Cancelling leaves everything as it was. Otherwise the new font reaches the receivers before the
// windows are refreshed, so the repaint already uses it. The profile is not written here:
// font_changed_ makes the destructor do that.
void CMainFrame::on_font(wxCommandEvent&) {
    if (!platform::ui::choose_font(this, font_)) return;
    view_font_ = platform::ui::view_font_of(font_);
    hand_font_out();
    for (wxDocument* document : GetDocumentManager()->GetDocumentsVector())
        for (wxView* view : document->GetViewsVector())
            if (auto* shown = dynamic_cast<platform::ui::DocView*>(view); shown && shown->window())
                shown->window()->Refresh();
    platform::ui::set_bar_font(*this, platform::ui::to_wx_font(font_));
    Refresh();
    font_changed_ = true;
}

void CMainFrame::on_help(unsigned command, unsigned long data) {
    help_.request(command, data);
}

} // namespace chart
