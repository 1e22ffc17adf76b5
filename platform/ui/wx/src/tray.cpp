// Whether the desktop has a tray for the programs' icons.
#include <platform/ui/app.h>

#include <wx/taskbar.h>

namespace platform::ui {

bool tray_available() {
    return wxTaskBarIcon::IsAvailable();
}

} // namespace platform::ui
