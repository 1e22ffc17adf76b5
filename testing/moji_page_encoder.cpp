/*
 * Builds the bytes of a page from chained calls. A call either opens a group or appends codes and
 * text to the last one opened, so the order of calls is the order of the bytes. blocks() then lays
 * the groups out padded to whole blocks, and packets() puts a two-byte header before each block.
 * Both leave the groups as they are, so a page can be read out and then extended.
 */
#include "testing/moji_page_encoder.h"

#include <stdexcept>

namespace testing_support {
namespace {

// Kind 0 is reserved as the mark of a raw block, so a group opened with it would be laid out
// without header or length.
constexpr std::uint8_t RawBlock = 0; // a group entry that is one raw block

} // namespace

MojiPageEncoder& MojiPageEncoder::group(std::uint8_t kind, bool end_marker) {
    groups_.push_back(Group{kind, end_marker, {}});
    return *this;
}

// The set number becomes 0x40 + set: set 1 gives 0x41, the byte designate_downloadable ends with
// for the same set.
MojiPageEncoder& MojiPageEncoder::set_size(int set, char size_code, bool end_marker) {
    group(0x30, end_marker);
    return bytes({0x01, static_cast<std::uint8_t>(size_code), static_cast<std::uint8_t>(0x40 + set)});
}

MojiPageEncoder& MojiPageEncoder::two_byte_set_size(char size_code, bool end_marker) {
    group(0x31, end_marker);
    return bytes({0x01, static_cast<std::uint8_t>(size_code), 0x40});
}

MojiPageEncoder& MojiPageEncoder::block(std::uint8_t type) {
    groups_.push_back(Group{RawBlock, false, {type}});
    return *this;
}

MojiPageEncoder& MojiPageEncoder::bytes(std::initializer_list<std::uint8_t> data) {
    // A raw block takes nothing after its type byte, so a new group has to be opened before more
    // is appended.
    if (groups_.empty() || groups_.back().kind == RawBlock) throw std::logic_error("page bytes outside a group");
    groups_.back().body.insert(groups_.back().body.end(), data);
    return *this;
}

MojiPageEncoder& MojiPageEncoder::bytes(std::string_view data) {
    for (char c : data)
        bytes({static_cast<std::uint8_t>(c)});
    return *this;
}

MojiPageEncoder& MojiPageEncoder::position(int lines, int steps) {
    return bytes({0x1C, static_cast<std::uint8_t>(0x40 | lines), static_cast<std::uint8_t>(0x40 | steps)});
}

MojiPageEncoder& MojiPageEncoder::size(std::uint8_t code) {
    return bytes({code});
}

MojiPageEncoder& MojiPageEncoder::size_by(std::uint8_t parameter) {
    return bytes({0x8B, parameter});
}

MojiPageEncoder& MojiPageEncoder::designate(int graphic_set, std::uint8_t final_byte) {
    return bytes({0x1B, static_cast<std::uint8_t>(0x28 + graphic_set), final_byte});
}

MojiPageEncoder& MojiPageEncoder::designate_two_byte(int graphic_set, std::uint8_t final_byte) {
    // Set 0 takes the short form without the byte naming the graphic set; set 1 gives 1B 24 29 and
    // the final byte.
    if (graphic_set == 0) return bytes({0x1B, 0x24, final_byte});
    return bytes({0x1B, 0x24, static_cast<std::uint8_t>(0x28 + graphic_set), final_byte});
}

MojiPageEncoder& MojiPageEncoder::designate_downloadable(int graphic_set, int set) {
    const auto g = static_cast<std::uint8_t>(0x28 + graphic_set);
    const auto final_byte = static_cast<std::uint8_t>(0x40 + set);
    // Set 0 is the two-byte one, hence the extra 0x24; the others are designated as one-byte sets.
    if (set == 0) return bytes({0x1B, 0x24, g, 0x20, final_byte});
    return bytes({0x1B, g, 0x20, final_byte});
}

MojiPageEncoder& MojiPageEncoder::shift_left(int graphic_set) {
    switch (graphic_set) {
    case 0:
        return bytes({0x0F});
    case 1:
        return bytes({0x0E});
    case 2:
        return bytes({0x1B, 0x6E});
    default:
        return bytes({0x1B, 0x6F});
    }
}

// Set 0 has no right shift: passing it gives the sequence of set 3.
MojiPageEncoder& MojiPageEncoder::shift_right(int graphic_set) {
    switch (graphic_set) {
    case 1:
        return bytes({0x1B, 0x7E});
    case 2:
        return bytes({0x1B, 0x7D});
    default:
        return bytes({0x1B, 0x7C});
    }
}

MojiPageEncoder& MojiPageEncoder::single_shift(int graphic_set) {
    return bytes({static_cast<std::uint8_t>(graphic_set == 2 ? 0x19 : 0x1D)});
}

MojiPageEncoder& MojiPageEncoder::repeat(int count) {
    return bytes({0x98, static_cast<std::uint8_t>(0x40 | count)});
}

// Turns CP932 pairs into JIS row and cell bytes: 82 A0 gives 24 22, and 83 41 gives 25 22. An odd
// last byte is dropped.
MojiPageEncoder& MojiPageEncoder::kanji(std::string_view cp932) {
    for (std::size_t i = 0; i + 1 < cp932.size(); i += 2) {
        int lead = static_cast<std::uint8_t>(cp932[i]);
        const int trail = static_cast<std::uint8_t>(cp932[i + 1]);
        // Lead bytes jump from 0x9F to 0xE0; this closes the gap so that the rows run on.
        if (lead >= 0xE0) lead -= 0x40;
        int first = (lead - 0x70) * 2;
        int second;
        // One lead byte covers two JIS rows; trails from 0x9F belong to the second, even one.
        if (trail >= 0x9F) {
            second = trail - 0x7E;
        } else {
            first -= 1;
            // CP932 skips 0x7F as a trail byte, so trails above it lie one further off.
            second = trail - (trail >= 0x80 ? 0x20 : 0x1F);
        }
        bytes({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)});
    }
    return *this;
}

