#pragma once
// Conversions between code page 932 (every text of the suite) and UTF-8 / UTF-16 (the
// screen, the clipboard, file names, COM strings). Invalid input is never dropped silently:
// an unconvertible byte sequence becomes U+FFFD going out and '?' coming back.
#include <string>
#include <string_view>

namespace platform::text {

std::string cp932_to_utf8(std::string_view cp932);
std::string utf8_to_cp932(std::string_view utf8);
std::u16string cp932_to_utf16(std::string_view cp932);
std::string utf16_to_cp932(std::u16string_view utf16);
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);

// True when the bytes are code page 932 text throughout (each byte or byte pair a character).
bool is_cp932(std::string_view text);

// True when byte c starts a two-byte character of code page 932.
constexpr bool is_cp932_lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The text without the blanks at its ends (spaces and tabs unless told otherwise). Safe on code
// page 932: no trail byte is a control character or a space.
constexpr std::string_view trim(std::string_view text, std::string_view blanks = " \t") {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The first bytes of a code page 932 text up to `limit`, never splitting a two-byte character;
// a NUL ends the text.
std::string cut_cp932(std::string_view text, std::size_t limit);

// Text for a console stream: CP932 unchanged for files and pipes, converted to the
// locale's encoding (normally UTF-8) when the descriptor is a terminal.
std::string for_console(std::string_view cp932, int fd);
// Writes text (CP932) to a descriptor through for_console; false on a failed write.
bool write_console(int fd, std::string_view cp932);

} // namespace platform::text
