// swellstop: shows real dialogs when a display is present; without one every box goes to
// standard error and its question is taken as Cancel.
#include <swellstop/swellstop.h>

#include <platform/message_box.h>
#include <platform/standard_descriptors.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifdef CORVANE_SWELLSTOP_WX
#include <platform/ui/app.h>
#include <wx/init.h>
#endif

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    std::vector<std::string> args(argv + 1, argv + argc);
    platform::set_message_box_handler(swellstop::answer_without_display);
#ifdef CORVANE_SWELLSTOP_WX
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool display = (x11 && *x11) || (wayland && *wayland);
    if (std::getenv("CORVANE_MESSAGE_BOX_LOG")) {
        platform::ui::install_message_box_dialogs(); // the boxes go to the log (window tests)
    } else if (display) {
        wxApp::SetInstance(new platform::ui::App("swellstop"));
        if (wxEntryStart(argc, argv)) {
            int result = 3;
            if (wxTheApp->CallOnInit()) result = swellstop::run(args);
            wxTheApp->OnExit();
            wxEntryCleanup();
            return result;
        }
        platform::set_message_box_handler(swellstop::answer_without_display);
    }
#endif
    return swellstop::run(args);
}
