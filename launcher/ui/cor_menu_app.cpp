// CorMenu: one launcher per user. A second start hands over to the first (out of the tray or
// to the front) and ends; one that finds the first still starting (locked but not answering
// yet) ends without handing over. The hand-over is posted: a hung first launcher does not
// hold up the second.
#include "cor_menu_dlg.h"
#include "engine/launcher_ids.h"
#include "engine/launcher_strings.h"

#include <platform/program_link.h>
#include <platform/standard_descriptors.h>
#include <platform/ui/app.h>

#include <wx/init.h>

namespace launcher {

class CCorMenuApp : public platform::ui::App {
public:
    CCorMenuApp() : App(kAppTitle) {}
    bool OnInit() override {
        if (!App::OnInit()) return false;
        auto* dialog = new CCorMenuDlg();
        SetTopWindow(dialog);
        if (!dialog->in_tray()) dialog->Show();
        dialog->open_channel();
        return true;
    }
};

} // namespace launcher

wxIMPLEMENT_APP_NO_MAIN(launcher::CCorMenuApp);

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    auto instance = platform::InstanceLock::acquire(launcher::kChannelName);
    if (!instance) {
        if (auto first = platform::find_program_by_name(launcher::kChannelName))
            platform::post_request(*first, {platform::LinkRequestKind::Message, launcher::LeaveTrayOrRaise, {}});
        return 0;
    }
    return wxEntry(argc, argv);
}
