/*
 * Reads and changes single entries in settings text made of [section] lines and key=value lines.
 * Lookups and changes both rest on split_lines and find_entry, so they settle on the same entry
 * when names repeat. The file functions load the whole file, up to MaxFileSize, and pass its text
 * to functions that never touch the disk. A write rebuilds the full text, keeping the other lines'
 * content, and hands it to replace_file.
 */
#include <platform/file_io.h>
#include <platform/paths.h>
#include <platform/private_profile.h>
#include <platform/text_encoding.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace platform::private_profile {

namespace {

using text::trim;

// Compares byte by byte, with ASCII letters equal in either case; 32 is the distance from 'A' to
// 'a'.
bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// The name as compared: ASCII letters in lower case.
std::string folded(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// One line of a file, without its line end.
struct Line {
    // The whole line untrimmed, so that with_value can write back unchanged what it does not
    // replace.
    std::string_view text;
    enum Kind { Other, Section, Entry } kind = Other;
    std::string_view name;  // the section's or the key's
    std::string_view value; // an entry's
};

// The views in the result point into the content, which must outlive them.
std::vector<Line> split_lines(std::string_view content) {
    std::vector<Line> lines;
    while (!content.empty()) {
        std::size_t end = content.find('\n');
        std::string_view text = content.substr(0, end);
        // A last line without a line end is still taken; a final line end adds no empty line after
        // it.
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        Line line;
        line.text = text;
        std::string_view body = trim(text);
        if (!body.empty() && body.front() == '[') {
            // A line that opens a bracket without closing it stays Other and does not end the
            // section before it. Text after the bracket is ignored: "[ a ] x" is section "a".
            std::size_t close = body.find(']');
            if (close != std::string_view::npos) {
                line.kind = Line::Section;
                line.name = trim(body.substr(1, close - 1));
            }
        } else if (!body.empty() && body.front() != ';') {
            // The first equals sign divides, so "path = a=b" has the key "path" and the value
            // "a=b".
            std::size_t equals = body.find('=');
            if (equals != std::string_view::npos) {
                line.kind = Line::Entry;
                line.name = trim(body.substr(0, equals));
                line.value = trim(body.substr(equals + 1));
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Index of the first entry of the key in a matching section, or of nothing.
std::optional<std::size_t> find_entry(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == Line::Section)
            inside = same(line.name, section);
        else if (inside && line.kind == Line::Entry && same(line.name, key))
            return i;
    }
    return std::nullopt;
}

bool has_break(std::string_view text) {
    // The length of 3 is given because a plain literal would end at the NUL, which must be found
    // too.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
}

// Missing is kept apart from Refused so that write may start a new file but never replaces one it
// could not read.
enum class Load { Ok, Missing, Refused };

Load load(const std::string& file, std::string& content) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Load::Missing : Load::Refused;
    struct stat st {};
    // The size is checked before reading, to spare the memory, and again afterwards, since the
    // file may have grown meanwhile. Folders, devices and pipes are refused.
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) <= MaxFileSize &&
              read_all(fd, content) && content.size() <= MaxFileSize;
    ::close(fd);
    return ok ? Load::Ok : Load::Refused;
}

} // namespace

std::string settings_file(std::string_view name) {
    return paths::join(paths::settings_dir(), name);
}

// An entry "key=" gives an empty string; nothing means that there is no such entry.
std::optional<std::string> find_value(std::string_view content, std::string_view section, std::string_view key) {
    std::vector<Line> lines = split_lines(content);
    std::optional<std::size_t> at = find_entry(lines, trim(section), trim(key));
    if (!at) return std::nullopt;
    return std::string(lines[*at].value);
}

std::vector<std::pair<std::string, std::string>> section_entries(std::string_view content, std::string_view section) {
    section = trim(section);
    std::vector<std::pair<std::string, std::string>> entries;
    std::unordered_set<std::string> seen;
    bool inside = false;
    for (const Line& line : split_lines(content)) {
        if (line.kind == Line::Section) {
            inside = same(line.name, section);
        } else if (inside && line.kind == Line::Entry) {
            // The first of several equal keys wins, as in find_entry: with "Size=1" and then
            // "size=2" only "Size" with 1 is listed.
            if (seen.insert(folded(line.name)).second)
                entries.emplace_back(std::string(line.name), std::string(line.value));
        }
    }
    return entries;
}

// Refuses what would not read back as the same entry. A key "a=b" with the value "c" would be read
// as key "a" with "b=c", a key starting with ';' would never be found, and a line break would
// split the entry. Values may hold '=' since only the first one divides.
bool is_writable(std::string_view section, std::string_view key, std::string_view value) {
    section = trim(section);
    key = trim(key);
    return !section.empty() && !key.empty() && !has_break(section) && !has_break(key) && !has_break(value) &&
           section.find(']') == section.npos && key.find('=') == key.npos && key.front() != ';' && key.front() != '[';
}

// Expects names and a value that is_writable accepts; write checks them first. Each line comes out
// with CR LF, whatever it ended with before.
std::string with_value(std::string_view content, std::string_view section, std::string_view key,
                       std::string_view value) {
    section = trim(section);
    key = trim(key);
    std::vector<Line> lines = split_lines(content);
    // A replaced line takes the key as spelled by the caller, and blanks around the value are
    // lost, as they would be on reading.
    const std::string entry = std::string(key) + "=" + std::string(trim(value));
    std::optional<std::size_t> replace = find_entry(lines, section, key);
    // Without the key: after the last non-empty line of the first matching section.
    std::optional<std::size_t> insert_after;
    if (!replace) {
        bool inside = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == Line::Section) {
                // The next section header of any name ends the search once the section was found.
                // For "[a]", "x=1", a blank line and "[b]", a new key of a goes right after "x=1",
                // and the blank line still separates the sections.
                if (insert_after) break;
                inside = same(lines[i].name, section);
                if (inside) insert_after = i;
            } else if (inside && !trim(lines[i].text).empty()) {
                insert_after = i;
            }
        }
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // At most one of replace and insert_after is set, so the entry is written once.
        out += replace && *replace == i ? std::string_view(entry) : lines[i].text;
        out += "\r\n";
        if (insert_after && *insert_after == i) out += entry + "\r\n";
    }
    if (!replace && !insert_after) {
        // Appended piece by piece: no temporaries (and none of GCC 12's false -Wrestrict on
        // "literal" + std::string&& in optimised builds).
        out += '[';
        out += section;
        out += "]\r\n";
        out += entry;
        out += "\r\n";
    }
    return out;
}

