// corspr: the spread program. One runs per user: a second start asks the first to come to the
// front (restored unless maximized) and ends when it answers; when it does not, the second runs
// on as a further instance. A start that handed over ends without touching the profile.
#include "rules/program_title.h"
#include "ui/corspr_app.h"

#include <platform/standard_descriptors.h>
#include <platform/ui/instance_hand_over.h>

#include <wx/init.h>

namespace {

constexpr int kAnswerMs = 5000;

} // namespace

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    platform::ui::RaiseStart start = platform::ui::lock_or_raise(corspr::InstanceName, kAnswerMs);
    if (start.raised) return 0;
    // The application object keeps the lock for the program's life; the toolkit takes it over and
    // deletes it.
    wxApp::SetInstance(new corspr::CCorsprApp(std::move(start.lock)));
    // The program takes no command line.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    (void)argc;
    int code = wxEntry(toolkitArgc, toolkitArgv);
    return code < 0 ? 1 : code;
}
