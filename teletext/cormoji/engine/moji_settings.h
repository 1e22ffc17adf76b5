#pragma once
// The receiver's settings file "CorMoji.ini" in the user's settings folder: the tuner and its
// line in [Properties], and the name table, one section a hundred codes ("1300" holds the names
// of codes 1300-1399 under keys "1301" ...), each value the names separated by ":".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cormoji {

// The tuners and the saved capture, as "Hardware" numbers them.
enum class Hardware { Txr301 = 0, Kc20w = 1, SavedFile = 2 };

struct Properties {
    int hardware = 0;
    std::string port;
    int station = 0;
    int channel = 0;
    std::string programs;
};

// At most this many programs come out of a "Programs" value.
inline constexpr std::size_t MaxPrograms = 1024;
// At most this many codes go into a name table.
inline constexpr std::size_t MaxNameCodes = 9000;

// Program numbers of a "Programs" value: numbers and ranges "a-b" separated by blanks, tabs or
// commas, up to the first other character; ranges taken ascending, the whole sorted (repeats
// kept), at most MaxPrograms. A "-" without a number before it ends the list.
std::vector<std::uint16_t> parse_programs(const std::string& text);

// The device of a port setting: "COMn" is /dev/ttyS(n-1); anything else is a device path.
std::string port_device(const std::string& port);

// The code a user typed for a name: exactly four characters, a number from 1000 to 9999;
// -1 for anything else.
int parse_code(const std::string& text);

class MojiSettings {
public:
    // The file in the user's settings folder.
    MojiSettings();
    explicit MojiSettings(std::string file) : file_(std::move(file)) {}
    const std::string& file() const { return file_; }

    // Numbers read as the leading digits of their value; a missing value is its default.
    Properties properties() const;
    // Writes what the settings dialog's OK writes; a channel of 0 is written as an empty value.
    bool write_properties(const Properties& properties) const;

    // "code=names,code=names..." for the page reader: sections "1000" to "9900" in order, the
    // codes of each ascending. `each_code` runs before each code is added (progress, cancel).
    std::string name_table(const std::function<void(std::size_t done, std::size_t count)>& each_code = {}) const;
    // Adds a name to a code: appended after ":" when the code has names already.
    bool register_name(int code, const std::string& name) const;

private:
    std::string file_;
};

} // namespace cormoji
