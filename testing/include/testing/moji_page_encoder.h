#pragma once
// Builds teletext page data the way a tuner delivers it: data groups in 22-byte blocks, or
// the same blocks as 24-byte packets. Tests and the simulated tuners describe a page in a few
// calls instead of writing bytes by hand.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace testing_support {

class MojiPageEncoder {
public:
    static constexpr std::size_t BlockSize = 22;
    static constexpr std::size_t PacketSize = 24;
    static constexpr std::uint8_t Body = 0x20;
    static constexpr std::uint8_t HeaderLine = 0x24;

    // Starts a data group on the next block boundary; what is written next is its body. A group
    // ends with padding and, unless left out, the end marker 03 that closes its last block (a
    // body group gets it only where it fits in the block of the body's end).
    MojiPageEncoder& group(std::uint8_t kind, bool end_marker = true);
    MojiPageEncoder& body(bool end_marker = true) { return group(Body, end_marker); }
    MojiPageEncoder& header_line(bool end_marker = true) { return group(HeaderLine, end_marker); }
    // Size group of downloadable set 1-15 (kind 0x30, final 0x40 + set) or of the two-byte set
    // 0 (kind 0x31); size_code 'q' small, 's' middle, 'v' normal.
    MojiPageEncoder& set_size(int set, char size_code, bool end_marker = true);
    MojiPageEncoder& two_byte_set_size(char size_code, bool end_marker = true);
    // One block of its own: type 1 carries no text, other types end the page.
    MojiPageEncoder& block(std::uint8_t type);

    // Body content.
    MojiPageEncoder& bytes(std::initializer_list<std::uint8_t> data);
    MojiPageEncoder& bytes(std::string_view data);
    MojiPageEncoder& position(int lines, int steps);  // 1C
    MojiPageEncoder& size(std::uint8_t code);         // 88 small, 89 middle, 8A normal
    MojiPageEncoder& size_by(std::uint8_t parameter); // 8B P
    MojiPageEncoder& designate(int graphic_set, std::uint8_t final_byte);
    MojiPageEncoder& designate_two_byte(int graphic_set, std::uint8_t final_byte);
    MojiPageEncoder& designate_downloadable(int graphic_set, int set);
    MojiPageEncoder& shift_left(int graphic_set);   // 0F, 0E, ESC 6E, ESC 6F
    MojiPageEncoder& shift_right(int graphic_set);  // ESC 7E, 7D, 7C
    MojiPageEncoder& single_shift(int graphic_set); // 19 (G2), 1D (G3)
    MojiPageEncoder& repeat(int count);             // 98 P
    // Code page 932 text written as JIS X 0208 pairs (for G0 holding the kanji set).
    MojiPageEncoder& kanji(std::string_view cp932);

    // A whole decoded screen (17 rows of 64 bytes, as ScreenBuilder makes them) as page data
    // that decodes back to it: row 0 in a header line, rows 1-16 in a body, every cell that is
    // not blank written in small characters at its place (two-byte codes through the kanji set,
    // a one-byte code "00 XX" as XX through the alphanumeric set).
    MojiPageEncoder& screen(std::string_view screen);

    std::vector<std::uint8_t> blocks() const;
    // Each block behind a two-byte packet header whose first byte is a valid packet.
    std::vector<std::uint8_t> packets() const;

private:
    struct Group {
        std::uint8_t kind = 0;
        bool end_marker = true;
        std::vector<std::uint8_t> body;
    };
    void finish_group(std::vector<std::uint8_t>& out, const Group& group) const;

    // Finished blocks are kept as the groups that make them, so a group stays open to writing.
    std::vector<Group> groups_;
};

} // namespace testing_support
