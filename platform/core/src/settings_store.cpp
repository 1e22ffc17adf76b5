/*
 * Keeps registry-like settings, a tree of keys with typed values, in text files. No tree is cached
 * between calls: a read parses the whole file, looks up its answer and drops the tree. A change
 * takes a lock file, parses the hive afresh, edits the tree and writes the whole file back. The
 * same tree code serves the two standard hives, hives named by a path, and the per-application
 * profile, which lives in the user hive. Names compare without regard to ASCII case, and text is
 * walked by whole code page 932 characters.
 */
#include <platform/file_io.h>
#include <platform/hive_file.h>
#include <platform/paths.h>
#include <platform/settings_store.h>
#include <platform/text_encoding.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// A hive file looks like this (code page 932 throughout):
//
//   ; corvane settings
//   [Software\Corvane\Database]
//   "Path"=string:"C:\\data"
//   ""=dword:0000000a
//   "Window"=hex:01,02,ff
//
// Key paths are written as they are, the '\' between parts included; inside them '%',
// control bytes and a lead byte without its trail byte are written as %HH. Value names and
// strings are quoted; '"', '\', control bytes and a lone lead byte are escaped (\", \\, \xHH).
// A double-byte character is always copied whole, so a trail byte 0x5C is never mistaken for
// a separator or an escape. The empty name is the key's default value.

