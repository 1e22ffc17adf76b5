#pragma once
// The settings store's hives named by their files (see settings_store.h for the file format).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A hive named by its file: the hives of an installation other than the running program's (the
// uninstaller works on those of the installation it removes). A missing file reads as an empty
// hive; a change never creates the file, its folder or its lock file, so a hive that is gone
// stays gone, and a change keeps the file's permissions.
class HiveFile {
public:
    explicit HiveFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    bool exists() const;
    // false when the file exists but cannot be read or parsed.
    bool readable() const;
    bool key_exists(std::string_view key) const;
    std::optional<std::string> get_string(std::string_view key, std::string_view name) const;
    std::optional<std::uint32_t> get_number(std::string_view key, std::string_view name) const;
    // false when the file is missing or could not be written.
    bool set_string(std::string_view key, std::string_view name, std::string_view text) const;
    bool set_number(std::string_view key, std::string_view name, std::uint32_t number) const;
    bool delete_value(std::string_view key, std::string_view name) const;
    bool delete_tree(std::string_view key) const;

private:
    std::string path_;
};

} // namespace platform
