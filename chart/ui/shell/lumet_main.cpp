// lumet [FILE]: the charting program. One runs per user: a second start hands its file (made
// absolute against the folder it was started in) to the first and ends before making any window.
#include "shell/lumet_app.h"
#include "shell/lumet_templates.h"
#include "shell/lumet_wiring.h"
#include "wiring/chart_templates.h"
#include "wiring/name_group_template.h"

#include <platform/standard_descriptors.h>
#include <platform/ui/instance_hand_over.h>

#include <wx/init.h>

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    if (argc > 2) {
        std::fputs("usage: lumet [FILE]\n", stderr);
        return 1;
    }
    std::string file;
    if (argc == 2 && argv[1][0] != '\0') {
        std::error_code error;
        file = std::filesystem::absolute(argv[1], error).string();
        if (error) {
            std::fputs("lumet: the file's folder cannot be found\n", stderr);
            return 1;
        }
    }
    platform::ui::InstanceStart start = platform::ui::lock_or_hand_over(chart::kInstanceName, file);
    if (start.handed_over) return 0;
    chart::wire_lumet_documents();
    chart::wire_chart_templates();
    chart::wire_name_group_template();
    // The application object keeps the lock for the program's life; the toolkit takes it over and
    // deletes it.
    wxApp::SetInstance(new chart::LumetApp(file, std::move(start.lock)));
    // The toolkit sees no argument of ours: a file named like one of its options stays a file.
    int toolkit_argc = 1;
    char* toolkit_argv[] = {argv[0], nullptr};
    int code = wxEntry(toolkit_argc, toolkit_argv);
    return code < 0 ? 1 : code;
}
