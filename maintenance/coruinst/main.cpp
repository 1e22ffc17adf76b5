// CORUINST: removes the installation it belongs to, after checking the install record and
// closing the launcher. Exit 0 all removed, 1 some items left, 2 refused, 3 cancelled.
#include "uninstall_dlg.h"
#include "uninstall_strings.h"
#include "uninstaller.h"

#include <platform/message_box.h>
#include <platform/standard_descriptors.h>
#include <platform/ui/app.h>

#include <wx/init.h>

namespace coruinst {

class CUninstallApp : public platform::ui::App {
public:
    CUninstallApp() : App(kAppTitle) {}

    bool OnInit() override {
        if (!App::OnInit()) return false;
        Places places = Places::of_this_program();
        RecordCheck check = check_install(places);
        if (check.refusal != 0) {
            platform::message_box(check.message, kAppTitle, platform::MbButtons::Ok,
                                  platform::MbIcon::Error);
            return false;
        }
        // Held for the whole run: a launcher started meanwhile finds it taken and ends.
        launcher_lock_ = close_launcher(places.launcher_channel);
        if (!launcher_lock_) return false;
        auto* dialog = new CUninstallDlg(std::move(places), std::move(check.record), [](int code) { exit_code = code; });
        SetTopWindow(dialog);
        dialog->Show();
        return true;
    }

    static inline int exit_code = kExitRefused;

private:
    std::unique_ptr<platform::InstanceLock> launcher_lock_;
};

} // namespace coruinst

wxIMPLEMENT_APP_NO_MAIN(coruinst::CUninstallApp);

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    wxEntry(argc, argv);
    return coruinst::CUninstallApp::exit_code;
}
