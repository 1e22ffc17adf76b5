#pragma once
// The uninstaller's dialog: the status text, OK and Cancel. OK starts the run (after asking),
// which goes on a worker thread posting its statuses; at its end OK closes the dialog.
#include "uninstaller.h"

#include <wx/dialog.h>

#include <functional>
#include <thread>

class wxButton;
class wxStaticText;

namespace coruinst {

class CUninstallDlg : public wxDialog {
public:
    // `done` gets the program's exit code when the dialog ends.
    CUninstallDlg(Places places, InstallRecord record, std::function<void(int)> done);
    ~CUninstallDlg() override;

    int status() const { return status_; }
    // Shows status 0 to 7 and enables the buttons as it allows.
    void show_status(int status);

private:
    void on_ok();
    void on_cancel();
    void finish(int exit_code);

    Places places_;
    InstallRecord record_;
    std::function<void(int)> done_;
    int status_ = 0;
    wxStaticText* text_ = nullptr;
    wxButton* ok_ = nullptr;
    wxButton* cancel_ = nullptr;
    std::thread worker_;
};

} // namespace coruinst
