/*
 * Turns the text of the settings file into numbers, program lists, device paths and the name
 * table, and writes changed values back. Nothing is cached: properties() and name_table() each
 * fetch the file's text once and work on that copy, so a later call sees what was written in
 * between. register_name() changes one key, and a table built before it lacks the new name. The
 * parsers at the top touch no file and report bad input through their result, not through
 * exceptions.
 */
#include "moji_settings.h"

#include <platform/private_profile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace cormoji {

namespace pp = platform::private_profile;

namespace {

constexpr const char* Section = "Properties";

// The leading number of a value as the profile calls read one: an optional sign, then digits;
// anything else gives 0.
int leading_number(const std::string& text) {
    // Blanks and tabs before the sign are passed over and reading stops at the first character
    // that is no digit: " -12ab" gives -12, "x7" gives 0.
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    long long value = 0;
    while (*p >= '0' && *p <= '9' && value < 1000000000)
        value = value * 10 + (*p++ - '0');
    return static_cast<int>(negative ? -value : value);
}

// Pads to at least four digits, as section names and keys are spelled: 7 becomes "0007", while a
// five-digit number keeps all its digits.
std::string four_digits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

} // namespace

// Flushing happens at separators and at the end. "12-10, 5" stores 12 as the start of a range,
// reads 10, and the comma adds 10, 11, 12; the blank then finds nothing pending, the 5 is added at
// the end, and sorting gives 5, 10, 11, 12.
std::vector<std::uint16_t> parse_programs(const std::string& text) {
    std::vector<std::uint16_t> programs;
    long first = -1;   // the number before "-" in a range
    long number = -1;  // the number being read
    bool in_range = false;
    // The limit applies in text order, before the sort: "2000-4000" alone yields 2000 to 3023. The
    // counter is a long because a 16-bit one would wrap after 65535 and never pass the end of such
    // a range.
    auto add = [&](long from, long to) {
        if (from > to) std::swap(from, to);
        for (long n = from; n <= to && programs.size() < MaxPrograms; ++n)
            programs.push_back(static_cast<std::uint16_t>(n));
    };
    auto flush = [&] {
        // A range without an end counts as its first number alone: "5-" gives 5.
        if (in_range)
            add(first, number < 0 ? first : number);
        else if (number >= 0)
            add(number, number);
        first = number = -1;
        in_range = false;
    };
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            number = (number < 0 ? 0 : number) * 10 + (c - '0');
            if (number > 0xFFFF) break; // no program number of 16 bits: the list ends
        } else if (c == '-') {
            if (in_range) continue; // a second "-" in a range counts for nothing
            if (number < 0) break;
            first = number;
            number = -1;
            in_range = true;
        } else if (is_separator(c)) {
            flush();
        } else {
            break;
        }
    }
    // A number too large for 16 bits is dropped together with the range it would have closed, so
    // "12-70000" adds nothing. After the other breaks the pending number still counts: "12x" gives
    // 12.
    if (number <= 0xFFFF) flush();
    std::sort(programs.begin(), programs.end());
    return programs;
}

std::string port_device(const std::string& port) {
    // A name must have at least one character after "COM" to be looked at as a numbered port.
    if (port.size() > 3 && (port[0] == 'C' || port[0] == 'c') && (port[1] == 'O' || port[1] == 'o') &&
        (port[2] == 'M' || port[2] == 'm')) {
        const std::string digits = port.substr(3);
        // Three digits at most keep atoi in range. "COM0", "COM1234" and "COMx" fall through and
        // are returned unchanged as paths; "COM10" becomes /dev/ttyS9.
        if (digits.size() <= 3 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            const int n = std::atoi(digits.c_str());
            if (n >= 1) return "/dev/ttyS" + std::to_string(n - 1);
        }
    }
    return port;
}

int parse_code(const std::string& text) {
    // Testing the characters first keeps out signs and blanks that atoi would accept, such as "
    // 999" or "+999". "0999" passes this test but fails the range below.
    if (text.size() != 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int code = std::atoi(text.c_str());
    return code >= 1000 && code <= 9999 ? code : -1;
}

MojiSettings::MojiSettings() : file_(pp::settings_file("CorMoji.ini")) {}

Properties MojiSettings::properties() const {
    Properties p;
    // One read serves all five values, so they come from the same state of the file. Without a
    // file the defaults of Properties stand.
    const std::optional<std::string> content = pp::contents(file_);
    if (!content) return p;
    auto text = [&](const char* key) { return pp::find_value(*content, Section, key); };
    if (auto v = text("Hardware")) p.hardware = leading_number(*v);
    if (auto v = text("Port")) p.port = *v;
    if (auto v = text("Station")) p.station = leading_number(*v);
    if (auto v = text("Channel")) p.channel = leading_number(*v);
    if (auto v = text("Programs")) p.programs = *v;
    return p;
}

bool MojiSettings::write_properties(const Properties& p) const {
    // The chain stops at the first write that fails, and the keys written before it keep their new
    // values.
    return pp::write(file_, Section, "Hardware", std::to_string(p.hardware)) &&
           pp::write(file_, Section, "Port", p.port) &&
           pp::write(file_, Section, "Station", std::to_string(p.station)) &&
           pp::write(file_, Section, "Channel", p.channel > 0 ? std::to_string(p.channel) : std::string()) &&
           pp::write(file_, Section, "Programs", p.programs);
}

std::string MojiSettings::name_table(const std::function<void(std::size_t, std::size_t)>& each_code) const {
    const std::optional<std::string> content = pp::contents(file_);
    if (!content) return {};
    struct Entry {
        int code;
        std::string names;
    };
    std::vector<Entry> entries;
    // The 90 sections from "1000" to "9900" are visited in ascending order, so sorting within each
    // section is enough to order codes that lie in their own section.
    for (int hundred = 1000; hundred <= 9900 && entries.size() < MaxNameCodes; hundred += 100) {
        const auto section = pp::section_entries(*content, four_digits(hundred));
        const std::map<std::string, std::string> values(section.begin(), section.end());
        std::vector<Entry> codes;
        for (const auto& entry : section) {
            const std::string& key = entry.first;
            // Keys are codes; a key that is no number names nothing.
            if (key.empty() || !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
                key.size() > 5)
                continue;
            codes.push_back({std::atoi(key.c_str()), {}});
        }
        std::sort(codes.begin(), codes.end(), [](const Entry& a, const Entry& b) { return a.code < b.code; });
        for (Entry& e : codes) {
            if (entries.size() == MaxNameCodes) break;
            // The value as a read by the code's own key finds it.
            const auto found = values.find(four_digits(e.code));
            if (found != values.end()) e.names = found->second;
            entries.push_back(std::move(e));
        }
    }
    std::string table;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The callback may throw to cancel; only local data is lost then, as nothing is written
        // here.
        if (each_code) each_code(i, entries.size());
        if (!table.empty()) table += ',';
        table += four_digits(entries[i].code) + "=" + entries[i].names;
    }
    return table;
}

bool MojiSettings::register_name(int code, const std::string& name) const {
    // Code 1345 goes to section "1300" under key "1345"; if that holds "A", registering "B" writes
    // "A:B". The code must lie between 1000 and 9999, since name_table() visits no other sections.
    const std::string section = four_digits(code / 100 * 100);
    const std::string key = four_digits(code);
    std::string value = pp::read(file_, section, key).value_or("");
    value = value.empty() ? name : value + ":" + name;
    return pp::write(file_, section, key, value);
}

} // namespace cormoji
