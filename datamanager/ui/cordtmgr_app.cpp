// cordtmgr: the data manager, the suite's only writer of the price database. The write lock is
// taken when the application object is built, before the toolkit starts; a refusal ends the
// program with the library's message and exit code 1.
#include "main_frame.h"

#include <engine/download_settings.h>
#include <engine/engine_clock.h>

#include <ledra/db_lock.h>

#include <platform/message_box.h>
#include <platform/standard_descriptors.h>
#include <platform/ui/app.h>

#include <wx/init.h>

#include <clocale>
#include <csignal>
#include <cstdlib>

namespace cordtmgr {

class CCorchartApp : public platform::ui::App {
public:
    CCorchartApp() : App(datamanager::DownloadSettings::application) {}

    bool OnInit() override {
        std::setlocale(LC_ALL, "C");
        if (!App::OnInit()) return false;
        // A box without a caption carries the program's title, as the framework's boxes do.
        auto shown = platform::set_message_box_handler({});
        platform::set_message_box_handler([shown](const platform::MessageBoxRequest& r) {
            if (!r.caption.empty()) return shown(r);
            platform::MessageBoxRequest titled = r;
            titled.caption = datamanager::DownloadSettings::application;
            return shown(titled);
        });
#ifdef CORVANE_TEST_HOOKS
        // Test build only: tests fix "today" (yy/mm/dd); read only when set.
        if (const char* today = std::getenv("CORVANE_TODAY"); today && *today) {
            ledra::Date date(today);
            if (date) datamanager::EngineClock::set_today(date);
        }
#endif
        auto* frame = new CMainFrame();
        SetTopWindow(frame);
        if (profile().get_int("Geometry", "Maximized", 0) == 1) frame->Maximize();
        frame->Show();
        // The frame's keys (F1, F5, F6) reach wx through a focused window of its own.
        frame->GetClientWindow()->SetFocus();
        return true;
    }

private:
    ledra::DBWriteLock lock_;
};

} // namespace cordtmgr

wxIMPLEMENT_APP_NO_MAIN(cordtmgr::CCorchartApp);

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    // The database grows as data comes in: under a file-size limit (ulimit -f) its growth must
    // fail with its error, which the run reports and takes back, instead of the limit's signal
    // ending the program in the middle of a write.
    std::signal(SIGXFSZ, SIG_IGN);
    // One data manager per user; the library's lock normally ends a second one before this.
    auto instance = platform::InstanceLock::acquire("Wnd_cordtmgr");
    if (!instance) {
        if (auto first = platform::find_program_by_name("Wnd_cordtmgr")) platform::raise_program(*first);
        return 0;
    }
    return wxEntry(argc, argv);
}
