/*
 * Turns the text of a desktop entry into a Shortcut and tests which folder a target lies in.
 * ReadShortcut walks the lines of the entry's main group, undoes the general string escapes of
 * each value, and only then hands Exec to split_exec, which applies the quoting rules of command
 * lines. The order matters because the two layers of backslashes nest. Each failure leaves the
 * caller's Shortcut in its default state.
 */
#include "desktop_entry.h"

#include <platform/paths.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace coruinst {

namespace {

std::string trim(const std::string& s) {
    std::string::size_type begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    std::string::size_type end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

// The escapes every string value may hold: \s \n \t \r \\.
std::string unescape_value(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // An unknown escape keeps its backslash, so that \" or \$ reaches split_exec intact.
        default: out += '\\'; out += value[i]; break;
        }
    }
    return out;
}

// Matches whole two-character words only: %f is a field code, --file=%f is not.
bool is_field_code(const std::string& word) {
    return word.size() == 2 && word[0] == '%' && std::string("fFuUdDnNickvm").find(word[1]) != std::string::npos;
}

// Splits an Exec value into its words: blanks separate them, double quotes group them (inside,
// a backslash escapes '"', '`', '$' and '\'), "%%" is a '%', a word that is a field code goes.
std::optional<std::vector<std::string>> split_exec(const std::string& exec) {
    std::vector<std::string> words;
    std::string word;
    // in_word lets an empty pair of quotes count as a word, while a run of blanks adds none;
    // was_quoted keeps a quoted "%f" as plain text. For example, "/opt/a b/run" -x %f gives the
    // two words /opt/a b/run and -x.
    bool in_word = false, quoted = false, was_quoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size() && std::string("\"`$\\").find(exec[i + 1]) != std::string::npos) {
                word += exec[++i];
            } else {
                word += c;
            }
        } else if (c == ' ' || c == '\t') {
            if (in_word && (was_quoted || !is_field_code(word))) words.push_back(word);
            word.clear();
            in_word = was_quoted = false;
        } else if (c == '"') {
            // A quote may open in the middle of a word and does not end it: a"b c"d is the one
            // word ab cd.
            quoted = in_word = was_quoted = true;
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            word += '%';
            ++i;
            in_word = true;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quoted) return std::nullopt;
    if (in_word && (was_quoted || !is_field_code(word))) words.push_back(word);
    return words;
}

} // namespace

int ReadShortcut(const std::string& path, Shortcut& shortcut) {
    shortcut = Shortcut{};
    if (path.empty()) return -1;
    std::ifstream in(path, std::ios::binary);
    if (!in) return -1;
    std::ostringstream content;
    content << in.rdbuf();
    if (!in.good() && !in.eof()) return -1;
    const std::string text = content.str();
    if (text.empty()) return -1;

    std::istringstream lines(text);
    std::string line;
    bool seen_group = false, in_group = false;
    std::optional<std::string> exec;
    while (std::getline(lines, line)) {
        // getline leaves the carriage return of a CRLF line, and trim strips only blanks and tabs.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (t[0] == '[') {
            // Any other group header switches reading off, so the Exec of a later action group
            // cannot be taken for the main one.
            in_group = t == "[Desktop Entry]";
            seen_group = seen_group || in_group;
            continue;
        }
        if (!in_group) continue;
        // Only the first = divides key and value; the value may hold more, as in Exec=env A=1 run.
        std::string::size_type eq = t.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(t.substr(0, eq));
        // Trimming comes first, so that a blank written as \s at either end of the value survives.
        const std::string value = unescape_value(trim(t.substr(eq + 1)));
        // The first occurrence of a key counts.
        if (key == "Exec" && !exec) exec = value;
        else if (key == "Path" && shortcut.working_folder.empty()) shortcut.working_folder = value;
        else if (key == "Icon" && shortcut.icon.empty()) shortcut.icon = value;
    }
    if (!seen_group) {
        shortcut = Shortcut{};
        return -2;
    }
    // A missing Exec and an unclosed quote both end up as nullopt; an Exec of just "" gives one
    // empty word, which cannot be a target.
    auto words = exec ? split_exec(*exec) : std::nullopt;
    if (!words || words->empty() || words->front().empty()) {
        shortcut = Shortcut{};
        return -3;
    }
    shortcut.target = words->front();
    for (std::size_t i = 1; i < words->size(); ++i) {
        if (i > 1) shortcut.arguments += ' ';
        shortcut.arguments += (*words)[i];
    }
    shortcut.show_command = 1;
    return 0;
}

// Only the folder is resolved, not the target's last part, so a link in the folder counts as lying
// there. /opt/app/run is compared by the real path of /opt/app, and /run by that of the root.
bool target_lies_directly_in(const std::string& target, const std::string& folder_real) {
    if (target.empty() || target[0] != '/') return false;
    std::string::size_type slash = target.rfind('/');
    const std::string folder = slash == 0 ? "/" : target.substr(0, slash);
    return platform::paths::real_path(folder) == folder_real;
}

} // namespace coruinst
