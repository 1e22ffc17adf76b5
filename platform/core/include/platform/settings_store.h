#pragma once
// The settings store: the suite's registry. Two hives, each a text file of keys and typed
// values. Key paths use '\' between parts ("Software\Corvane\Database"); key and value
// names compare without regard to ASCII case. All text is code page 932, byte for byte.
//
//   machine hive: <suite root>/etc/machine.reg   (suite root = the folder above bin/)
//   user hive:    ${XDG_CONFIG_HOME:-~/.config}/corvane/user.reg
//   CORVANE_SETTINGS_DIR=<dir> puts both (machine.reg, user.reg) in <dir>.
//
// Every change is read-modify-written under a lock on a separate, never-renamed lock
// file and written atomically (temporary file, rename). Reads see the file as it is now.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Hive { Machine, User };

enum class ValueType { String, Number, Binary };

struct SettingsValue {
    ValueType type = ValueType::String;
    std::string text;                // String
    std::uint32_t number = 0;        // Number (REG_DWORD)
    std::vector<std::uint8_t> bytes; // Binary
};

namespace settings {

// The file that holds a hive (its folder is not made: writing makes it).
std::string hive_file(Hive hive);
// false when the hive's file exists but cannot be read or parsed: reads then see an empty
// hive, and a caller that must know what is there (unregistration) has to fail.
bool hive_is_readable(Hive hive);

bool key_exists(Hive hive, std::string_view key);
// Creates the key and its parents; true when it exists afterwards.
bool create_key(Hive hive, std::string_view key);

std::optional<SettingsValue> get(Hive hive, std::string_view key, std::string_view name);
std::optional<std::string> get_string(Hive hive, std::string_view key, std::string_view name);
std::optional<std::uint32_t> get_number(Hive hive, std::string_view key, std::string_view name);
std::optional<std::vector<std::uint8_t>> get_binary(Hive hive, std::string_view key, std::string_view name);

// Setting a value creates its key. false when the hive could not be written.
bool set(Hive hive, std::string_view key, std::string_view name, const SettingsValue& value);
bool set_string(Hive hive, std::string_view key, std::string_view name, std::string_view text);
bool set_number(Hive hive, std::string_view key, std::string_view name, std::uint32_t number);
bool set_binary(Hive hive, std::string_view key, std::string_view name, const std::vector<std::uint8_t>& bytes);

// false when the value (or key) was not there or the hive could not be written.
bool delete_value(Hive hive, std::string_view key, std::string_view name);
// Deletes a key with all its subkeys and values.
bool delete_tree(Hive hive, std::string_view key);
// Deletes a key only when it has no subkeys.
bool delete_key(Hive hive, std::string_view key);

// Immediate subkey names and value names, in a stable order (case-insensitive sort).
std::vector<std::string> subkeys(Hive hive, std::string_view key);
std::vector<std::string> value_names(Hive hive, std::string_view key);

} // namespace settings

// The framework's profile calls of a window program map onto
// "Software\Corvane\<application>\<section>" of the user hive.
class Profile {
public:
    explicit Profile(std::string application);
    const std::string& application() const { return application_; }
    std::string key(std::string_view section) const;
    std::string get_string(std::string_view section, std::string_view entry, std::string_view fallback = {}) const;
    int get_int(std::string_view section, std::string_view entry, int fallback) const;
    std::optional<std::vector<std::uint8_t>> get_binary(std::string_view section, std::string_view entry) const;
    bool write_string(std::string_view section, std::string_view entry, std::string_view text) const;
    bool write_int(std::string_view section, std::string_view entry, int value) const;
    bool write_binary(std::string_view section, std::string_view entry, const std::vector<std::uint8_t>& bytes) const;

private:
    std::string application_;
};

} // namespace platform
