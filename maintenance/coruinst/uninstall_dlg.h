#pragma once
// The uninstaller's dialog: the status text, OK and Cancel. OK starts the run (after asking),
// which goes on a worker thread posting its statuses; at its end OK closes the dialog.
#include "uninstaller.h"

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

class wxButton;
class wxStaticText;
class wxTextCtrl;

namespace coruinst {

class CUninstallDlg : public wxDialog {
public:
    // `done` gets the program's exit code when the dialog ends.
    CUninstallDlg(Places places, InstallRecord record, std::function<void(int)> done);
    ~CUninstallDlg() override;

    int status() const { return status_; }
    // Shows status 0 to 7 and enables the buttons as it allows; at statuses 6 and 7, the list of
    // what stays.
    void show_status(int status);
    // One item that stays (a line naming it, code page 932).
    void add_item_left(const std::string& text);

private:
    void on_ok();
    void on_cancel();
    void finish(int exit_code);

    Places places_;
    InstallRecord record_;
    std::function<void(int)> done_;
    int status_ = 0;
    wxStaticText* text_ = nullptr;
    wxTextCtrl* items_left_ = nullptr;    // shown when the run has ended and something stays
    std::vector<std::string> lines_left_; // code page 932
    wxButton* ok_ = nullptr;
    wxButton* cancel_ = nullptr;
    std::thread worker_;
};

} // namespace coruinst
