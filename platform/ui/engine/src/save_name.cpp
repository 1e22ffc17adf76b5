/*
 * Completes a chosen save path with the default extension, and gives nothing when the path is
 * empty or overwriting is declined.
 */
#include <platform/ui/save_name.h>

#include <sys/stat.h>

namespace platform::ui {

std::optional<std::string> complete_save_name(std::string path, const std::string& default_extension,
                                              bool overwrite_prompt,
                                              const std::function<bool(const std::string&)>& confirm_overwrite) {
    if (path.empty()) return std::nullopt;
    std::string::size_type slash = path.rfind('/');
    std::string::size_type dot = path.rfind('.');
    // A dot in a folder name or right after the slash does not count: "a.b/c" and "a/.c" both get
    // the extension.
    bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    if (has_extension || default_extension.empty()) return path;
    path += "." + default_extension;
    struct stat st {};
    if (overwrite_prompt && ::stat(path.c_str(), &st) == 0 && !confirm_overwrite(path)) return std::nullopt;
    return path;
}

} // namespace platform::ui