namespace platform {

namespace {

// The range includes 0x5C, the code of '\', which is why the code here steps by char_len and not
// byte by byte.
bool is_trail(unsigned char c) {
    return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// Length of the character at s[i]: 2 for a lead byte followed by a trail byte, else 1.
std::size_t char_len(std::string_view s, std::size_t i) {
    // The caller must pass i < s.size(). A lead byte at the very end has no partner and counts as
    // a single character.
    auto c = static_cast<unsigned char>(s[i]);
    if (text::is_cp932_lead(c) && i + 1 < s.size() && is_trail(static_cast<unsigned char>(s[i + 1]))) return 2;
    return 1;
}

// Folds ASCII letters only, to upper case as the registry does (so "a_b" sorts after "aab");
// both bytes of a double-byte character stay as they are.
std::string fold(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        std::size_t n = char_len(out, i);
        if (n == 1 && out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
        i += n;
    }
    return out;
}

// Orders names by their folded form, so "Path" and "PATH" are one entry, and the spelling that was
// inserted first is the one kept. is_transparent lets find() take a string_view without building a
// std::string key.
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        std::string fa = fold(a), fb = fold(b);
        return std::string_view(fa) < std::string_view(fb);
    }
};

// One node of the tree. Subkeys are owned through unique_ptr, so erasing an entry frees the whole
// branch below it, and a Key can be moved but not copied.
struct Key {
    std::map<std::string, SettingsValue, NameLess> values;
    std::map<std::string, std::unique_ptr<Key>, NameLess> subkeys;
};

// Splits a key path at the '\' separators that are characters of their own.
std::vector<std::string> split_path(std::string_view path) {
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < path.size();) {
        std::size_t n = char_len(path, i);
        if (n == 1 && path[i] == '\\') {
            // Empty parts are dropped, so a leading, trailing or doubled separator makes no
            // difference: "\A\\B\" gives the parts A and B.
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current.append(path.substr(i, n));
        }
        i += n;
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

// An empty path names the root itself, so the result is then never null. The pointer belongs to
// the tree and is valid only while that tree lives.
Key* find_key(Key& root, std::string_view path) {
    Key* key = &root;
    for (const std::string& part : split_path(path)) {
        auto it = key->subkeys.find(part);
        if (it == key->subkeys.end()) return nullptr;
        key = it->second.get();
    }
    return key;
}

// Creates whatever parts of the path are missing and returns the last one; keys that already exist
// keep their contents and their spelling.
Key* make_key(Key& root, std::string_view path) {
    Key* key = &root;
    for (const std::string& part : split_path(path)) {
        auto& slot = key->subkeys[part];
        if (!slot) slot = std::make_unique<Key>();
        key = slot.get();
    }
    return key;
}

// false when the value (or its key) is not there.
bool erase_value(Key& root, std::string_view key, std::string_view name) {
    Key* k = find_key(root, key);
    if (!k) return false;
    auto it = k->values.find(name);
    if (it == k->values.end()) return false;
    k->values.erase(it);
    return true;
}

// ---- writing ----

const char hex_digits[] = "0123456789abcdef";

void put_hex(std::string& out, unsigned char c) {
    out += hex_digits[c >> 4];
    out += hex_digits[c & 15];
}

void put_key_part(std::string& out, std::string_view part) {
    for (std::size_t i = 0; i < part.size();) {
        std::size_t n = char_len(part, i);
        auto c = static_cast<unsigned char>(part[i]);
        if (n == 2) {
            out.append(part.substr(i, 2));
        } else if (c < 0x20 || c == 0x7F || c == '%' || text::is_cp932_lead(c)) {
            out += '%';
            put_hex(out, c);
        } else {
            out += static_cast<char>(c);
        }
        i += n;
    }
}

void put_quoted(std::string& out, std::string_view s) {
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n = char_len(s, i);
        auto c = static_cast<unsigned char>(s[i]);
        if (n == 2) {
            out.append(s.substr(i, 2));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F || text::is_cp932_lead(c)) {
            out += "\\x";
            put_hex(out, c);
        } else {
            out += static_cast<char>(c);
        }
        i += n;
    }
    out += '"';
}

void put_value(std::string& out, const SettingsValue& value) {
    switch (value.type) {
    case ValueType::String:
        out += "string:";
        put_quoted(out, value.text);
        break;
    case ValueType::Number: {
        out += "dword:";
        // Takes the number four bits at a time from the top, always giving eight digits: 10
        // becomes 0000000a.
        for (int shift = 28; shift >= 0; shift -= 4)
            out += hex_digits[(value.number >> shift) & 15];
        break;
    }
    case ValueType::Binary:
        out += "hex:";
        for (std::size_t i = 0; i < value.bytes.size(); ++i) {
            if (i) out += ',';
            put_hex(out, value.bytes[i]);
        }
        break;
    }
}

// Recurses depth first. `path` is already in its escaped form, so only the new part is escaped at
// each level. The root has no line of its own, so values placed directly in it would not be
// written; the setters refuse an empty key path for that reason.
void write_key(std::string& out, const std::string& path, const Key& key) {
    // A key is written when it holds values or has no subkeys (an empty key must survive);
    // keys with subkeys are implied by their children's paths.
    if (!path.empty() && (!key.values.empty() || key.subkeys.empty())) {
        out += '[';
        out += path;
        out += "]\n";
        for (const auto& [name, value] : key.values) {
            put_quoted(out, name);
            out += '=';
            put_value(out, value);
            out += '\n';
        }
        out += '\n';
    }
    for (const auto& [name, child] : key.subkeys) {
        std::string child_path = path;
        if (!child_path.empty()) child_path += '\\';
        put_key_part(child_path, name);
        write_key(out, child_path, *child);
    }
}

std::string serialize(const Key& root) {
    std::string out = "; corvane settings\n\n";
    write_key(out, {}, root);
    return out;
}

// ---- reading ----

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool read_hex_byte(std::string_view s, std::size_t i, unsigned char& out) {
    // Both digits must lie inside the text; an escape cut short at the end is an error, not a
    // shorter number.
    if (i + 1 >= s.size()) return false;
    int hi = hex_value(s[i]), lo = hex_value(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out = static_cast<unsigned char>(hi * 16 + lo);
    return true;
}

// Reverses put_key_part: "50%25" becomes "50%". An empty part is refused, so a doubled separator
// in a section line makes the hive malformed, while split_path simply skips it in a caller's path.
bool parse_key_part(std::string_view raw, std::string& out) {
    for (std::size_t i = 0; i < raw.size();) {
        if (raw[i] == '%') {
            unsigned char c;
            if (!read_hex_byte(raw, i + 1, c)) return false;
            out += static_cast<char>(c);
            i += 3;
            continue;
        }
        std::size_t n = char_len(raw, i);
        out.append(raw.substr(i, n));
        i += n;
    }
    return !out.empty();
}

// Parses a quoted string starting at s[i] (the opening quote); leaves i after the closing one.
bool parse_quoted(std::string_view s, std::size_t& i, std::string& out) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    while (i < s.size()) {
        std::size_t n = char_len(s, i);
        char c = s[i];
        if (n == 2) {
            out.append(s.substr(i, 2));
            i += 2;
        } else if (c == '"') {
            ++i;
            return true;
        } else if (c == '\\') {
            if (i + 1 >= s.size()) return false;
            char e = s[i + 1];
            if (e == '"' || e == '\\') {
                out += e;
                i += 2;
            } else if (e == 'x') {
                unsigned char b;
                if (!read_hex_byte(s, i + 2, b)) return false;
                out += static_cast<char>(b);
                i += 4;
            } else {
                return false;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return false;
}

// Expects a fresh `value`, since bytes and text are appended to it. On false it may be partly
// filled and must not be used.
bool parse_value(std::string_view s, SettingsValue& value) {
    if (s.substr(0, 7) == "string:") {
        std::size_t i = 7;
        value.type = ValueType::String;
        // Nothing may follow the closing quote, not even a space.
        return parse_quoted(s, i, value.text) && i == s.size();
    }
    if (s.substr(0, 6) == "dword:") {
        std::string_view digits = s.substr(6);
        // At most eight hex digits are taken, so the sum below cannot overflow 32 bits. Fewer are
        // accepted: "a" reads as 10, just like "0000000a".
        if (digits.empty() || digits.size() > 8) return false;
        std::uint32_t number = 0;
        for (char c : digits) {
            int v = hex_value(c);
            if (v < 0) return false;
            number = number * 16 + static_cast<std::uint32_t>(v);
        }
        value.type = ValueType::Number;
        value.number = number;
        return true;
    }
    if (s.substr(0, 4) == "hex:") {
        value.type = ValueType::Binary;
        std::string_view bytes = s.substr(4);
        for (std::size_t i = 0; i < bytes.size();) {
            unsigned char b;
            if (!read_hex_byte(bytes, i, b)) return false;
            value.bytes.push_back(b);
            i += 2;
            // A comma must be followed by another byte: "01,02" gives two bytes and "01," is
            // refused. Empty text after "hex:" is a valid value of no bytes.
            if (i == bytes.size()) break;
            if (bytes[i] != ',' || i + 1 == bytes.size()) return false;
            ++i;
        }
        return true;
    }
    return false;
}

// Parses a whole hive; false when any line is malformed.
bool parse(std::string_view text, Key& root) {
    Key* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Accepts lines that end in CR LF as well as in LF alone.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (line.size() < 3 || line.back() != ']') return false;
            std::string_view raw = line.substr(1, line.size() - 2);
            current = &root;
            bool any = false;
            // Split at separators first (escapes never produce a raw '\'), then unescape parts.
            std::size_t start = 0;
            // The loop runs one step past the end so that the last part is closed as well. For
            // "A\B" the part A is taken at i = 1 and B at i = 3, the end of the text.
            for (std::size_t i = 0; i <= raw.size();) {
                std::size_t n = i < raw.size() ? char_len(raw, i) : 1;
                if (i == raw.size() || (n == 1 && raw[i] == '\\')) {
                    std::string part;
                    if (!parse_key_part(raw.substr(start, i - start), part)) return false;
                    auto& slot = current->subkeys[part];
                    if (!slot) slot = std::make_unique<Key>();
                    current = slot.get();
                    any = true;
                    start = i + 1;
                }
                i += n;
            }
            if (!any) return false;
            continue;
        }
        // A value line has to follow a section line; without one there is no key to put it in.
        if (line[0] != '"' || !current) return false;
        std::size_t i = 0;
        std::string name;
        if (!parse_quoted(line, i, name)) return false;
        if (i >= line.size() || line[i] != '=') return false;
        SettingsValue value;
        if (!parse_value(line.substr(i + 1), value)) return false;
        current->values[name] = std::move(value);
    }
    return true;
}

// ---- files ----

enum class Load { Ok, Missing, Malformed, Failed };

// Missing is kept apart from Failed because a hive that does not exist yet may be created, while
// one that exists but cannot be read must not be overwritten.
Load read_file(const std::string& file, std::string& content) {
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Load::Missing : Load::Failed;
    content.clear();
    const bool ok = read_all(fd, content);
    close(fd);
    return ok ? Load::Ok : Load::Failed;
}

Load load_hive(const std::string& file, Key& root) {
    std::string content;
    Load result = read_file(file, content);
    if (result != Load::Ok) return result;
    return parse(content, root) ? Load::Ok : Load::Malformed;
}

// A read sees the file as it is now: a missing or unreadable hive reads as empty.
Key read_hive(Hive hive) {
    Key root;
    // Returns a new empty tree, not `root`, which may hold the first part of a malformed file.
    if (load_hive(settings::hive_file(hive), root) != Load::Ok) return Key{};
    return root;
}

// "/a/b.reg" gives "/a", "/b.reg" gives "/", and a bare "b.reg" gives ".".
std::string folder_of(const std::string& file) {
    std::string::size_type slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

bool make_folder(const std::string& dir, mode_t mode) {
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = folder_of(dir);
    // Missing parents are made first. Their result is not looked at here, because the mkdir below
    // fails anyway when the parent is not there.
    if (parent != dir && parent != "/" && parent != ".") make_folder(parent, mode);
    // EEXIST counts as success: another process may have made the folder since the stat above.
    return mkdir(dir.c_str(), mode) == 0 || errno == EEXIST;
}

// Holds the hive's lock file locked for as long as it lives.
class HiveLock {
public:
    // Waits as long as another holder keeps the lock. On failure the object still exists, so the
    // caller must ask locked() before it touches the hive.
    explicit HiveLock(const std::string& file) {
        fd_ = open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) return;
        while (flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~HiveLock() {
        // Closing the descriptor releases the flock. The lock file itself stays on disk for the
        // next writer.
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor a second time.
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Runs one change under the hive's lock on a fresh read of the file. `change` returns
// false when it changed nothing (then nothing is written). A malformed hive is left as it
// is and the change fails: writing it back would lose whatever could not be read.
template <typename Change> bool modify_hive_file(const std::string& file, mode_t mode, Change change) {
    // Declared first so that it outlives the write below. Reading, changing and writing then form
    // one step among writers that use this lock, and no change made in between is lost. Plain
    // reads do not take the lock.
    HiveLock lock(file);
    if (!lock.locked()) return false;
    Key root;
    Load loaded = load_hive(file, root);
    // Missing goes on with an empty tree, so the first change to a hive creates its file.
    if (loaded == Load::Malformed || loaded == Load::Failed) return false;
    if (!change(root)) return false;
    // The file is rebuilt from the tree, so comment lines added by hand and the original order of
    // the lines do not survive a change.
    return replace_file(file, serialize(root), mode);
}

template <typename Change> bool modify_hive(Hive hive, Change change) {
    const std::string file = settings::hive_file(hive);
    const std::string dir = folder_of(file);
    // The result is not checked: if the folder cannot be made, the lock file in it cannot be
    // opened and the change fails there.
    make_folder(dir, hive == Hive::User || std::getenv("CORVANE_SETTINGS_DIR") ? 0700 : 0755);
    return modify_hive_file(file, hive == Hive::Machine ? 0644 : 0600, change);
}

// A change to a hive named by its file: only while the file is there.
template <typename Change> bool modify_existing_hive_file(const std::string& file, Change change) {
    struct stat st {};
    if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return modify_hive_file(file, st.st_mode & 07777, change);
}

} // namespace

namespace settings {

std::string hive_file(Hive hive) {
    const char* dir = std::getenv("CORVANE_SETTINGS_DIR");
    // Without a settings folder in the environment, or with an empty one, the machine hive belongs
    // to the installed suite. With one set, both hives come from the settings folder.
    if (hive == Hive::Machine && !(dir && *dir)) return paths::join(paths::suite_root(), "etc/machine.reg");
    // Reading a hive makes no folder: a writer makes it when it writes (modify_hive).
    return paths::join(paths::settings_dir_path(), hive == Hive::Machine ? "machine.reg" : "user.reg");
}

// Lets a caller tell a damaged hive from an empty one, since the getters answer the same for both.
// A missing hive counts as readable because the first change will create it.
bool hive_is_readable(Hive hive) {
    Key root;
    Load loaded = load_hive(hive_file(hive), root);
    return loaded == Load::Ok || loaded == Load::Missing;
}

// An empty key path names the root, so the answer is then true even when the hive file is missing.
bool key_exists(Hive hive, std::string_view key) {
    Key root = read_hive(hive);
    return find_key(root, key) != nullptr;
}

bool create_key(Hive hive, std::string_view key) {
    if (split_path(key).empty()) return false;
    bool ok = modify_hive(hive, [&](Key& root) {
        if (find_key(root, key)) return false;
        make_key(root, key);
        return true;
    });
    // The change also reports false when the key was already there, so a second look separates
    // that from a real failure; an existing key counts as success.
    return ok || key_exists(hive, key);
}

// Returns a copy, because the tree it was found in is gone once the call returns. An empty name
// asks for the key's default value.
std::optional<SettingsValue> get(Hive hive, std::string_view key, std::string_view name) {
    Key root = read_hive(hive);
    Key* k = find_key(root, key);
    if (!k) return std::nullopt;
    auto it = k->values.find(name);
    if (it == k->values.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> get_string(Hive hive, std::string_view key, std::string_view name) {
    auto value = get(hive, key, name);
    // Types are not converted: a number stored under this name gives no string.
    if (!value || value->type != ValueType::String) return std::nullopt;
    return std::move(value->text);
}

std::optional<std::uint32_t> get_number(Hive hive, std::string_view key, std::string_view name) {
    auto value = get(hive, key, name);
    if (!value || value->type != ValueType::Number) return std::nullopt;
    return value->number;
}

std::optional<std::vector<std::uint8_t>> get_binary(Hive hive, std::string_view key, std::string_view name) {
    auto value = get(hive, key, name);
    if (!value || value->type != ValueType::Binary) return std::nullopt;
    return std::move(value->bytes);
}

bool set(Hive hive, std::string_view key, std::string_view name, const SettingsValue& value) {
    if (split_path(key).empty()) return false;
    // Only the field that goes with the type is copied, so leftovers in the caller's other fields
    // are not carried along.
    SettingsValue stored;
    stored.type = value.type;
    if (value.type == ValueType::String) stored.text = value.text;
    if (value.type == ValueType::Number) stored.number = value.number;
    if (value.type == ValueType::Binary) stored.bytes = value.bytes;
    return modify_hive(hive, [&](Key& root) {
        Key* k = make_key(root, key);
        auto it = k->values.find(name);
        if (it == k->values.end())
            k->values.emplace(std::string(name), stored);
        else
            it->second = stored;
        // Reports a change even when the new value equals the old one, so the file is rewritten
        // each time.
        return true;
    });
}

bool set_string(Hive hive, std::string_view key, std::string_view name, std::string_view text) {
    SettingsValue value;
    value.type = ValueType::String;
    value.text = std::string(text);
    return set(hive, key, name, value);
}

bool set_number(Hive hive, std::string_view key, std::string_view name, std::uint32_t number) {
    SettingsValue value;
    value.type = ValueType::Number;
    value.number = number;
    return set(hive, key, name, value);
}

bool set_binary(Hive hive, std::string_view key, std::string_view name, const std::vector<std::uint8_t>& bytes) {
    SettingsValue value;
    value.type = ValueType::Binary;
    value.bytes = bytes;
    return set(hive, key, name, value);
}

// False means either that the value was not there or that the change failed. A key that loses its
// last value stays in the hive as an empty key.
bool delete_value(Hive hive, std::string_view key, std::string_view name) {
    return modify_hive(hive, [&](Key& root) { return erase_value(root, key, name); });
}

namespace {

bool erase_key(Key& root, std::string_view key, bool with_subkeys) {
    std::vector<std::string> parts = split_path(key);
    // The root cannot be erased.
    if (parts.empty()) return false;
    std::string last = parts.back();
    parts.pop_back();
    Key* parent = &root;
    for (const std::string& part : parts) {
        auto it = parent->subkeys.find(part);
        if (it == parent->subkeys.end()) return false;
        parent = it->second.get();
    }
    auto it = parent->subkeys.find(last);
    if (it == parent->subkeys.end()) return false;
    if (!with_subkeys && !it->second->subkeys.empty()) return false;
    // Only the named key goes, with everything below it; its parent stays. If A holds nothing but
    // B, erasing "A\B" leaves A as an empty key.
    parent->subkeys.erase(it);
    return true;
}

} // namespace

bool delete_tree(Hive hive, std::string_view key) {
    return modify_hive(hive, [&](Key& root) { return erase_key(root, key, true); });
}

bool delete_key(Hive hive, std::string_view key) {
    return modify_hive(hive, [&](Key& root) { return erase_key(root, key, false); });
}

// Lists direct children only, by their unescaped names and in the order of NameLess. An empty list
// may mean no subkeys, no such key or an unreadable hive.
std::vector<std::string> subkeys(Hive hive, std::string_view key) {
    std::vector<std::string> names;
    Key root = read_hive(hive);
    if (Key* k = find_key(root, key))
        for (const auto& entry : k->subkeys)
            names.push_back(entry.first);
    return names;
}

std::vector<std::string> value_names(Hive hive, std::string_view key) {
    std::vector<std::string> names;
    Key root = read_hive(hive);
    if (Key* k = find_key(root, key))
        for (const auto& entry : k->values)
            names.push_back(entry.first);
    return names;
}

} // namespace settings

bool HiveFile::exists() const {
    struct stat st {};
    return lstat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HiveFile::readable() const {
    Key root;
    Load loaded = load_hive(path_, root);
    return loaded == Load::Ok || loaded == Load::Missing;
}

bool HiveFile::key_exists(std::string_view key) const {
    Key root;
    // Unlike settings::key_exists, a missing or unreadable file gives false for an empty key path
    // too.
    if (load_hive(path_, root) != Load::Ok) return false;
    return find_key(root, key) != nullptr;
}

namespace {

std::optional<SettingsValue> value_in_file(const std::string& file, std::string_view key, std::string_view name,
                                           ValueType type) {
    Key root;
    if (load_hive(file, root) != Load::Ok) return std::nullopt;
    Key* k = find_key(root, key);
    if (!k) return std::nullopt;
    auto it = k->values.find(name);
    if (it == k->values.end() || it->second.type != type) return std::nullopt;
    return it->second;
}

} // namespace

std::optional<std::string> HiveFile::get_string(std::string_view key, std::string_view name) const {
    auto value = value_in_file(path_, key, name, ValueType::String);
    if (!value) return std::nullopt;
    return std::move(value->text);
}

std::optional<std::uint32_t> HiveFile::get_number(std::string_view key, std::string_view name) const {
    auto value = value_in_file(path_, key, name, ValueType::Number);
    if (!value) return std::nullopt;
    return value->number;
}

namespace {

// Makes missing keys inside the hive but never the hive file itself, which must already exist.
bool set_in_file(const std::string& file, std::string_view key, std::string_view name, const SettingsValue& value) {
    if (split_path(key).empty()) return false;
    return modify_existing_hive_file(file, [&](Key& root) {
        make_key(root, key)->values[std::string(name)] = value;
        return true;
    });
}

} // namespace

bool HiveFile::set_string(std::string_view key, std::string_view name, std::string_view text) const {
    // The type is not set here, so this relies on a new SettingsValue being a string.
    SettingsValue value;
    value.text = std::string(text);
    return set_in_file(path_, key, name, value);
}

bool HiveFile::set_number(std::string_view key, std::string_view name, std::uint32_t number) const {
    SettingsValue value;
    value.type = ValueType::Number;
    value.number = number;
    return set_in_file(path_, key, name, value);
}

bool HiveFile::delete_value(std::string_view key, std::string_view name) const {
    return modify_existing_hive_file(path_, [&](Key& root) { return erase_value(root, key, name); });
}

bool HiveFile::delete_tree(std::string_view key) const {
    return modify_existing_hive_file(path_, [&](Key& root) { return settings::erase_key(root, key, true); });
}

Profile::Profile(std::string application) : application_(std::move(application)) {}

// An empty section means the application's own key. A section may itself contain '\' and then
// reaches further down the tree.
std::string Profile::key(std::string_view section) const {
    std::string path = "Software\\Corvane\\" + application_;
    if (!section.empty()) {
        path += '\\';
        path += section;
    }
    return path;
}

// The fallback is used when the entry is missing, when it has another type and when the hive
// cannot be read. Each call parses the user hive again.
std::string Profile::get_string(std::string_view section, std::string_view entry, std::string_view fallback) const {
    auto value = settings::get_string(Hive::User, key(section), entry);
    return value ? *value : std::string(fallback);
}

int Profile::get_int(std::string_view section, std::string_view entry, int fallback) const {
    auto value = settings::get_number(Hive::User, key(section), entry);
    // Negative numbers make the round trip through the unsigned form: write_int stores -1 as
    // ffffffff, and the cast here turns it back into -1.
    return value ? static_cast<int>(*value) : fallback;
}

std::optional<std::vector<std::uint8_t>> Profile::get_binary(std::string_view section, std::string_view entry) const {
    return settings::get_binary(Hive::User, key(section), entry);
}

bool Profile::write_string(std::string_view section, std::string_view entry, std::string_view text) const {
    return settings::set_string(Hive::User, key(section), entry, text);
}

bool Profile::write_int(std::string_view section, std::string_view entry, int value) const {
    return settings::set_number(Hive::User, key(section), entry, static_cast<std::uint32_t>(value));
}

bool Profile::write_binary(std::string_view section, std::string_view entry,
                           const std::vector<std::uint8_t>& bytes) const {
    return settings::set_binary(Hive::User, key(section), entry, bytes);
}

} // namespace platform
