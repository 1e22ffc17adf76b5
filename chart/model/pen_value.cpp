/*
 * Converts pen pairs between their text form and PenValue. Parsing consumes the text from the
 * front, number by number and triple by triple, and stops at the first failure, so a good screen
 * pen survives a bad print pen. Formatting writes text that parsing accepts again.
 */
#include "model/pen_value.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace chart {

namespace {

// One blank-separated number; decimal or hexadecimal ("0x" accepted). Values outside int (or
// above 0xFFFFFFFF for colours) do not parse.
bool ReadNumber(std::string_view& text, bool hex, long long& out) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // Copied because strtoll needs a terminated string, which a string_view does not promise.
    std::string token;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t')
        token += text[i++];
    if (token.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(token.c_str(), &end, hex ? 16 : 10);
    if (end == token.c_str() || *end != '\0' || errno == ERANGE) return false;
    if (hex ? (v < 0 || v > 0xFFFFFFFFLL)
            : (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()))
        return false;
    out = v;
    // The text moves on only after a number was accepted.
    text.remove_prefix(i);
    return true;
}

bool ReadTriple(std::string_view& text, PenTriple& triple) {
    long long style = 0, width = 0, color = 0;
    if (!ReadNumber(text, false, style) || !ReadNumber(text, false, width) || !ReadNumber(text, true, color))
        return false;
    // No pen has a negative width; a colour is 24 bits.
    if (width < 0 || color > 0xFFFFFF) return false;
    triple.style = static_cast<int>(style);
    triple.width = static_cast<int>(width);
    triple.color = static_cast<platform::ui::Colorref>(color);
    return true;
}

} // namespace

bool ParsePenValue(std::string_view text, PenValue& value) {
    // Both start as automatic, so whatever is not read stays so.
    value.screen.style = -1;
    value.print.style = -1;
    PenTriple screen, print;
    if (!ReadTriple(text, screen)) return false;
    value.screen = screen;
    if (!ReadTriple(text, print)) return false;
    value.print = print;
    return true;
}

std::string FormatPenTriple(const PenTriple& triple) {
    if (triple.style < 0) return "-1 0 0";
    char buffer[64];
    // Style 0, width 2 and colour 255 give "0 2 0x0000ff".
    std::snprintf(buffer, sizeof buffer, "%d %d 0x%06x", triple.style, triple.width, triple.color);
    return buffer;
}

std::string FormatPenValue(const PenValue& value) {
    return FormatPenTriple(value.screen) + " " + FormatPenTriple(value.print);
}

} // namespace chart
