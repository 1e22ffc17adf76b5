#pragma once
// The launcher's main dialog: a button per program, the running labels, the 250 ms timer,
// the tray icon, the menus standing in for the system menu, and the channel.
#include "engine/launcher_rules.h"
#include "engine/program_table.h"
#include "engine/startup_entry.h"

#include <platform/program_link.h>
#include <platform/ui/command_menu.h>
#include <platform/ui/html_help.h>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/taskbar.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>

#include <map>
#include <memory>

namespace launcher {

// Routes a dialog's help requests to the program's help book.
class CDialogWithHtmlHelp : public wxDialog {
public:
    using wxDialog::wxDialog;
    void help(unsigned command, unsigned long data);
};

class CCorMenuDlg : public CDialogWithHtmlHelp, public ChannelHost, public ExitHost {
public:
    CCorMenuDlg();
    ~CCorMenuDlg() override;

    // Registers the channel once the dialog can answer it. A launcher without its channel still
    // runs: other programs then do not find it, as when none runs.
    void open_channel();
    void run_command(int id);

    // ChannelHost
    void leave_tray_or_raise() override;
    void apply_startup_tray_state() override;
    void end_for_client() override;
    // ExitHost
    int window_left() override;
    int window_top() override;
    bool in_tray() override { return tray_; }
    bool ask_startup(bool& remove_entry, bool& dont_ask_again) override;

private:
    void build_controls();
    // The stored position, when the window fits the screen there, and the start-up tray state.
    void place_as_stored();
    // The system menu's stand-in, and the iconising that stands in for the tray without one.
    void bind_system_menu();
    void make_tray_icon();
    void on_timer();
    void set_tray(bool state, bool forced);
    platform::ui::CommandMenu build_system_menu();
    platform::ui::CommandMenu build_tray_menu();
    void show_tray_menu();
    void show_properties();
    void show_versions();
    void exit_command();
    platform::LinkAnswer answer(const platform::LinkRequest& request);

    ProgramTable table_;
    StartupEntry startup_;
    WindowPos start_pos_;
    bool tray_ = false;
    bool modal_ = false;
    bool first_show_ = true;
    bool ending_ = false;
    int last_count_ = 0;
    wxRect start_rect_;
    wxIcon icon_;
    wxTimer timer_;
    std::unique_ptr<wxTaskBarIcon> tray_icon_;
    std::unique_ptr<platform::ProgramLink> link_;
    std::map<int, wxToggleButton*> buttons_;
    std::map<int, wxWindow*> controls_; // statics and labels by id
    std::map<int, int> tooltips_;       // control id -> string shown
};

} // namespace launcher
