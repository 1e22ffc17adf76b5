/*
 * Finds a named program by trying three fixed folders, the first match winning.
 */
#include "desktop_tool.h"

#include <platform/paths.h>

#include <sys/stat.h>
#include <unistd.h>

namespace install_record {

std::string desktop_tool(const std::string& name) {
    for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
        const std::string tool = platform::paths::join(folder, name);
        struct stat st {};
        // stat follows links, so a link to a program counts.
        if (::stat(tool.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(tool.c_str(), X_OK) == 0) return tool;
    }
    return {};
}

} // namespace install_record
