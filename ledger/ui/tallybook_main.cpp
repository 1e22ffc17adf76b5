// tallybook [FILE]: the position ledger. One runs per user: a second start brings the first
// forward and ends (its file is not passed on); when the first does not answer, the second runs
// on as a further instance.
#include "engine/ledger_profile.h"
#include "ui/tallybook_app.h"

#include <platform/program_link.h>
#include <platform/ui/instance_hand_over.h>
#include <platform/standard_descriptors.h>

#include <wx/init.h>

#include <cstdio>
#include <filesystem>

namespace {

constexpr int kAnswerMs = 5000;

} // namespace

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    if (argc > 2) {
        std::fputs("usage: tallybook [FILE]\n", stderr);
        return 1;
    }
    platform::ui::RaiseStart start = platform::ui::lock_or_raise(tallybook::kInstanceName, kAnswerMs);
    if (start.raised) return 0;
    std::string file;
    if (argc == 2 && argv[1][0] != '\0') {
        std::error_code error;
        file = std::filesystem::absolute(argv[1], error).string();
        if (error) file = argv[1];
    }
    // The application object owns what this start found; the toolkit takes it over and deletes it.
    wxApp::SetInstance(new tallybook::CTallybookApp(file, std::move(start.lock)));
    // The toolkit sees no argument of ours: a file named like one of its options stays a file.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {argv[0], nullptr};
    int code = wxEntry(toolkitArgc, toolkitArgv);
    return code < 0 ? 1 : code;
}
