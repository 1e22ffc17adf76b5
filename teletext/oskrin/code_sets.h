#pragma once
// The graphic sets a teletext page designates, and how each turns its bytes into
// code page 932 codes. A code of 0 means "nothing to write".
#include <array>
#include <cstdint>

namespace oskrin {

struct CodeSet {
    enum Kind : std::uint8_t { Kanji, Alphanumeric, Hiragana, Katakana, Macro, Downloadable, Unsupported };
    Kind kind = Unsupported;
    std::uint8_t downloadable = 0; // set number 0-15 when kind is Downloadable

    bool operator==(const CodeSet&) const = default;
};

// The four sets G0-G3 a macro (and the reset, macro 0x60) loads at once.
using Designations = std::array<CodeSet, 4>;

// Designations of macro 0x60-0x6F; other bytes load nothing.
bool macro_designations(std::uint8_t macro, Designations& out);

// Set named by a designation's final byte (0x20 is handled by the caller); false for an
// unknown final, which leaves the designation as it was.
bool set_of_final(std::uint8_t final_byte, CodeSet& out);

// Two-byte JIS code (bytes masked to 7 bits by the caller): the extras of rows 0x7C-0x7E from
// the decoder's own table, the rest by the JIS X 0208 arithmetic; 0 outside the JIS range.
std::uint16_t kanji_code(std::uint8_t first, std::uint8_t second);

// Full-width form of an ASCII byte 0x21-0x7E; any other byte passes as its own value.
std::uint16_t alphanumeric_code(std::uint8_t byte);

// Kana of the masked byte 0x21-0x7E; 0 for any other byte.
std::uint16_t hiragana_code(std::uint8_t byte);
std::uint16_t katakana_code(std::uint8_t byte);

} // namespace oskrin
