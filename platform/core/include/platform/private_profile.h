#pragma once
// Private-profile files: the INI settings files that programs keep of their own ("[section]"
// lines, "key=value" lines, ";" comment lines; code page 932 bytes as they are). They lie in
// the user's settings folder (paths::settings_dir(), created with mode 0700 when missing),
// never beside the program or in the current directory.
//
// Sections and keys compare without regard to ASCII case; blanks around keys and values are
// trimmed; the first matching key wins. A write replaces the first matching key, or appends it
// to the first matching section, or to a new section at the end; the file is written whole,
// atomically, with CR LF line ends (reads also accept LF).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::private_profile {

// Files above this size are refused whole (read as missing, never rewritten).
inline constexpr std::size_t MaxFileSize = 1 << 20;

// The path of a settings file of that name in the user's settings folder (which is created).
std::string settings_file(std::string_view name);

// The value of a key in the text of a file; nothing when absent.
std::optional<std::string> find_value(std::string_view content, std::string_view section, std::string_view key);
// The text of a file with the key set to the value.
std::string with_value(std::string_view content, std::string_view section, std::string_view key,
                       std::string_view value);
// The keys of a section in the text of a file, in file order, each once (as first written),
// with its value (the one a read finds).
std::vector<std::pair<std::string, std::string>> section_entries(std::string_view content, std::string_view section);
// Whether a section, key or value can be written: no line breaks or NUL bytes anywhere, no
// "]" in a section, no "=" in a key, no leading ";" or "[" in a key, no empty section or key.
bool is_writable(std::string_view section, std::string_view key, std::string_view value);

// The key's value in the file; nothing when the file or the key is missing, or the file
// cannot be read or is too large.
std::optional<std::string> read(const std::string& file, std::string_view section, std::string_view key);
// The keys of a section in the file, in file order, each once; empty when the file or the
// section is missing, or the file cannot be read or is too large.
std::vector<std::string> keys(const std::string& file, std::string_view section);
// The whole text of the file as reads see it; nothing when it is missing, unreadable or too
// large. Many reads of one file go faster over this with find_value and section_entries.
std::optional<std::string> contents(const std::string& file);
// Sets the key in the file (made when missing, mode 0600). false when the names or value
// cannot be written, the file is too large or unreadable, or the write failed; the file then
// stays as it was.
bool write(const std::string& file, std::string_view section, std::string_view key, std::string_view value);

} // namespace platform::private_profile
