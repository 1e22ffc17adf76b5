/*
 * Reads numbers and names out of a grid of two-byte code page 932 cells. cell checks the bounds
 * and joins the two bytes; blank, number and name read through it, so a field that runs off the
 * screen meets blanks there. The screen is not copied, so its bytes must outlive the object.
 */
#include "screen_text.h"

#include <limits>

namespace vantrel {
namespace {

constexpr std::uint16_t AsciiBlank = 0x2020;
constexpr std::uint16_t FullWidthSpace = 0x8140;
constexpr std::uint16_t FullStop = 0x8144;
constexpr std::uint16_t VoicedMark = 0x814A;
constexpr std::uint16_t SemiVoicedMark = 0x814B;

// The katakana a voicing mark merges into, or 0 when the mark stays a cell of its own.
std::uint16_t merged(std::uint16_t previous, std::uint16_t mark) {
    // Plain, voiced and semi-voiced forms follow each other here, so each third code is a plain
    // one.
    const bool ha_row = previous >= 0x836E && previous <= 0x837A && previous % 3 == 1; // ha hi fu he ho
    if (mark == SemiVoicedMark) return ha_row ? static_cast<std::uint16_t>(previous + 2) : 0;
    if (previous == 0x8345) return 0x8394; // u
    // Plain and voiced forms alternate from 0x834A, plain on even codes. The small tsu at 0x8362
    // shifts this, so tsu, te and to are odd and listed singly.
    if ((previous >= 0x834A && previous <= 0x8360 && previous % 2 == 0) || previous == 0x8363 || previous == 0x8365 ||
        previous == 0x8367 || ha_row)
        return static_cast<std::uint16_t>(previous + 1);
    return 0;
}

} // namespace

std::uint16_t ScreenText::cell(int row, int cell) const {
    if (row < 0 || row >= Rows || cell < 0 || cell >= MojiScreenCells) return AsciiBlank;
    const char* at = bytes_ + row * RowBytes + cell * 2;
    // The unsigned casts keep bytes of 0x80 and above from extending their sign into the high
    // byte.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(at[0]) << 8 | static_cast<unsigned char>(at[1]));
}

bool ScreenText::blank(int row, int cell) const {
    const std::uint16_t code = this->cell(row, cell);
    return code == AsciiBlank || code == FullWidthSpace;
}

std::int32_t ScreenText::number(int row, int first, int count, bool scaled) const {
    int at = first;
    // A field of blanks alone leaves no digits to read and gives 0. Blanks after a digit are not
    // skipped and make the whole field 0.
    while (at < first + count && blank(row, at))
        ++at;
    // Up to a dozen digits: summed in 64 bits, refused beyond 32.
    std::int64_t value = 0;
    bool stop = false;
    int decimals = 0;
    for (; at < first + count; ++at) {
        const std::uint16_t code = cell(row, at);
        if (code >= 0x824F && code <= 0x8258) {
            value = value * 10 + (code - 0x824F);
            if (stop) ++decimals;
        } else if (code == FullStop && !stop) {
            stop = true;
        } else {
            return 0;
        }
    }
    if (!scaled) {
        if (stop) return 0;
    } else {
        // More than three decimals cannot be held in thousandths. 12.05 arrives as 1205 with two
        // decimals and is multiplied by 10 once, giving 12050.
        if (decimals > 3) return 0;
        for (int i = decimals; i < 3; ++i)
            value *= 10;
    }
    return value > std::numeric_limits<std::int32_t>::max() ? 0 : static_cast<std::int32_t>(value);
}

std::string ScreenText::name(int row, int first, int count) const {
    std::string text;
    std::uint16_t previous = 0;
    for (int at = first; at < first + count; ++at) {
        const std::uint16_t code = cell(row, at);
        if (code == AsciiBlank || code == FullWidthSpace) {
            // Remembering the blank keeps a mark after a gap from merging into the katakana before
            // the gap.
            previous = code;
            continue;
        }
        const std::uint16_t voiced = (code == VoicedMark || code == SemiVoicedMark) ? merged(previous, code) : 0;
        if (voiced) {
            // The previous cell was a katakana, so it is the last one written.
            text[text.size() - 1] = static_cast<char>(voiced & 0xFF);
            text[text.size() - 2] = static_cast<char>(voiced >> 8);
        } else {
            text += static_cast<char>(code >> 8);
            text += static_cast<char>(code & 0xFF);
        }
        // After a merge this is the mark itself, so a second mark stays a cell of its own.
        previous = code;
    }
    return text.substr(0, text.find('\0'));
}

} // namespace vantrel