MojiPageEncoder& MojiPageEncoder::screen(std::string_view text) {
    constexpr int Rows = 17, Cells = 31, RowBytes = 64;
    // A row is 64 bytes, of which 31 cells use 62; a last row that is cut short is left out.
    for (int row = 0; row < Rows && static_cast<std::size_t>((row + 1) * RowBytes) <= text.size(); ++row) {
        if (row == 0)
            header_line(); // small characters already
        else if (row == 1)
            body().size(0x88);
        bool placed = false; // whether the cursor stands where the next cell goes
        for (int cell = 0; cell < Cells; ++cell) {
            const std::string_view pair = text.substr(static_cast<std::size_t>(row * RowBytes + cell * 2), 2);
            if (pair == "  ") {
                // Blank cells are not written, so the next character needs a position of its own.
                placed = false;
                continue;
            }
            if (!placed) position(row == 0 ? 0 : row - 1, cell);
            placed = true;
            // A zero first byte marks a one-byte character: it is sent through set 1, then set 0
            // is brought back for the two-byte cells that follow.
            if (pair[0] == '\0') {
                shift_left(1);
                bytes({static_cast<std::uint8_t>(pair[1])});
                shift_left(0);
            } else {
                kanji(pair);
            }
        }
    }
    return *this;
}

void MojiPageEncoder::finish_group(std::vector<std::uint8_t>& out, const Group& group) const {
    const std::size_t start = out.size();
    if (group.kind == RawBlock) {
        out.resize(start + BlockSize, 0);
        out[start] = group.body.front();
        return;
    }
    const std::size_t length = group.body.size();
    // The length counts the body alone, without header, marker or padding, in 15 bits with the
    // high byte first: 300 bytes give 01 2C.
    out.insert(out.end(), {0x02, 0x00, group.kind, static_cast<std::uint8_t>(length >> 8 & 0x7F),
                           static_cast<std::uint8_t>(length & 0xFF)});
    out.insert(out.end(), group.body.begin(), group.body.end());
    const std::size_t used = out.size() - start;
    std::size_t end = (used + BlockSize - 1) / BlockSize * BlockSize;
    const bool skipped = group.kind != Body && group.kind != HeaderLine;
    bool marker = group.end_marker;
    // The marker needs three free bytes: 0x03 and the two zeros after it.
    if (marker && end - used < 3) {
        // A skipped group's marker goes to the end of the next block; a body's next group is
        // sought at the boundary itself, so a marker there would end the page.
        if (skipped)
            end += BlockSize;
        else
            marker = false;
    }
    // Ending on a whole block keeps the next group's start on a boundary, and lets packets() cut
    // the data without running past its end.
    out.resize(start + end, 0);
    if (marker) out[start + end - 3] = 0x03;
}

std::vector<std::uint8_t> MojiPageEncoder::blocks() const {
    std::vector<std::uint8_t> out;
    for (const Group& group : groups_)
        finish_group(out, group);
    return out;
}

std::vector<std::uint8_t> MojiPageEncoder::packets() const {
    const std::vector<std::uint8_t> data = blocks();
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < data.size(); i += BlockSize) {
        out.push_back(0x00);
        // The packet number is one byte, so packet 256 is numbered 0 again.
        out.push_back(static_cast<std::uint8_t>(i / BlockSize));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(i),
                   data.begin() + static_cast<std::ptrdiff_t>(i + BlockSize));
    }
    return out;
}

} // namespace testing_support
