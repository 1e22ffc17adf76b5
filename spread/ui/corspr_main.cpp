// corspr: the spread program. One runs per user: a second start asks the first to come to the
// front (restored unless maximized) and ends when it answers; when it does not, the second runs
// on as a further instance. A start that handed over ends without touching the profile.
#include "rules/program_title.h"
#include "ui/corspr_app.h"

#include <platform/program_link.h>
#include <platform/standard_descriptors.h>

#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(corspr::CCorsprApp);

namespace {

constexpr int kAnswerMs = 5000;

} // namespace

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    auto lock = platform::InstanceLock::acquire(corspr::InstanceName);
    if (!lock)
        if (auto first = platform::find_program_by_name(corspr::InstanceName))
            if (platform::raise_program(*first, kAnswerMs)) return 0;
    corspr::CCorsprApp::SetStart(std::move(lock));
    // The program takes no command line.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    (void)argc;
    int code = wxEntry(toolkitArgc, toolkitArgv);
    return code < 0 ? 1 : code;
}
