/*
 * Supplies the shared profile, turns dates and months into text through their stream output, and
 * shortens names to fit fixed-size fields without splitting a character.
 */
#include "rules/rules_common.h"

#include <cstring>
#include <sstream>

namespace cordtmgr {

platform::Profile profile() {
    return platform::Profile("Cor Data Manager");
}

std::string date_text(ledra::Date date) {
    std::ostringstream out;
    out << date;
    return out.str();
}

std::string month_text(ledra::Month month) {
    std::ostringstream out;
    out << month;
    return out.str();
}

namespace {
// In CP932 these bytes open a two-byte character; the gap from 0xA0 to 0xDF holds the single-byte
// half-width katakana.
bool lead_byte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
} // namespace

std::string cut_cp932(const std::string& text, std::size_t limit) {
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t width = lead_byte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        // Two double-byte characters with a limit of 3 give 2 bytes. A lead byte with nothing
        // after it is dropped too.
        if (end + width > limit || end + width > text.size()) break;
        end += width;
    }
    return text.substr(0, end);
}

void copy_name(char* field, std::size_t size, const std::string& name) {
    if (size == 0) return;
    // strlen ends the name at its first NUL. One byte is held back, and the memset below makes it
    // the terminator.
    std::string cut = cut_cp932(name.substr(0, std::strlen(name.c_str())), size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, cut.data(), cut.size());
}

} // namespace cordtmgr
