// corvane-install --check PREFIX
// corvane-install PREFIX [--autostart] [--demo]
// The first tells whether PREFIX may take the suite (before anything is copied into it); the
// second, run as PREFIX/bin/corvane-install after the copy, completes the installation.
#include "installer.h"

#include <platform/standard_descriptors.h>
#include <platform/text_encoding.h>

#include <string>
#include <string_view>
#include <unistd.h>

namespace {

int usage() {
    platform::text::write_console(STDERR_FILENO, "usage: corvane-install --check PREFIX\n"
                                                 "       corvane-install PREFIX [--autostart] [--demo]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    platform::ensure_standard_descriptors();
    bool check = false;
    corvane_install::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (arg == "--autostart")
            options.autostart = true;
        else if (arg == "--demo")
            options.demo = true;
        else if (!arg.empty() && arg.front() != '-' && options.prefix.empty())
            options.prefix = arg;
        else
            return usage();
    }
    if (options.prefix.empty() || (check && (options.autostart || options.demo))) return usage();
    if (check) {
        const std::string error = corvane_install::check_prefix(options.prefix);
        if (error.empty()) return 0;
        platform::text::write_console(STDERR_FILENO, "corvane-install: " + error + "\n");
        return 1;
    }
    return corvane_install::install(options);
}