// Nothing covers both an unreadable file and an absent entry; a caller who must tell them apart
// uses contents and find_value.
std::optional<std::string> read(const std::string& file, std::string_view section, std::string_view key) {
    std::optional<std::string> content = contents(file);
    if (!content) return std::nullopt;
    return find_value(*content, section, key);
}

std::optional<std::string> contents(const std::string& file) {
    std::string content;
    if (load(file, content) != Load::Ok) return std::nullopt;
    return content;
}

// An unreadable file gives an empty list, the same as a section without entries.
std::vector<std::string> keys(const std::string& file, std::string_view section) {
    std::vector<std::string> names;
    if (std::optional<std::string> content = contents(file))
        for (auto& entry : section_entries(*content, section))
            names.push_back(std::move(entry.first));
    return names;
}

bool write(const std::string& file, std::string_view section, std::string_view key, std::string_view value) {
    if (!is_writable(section, key, value)) return false;
    std::string content;
    // A missing file goes on with empty content and so becomes a new file with just this section
    // and entry.
    if (load(file, content) == Load::Refused) return false;
    std::string updated = with_value(content, section, key, value);
    // load would refuse a larger file, so writing it would make every setting in it unreadable.
    if (updated.size() > MaxFileSize) return false;
    // The mode 0600 applies to a new file only; an existing one keeps its permission bits.
    return replace_file(file, updated, 0600);
}

} // namespace platform::private_profile
