// Pages built by the test encoder, decoded through the library's export, compared with the
// whole screen they must give.
#include "oskrin/oskrin.h"
#include "testing/moji_page_encoder.h"
#include "testing/screen_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::MojiPageEncoder;
using testing_support::ScreenBuilder;

// Full-width "A" in code page 932, the mark most cases use to show where the cursor stands.
constexpr std::uint16_t FullA = 0x8260;

// One expected two-byte cell. A row has 31 cells, and a character of normal size moves the cursor
// on by two of them.
struct Cell {
    int row;
    int cell;
    std::uint16_t code;
};

// Copies the library's block into a string and frees it, so that tests compare plain values.
std::string decode(const std::vector<std::uint8_t>& data, bool packed) {
    // data() of an empty vector may be null, so a non-null pointer stands in for it.
    char* text = MojiToText(data.empty() ? reinterpret_cast<const unsigned char*>("") : data.data(),
                            static_cast<int>(data.size()), packed ? 1 : 0);
    EXPECT_NE(text, nullptr);
    if (!text) return {};
    // The two bytes after the screen must be zero, as callers may read the block as terminated
    // text.
    EXPECT_EQ(text[MojiScreenBytes], 0);
    EXPECT_EQ(text[MojiScreenBytes + 1], 0);
    // The length is given because a cell can hold a zero byte, such as 0x007F, which would cut a
    // string built from the pointer alone.
    std::string screen(text, MojiScreenBytes);
    OskrinFree(text);
    return screen;
}

// Cells not listed stay blank. As whole screens are compared, a stray write anywhere fails the
// test, not just a missing character.
std::string screen_with(const std::vector<Cell>& cells) {
    ScreenBuilder screen;
    for (const Cell& c : cells)
        screen.cell(c.row, c.cell, c.code);
    return screen.str();
}

// Decodes a page as blocks and as packets: both must give the expected screen.
void expect_page(const MojiPageEncoder& page, const std::vector<Cell>& cells) {
    // Built once, so that both input forms are held to the same screen.
    const std::string expected = screen_with(cells);
    EXPECT_EQ(decode(page.blocks(), false), expected);
    EXPECT_EQ(decode(page.packets(), true), expected);
}

TEST(MojiToText, EmptyOrEndedDataGivesTheBlankScreen) {
    std::string blank;
    // Spelled out by hand, 62 spaces and a line end for 17 rows or 1,088 bytes, so that the screen
    // builder used as the reference elsewhere is checked too.
    for (int row = 0; row < 17; ++row)
        blank += std::string(62, ' ') + "\r\n";
    EXPECT_EQ(screen_with({}), blank);
    char* text = MojiToText(reinterpret_cast<const unsigned char*>(""), 0, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, MojiScreenBytes + 2), blank + std::string(2, '\0'));
    OskrinFree(text);
    text = MojiToText(nullptr, 0, 1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, MojiScreenBytes), blank);
    OskrinFree(text);

    // The leading 0x05 ends the page. The bytes after it would show an "A" if they were read as a
    // body.
    const unsigned char ended[] = {0x05, 0x00, 0x20, 0x00, 0x02, 0x0E, 0x41};
    EXPECT_EQ(decode({std::begin(ended), std::end(ended)}, false), blank);
    // A negative length is refused rather than read as a huge one.
    text = MojiToText(ended, -1, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, MojiScreenBytes), blank);
    OskrinFree(text);
}

TEST(MojiToText, CharactersOfEachSetLandInTheirCells) {
    // One row of the table: page fills a fresh encoder, cells lists what must show, and what names
    // the row in a failure.
    struct Case {
        const char* what;
        std::function<void(MojiPageEncoder&)> page;
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases = {
        {"alphanumeric in a body starts on row 2",
         [](auto& p) {
             // 0x0E brings the alphanumeric set into the left half of the code table. There 0x41
             // becomes 0x821F + 0x41 = 0x8260.
             p.body().bytes({0x0E, 0x41});
         },
         {{2, 0, FullA}}},
        {"hiragana through GR on the header line", [](auto& p) { p.header_line().bytes({0xA1}); }, {{0, 0, 0x829F}}},
        {"kanji by arithmetic",
         [](auto& p) {
             // JIS to Shift JIS: the lead byte is (0x30 - 0x21) / 2 + 0x81 = 0x88, and as 0x30 is
             // even the trail byte is 0x21 + 0x7E = 0x9F.
             p.body().bytes({0x30, 0x21});
         },
         {{2, 0, 0x889F}}},
        {"kanji extras row 7C",
         [](auto& p) {
             // Rows 0x7C to 0x7E do not follow the JIS arithmetic; their results are listed one by
             // one.
             p.body().bytes({0x7C, 0x21});
         },
         {{2, 0, 0x81A8}}},
        {"kanji extras row 7D",
         [](auto& p) {
             p.body().bytes({0x7D, 0x21});
         },
         {{2, 0, 0x8C8E}}},
        {"kanji extras row 7E",
         [](auto& p) {
             p.body().bytes({0x7E, 0x41});
         },
         {{2, 0, FullA}}},
        {"unlisted extra is a full-width space",
         [](auto& p) {
             // The space is really written: 0x8140 replaces the blank cell's two ASCII spaces, and
             // the comparison tells them apart.
             p.body().bytes({0x7C, 0x2C});
         },
         {{2, 0, 0x8140}}},
        {"kanji outside JIS writes nothing, cursor stays",
         [](auto& p) {
             // A second byte of 0x7F lies past 0x7E, the last in a JIS row. Both bytes are used
             // up, so the "A" still lands in the first cell.
             p.body().bytes({0x30, 0x7F, 0x0E, 0x41});
         },
         {{2, 0, FullA}}},
        {"kanji through the encoder", [](auto& p) { p.body().kanji("年"); }, {{2, 0, 0x944E}}},
        {"katakana and its extras",
         [](auto& p) {
             // Katakana goes into G1 and is locked into the left half. 0x5F gives 0x837E but 0x60
             // gives 0x8380, since 0x7F is no Shift JIS trail byte and the codes after it move up
             // by one.
             p.body().designate(1, 0x31).shift_left(1).bytes({0x21, 0x5F, 0x60, 0x76, 0x77});
         },
         {{2, 0, 0x8340}, {2, 2, 0x837E}, {2, 4, 0x8380}, {2, 6, 0x8396}, {2, 8, 0x8152}}},
        {"hiragana extras and bytes outside the set",
         [](auto& p) {
             // Four bytes fill three positions: one of them writes nothing and leaves the cursor
             // where it was.
             p.body().shift_left(2).bytes({0x77, 0x7E, 0x7F, 0x7D});
         },
         {{2, 0, 0x8154}, {2, 2, 0x817F}, {2, 4, 0x8141}}},
        {"alphanumeric 7F passes as its own value",
         [](auto& p) {
             // The cell's high byte is zero here, which is why screens are compared by length and
             // not as C strings.
             p.body().bytes({0x0E, 0x7F});
         },
         {{2, 0, 0x007F}}},
        {"alphanumeric GR byte is not masked",
         [](auto& p) { p.body().shift_right(1).bytes({0xDC}); },
         {{2, 0, 0x00DC}}},
        {"yen sign, overline and quotes",
         [](auto& p) {
             // These four do not follow the 0x821F offset: 0x5C would give 0x827B by it, but must
             // give the yen sign 0x818F.
             p.body().bytes({0x0E, 0x5C, 0x7E, 0x22, 0x27});
         },
         {{2, 0, 0x818F}, {2, 2, 0x8150}, {2, 4, 0x8168}, {2, 6, 0x8166}}},
        {"space is full-width",
         [](auto& p) {
             // A space is a written character: it puts 0x8140 in the cell and moves the cursor by
             // a full position.
             p.body().bytes({0x20, 0x0E, 0x41});
         },
         {{2, 0, 0x8140}, {2, 2, FullA}}},
        {"largest size keeps its code in the second cell",
         [](auto& p) {
             // At this size the code lands on row 4, cell 1, where a normal character would have
             // gone to row 2, cell 0.
             p.body().size_by(0x60).bytes({0x0E, 0x41});
         },
         {{4, 1, FullA}}},
        {"single shift takes one character from G2",
         [](auto& p) {
             // The shift covers 0x21 alone, read as hiragana 0x829F; the "A" follows in the next
             // position.
             p.body().single_shift(2).bytes({0x21, 0x0E, 0x41});
         },
         {{2, 0, 0x829F}, {2, 2, FullA}}},
        {"macro through a single shift reloads the sets",
         [](auto& p) {
             // G3 holds the macros at the start of a page. Macro 0x61 leaves katakana in G1, so
             // 0x0E, which otherwise brings in alphanumerics, now makes 0x21 the katakana 0x8340.
             p.body().single_shift(3).bytes({0x61, 0x0E, 0x21});
         },
         {{2, 0, 0x8340}}},
        {"macro 6E puts katakana in G0",
         [](auto& p) {
             // Here the macro set is locked in, not borrowed for one character. 0x21 right after
             // the macro must already read as katakana and not as another macro.
             p.body().designate(3, 0x70).shift_left(3).bytes({0x6E, 0x21});
         },
         {{2, 0, 0x8340}}},
        {"unknown final keeps the designation",
         [](auto& p) { p.body().designate(1, 0x55).designate(1, 0x20).bytes({0x5F}).shift_left(1).bytes({0x41}); },
         {{2, 0, FullA}}},
        {"unsupported set writes a black square",
         [](auto& p) {
             // After macro 0x62 the set in G1 is one the decoder cannot draw, so 0x41 shows as the
             // square 0x81A1 and keeps its place on the screen.
             p.body().single_shift(3).bytes({0x62, 0x0E, 0x41});
         },
         {{2, 0, 0x81A1}}},
        {"position control",
         [](auto& p) {
             // Columns count in characters of two cells, so column 2 is cell 4.
             p.body().position(3, 2).bytes({0x0E, 0x41});
         },
         {{7, 4, FullA}}},
        {"line down, up, back and tab",
         [](auto& p) {
             // After the first "A" the cursor is at cell 2. Down and "A" fill row 4, cell 2; up
             // and back return to row 2, cell 2 for the third; two tabs move from cell 4 to cell
             // 8.
             p.body().bytes({0x0E, 0x41, 0x0A, 0x41, 0x0B, 0x08, 0x41, 0x09, 0x09, 0x41});
         },
         {{2, 0, FullA}, {4, 2, FullA}, {2, 2, FullA}, {2, 8, FullA}}},
        {"back from column 0 goes to the end of the previous line",
         [](auto& p) {
             // The end of the line is cell 29, the last start that leaves room for two cells out
             // of 31. Running text stops at cell 28 instead, as it steps from cell 0 by twos.
             p.body().position(1, 0).bytes({0x08, 0x0E, 0x41});
         },
         {{2, 29, FullA}}},
        {"line up past the top stays on the top line",
         [](auto& p) {
             p.body().bytes({0x0B, 0x0E, 0x41});
         },
         {{2, 0, FullA}}},
        {"line down past the bottom wraps to the top line",
         [](auto& p) {
             p.body().position(7, 0).bytes({0x0A, 0x0E, 0x41});
         },
         {{2, 0, FullA}}},
    };
    for (const Case& c : cases) {
        // Adds the row's name to failures, which would otherwise all point at the same line in
        // expect_page.
        SCOPED_TRACE(c.what);
        MojiPageEncoder page;
        c.page(page);
        expect_page(page, c.cells);
    }
}

TEST(MojiToText, RepeatCountWritesTheNextCharacterAgain) {
    MojiPageEncoder three;
    // The count is the total, not the extra copies: 3 gives "A" at cells 0, 2 and 4, and "B"
    // follows once at cell 6.
    three.body().bytes({0x0E}).repeat(3).bytes({0x41, 0x42});
    expect_page(three, {{2, 0, FullA}, {2, 2, FullA}, {2, 4, FullA}, {2, 6, 0x8261}});
    MojiPageEncoder zero;
    // A count of 0 behaves like 1: the "A" is neither dropped nor repeated without end.
    zero.body().bytes({0x0E}).repeat(0).bytes({0x41, 0x42});
    expect_page(zero, {{2, 0, FullA}, {2, 2, 0x8261}});
}

TEST(MojiToText, TextWrapsBeforeTheLineEnd) {
    MojiPageEncoder normal;
    // Fifteen characters take cells 0 to 29. The sixteenth would need cells 30 and 31, but the row
    // ends at 30, so it moves down two rows to row 4.
    normal.body().bytes({0x0E}).bytes(std::string(16, 'A'));
    std::vector<Cell> cells;
    for (int i = 0; i < 15; ++i)
        cells.push_back({2, i * 2, FullA});
    cells.push_back({4, 0, FullA});
    expect_page(normal, cells);

    MojiPageEncoder small;
    // At this size a character takes one cell and one row: 31 fill row 1 to its last cell and the
    // next starts row 2.
    small.body().size(0x88).bytes({0x0E}).bytes(std::string(32, 'A'));
    cells.clear();
    for (int i = 0; i < 31; ++i)
        cells.push_back({1, i, FullA});
    cells.push_back({2, 0, FullA});
    expect_page(small, cells);
}

TEST(MojiToText, SkippedControlsWriteNothing) {
    // Each control is followed by bytes that would show as "Ｂ" were they not skipped.
    const std::vector<std::vector<std::uint8_t>> controls = {
        {0x90, 0x20, 0x42},
        {0x90, 0x42},
        {0x91, 0x42},
        {0x93, 0x42},
        {0x94, 0x42},
        {0x97, 0x42},
        {0x92, 0x42, 0x42, 0x45},
        {0x92, 0x45},
        {0x95, 0x40, 0x42, 0x42, 0x95, 0x42},
        {0x95, 0x41, 0x42},
        {0x95, 0x42},
        {0x9A, 0x42, 0x42, 0x99},
        {0x9A, 0x99},
        {0x9D, 0x42, 0x42},
        {0x80},
        {0x03, 0x42, 0x42},
        {0x17, 0x42, 0x42},
        {0x16, 0x40},
        {0x1B, 0x42},
        {0x01},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(testing::PrintToString(control));
        MojiPageEncoder page;
        // The alphanumeric set is chosen once, before the control, so the final "A" also shows
        // that the control left the set alone.
        page.body().bytes({0x0E});
        for (std::uint8_t b : control)
            page.bytes({b});
        page.bytes({0x41});
        // The "A" in the first position proves that the control and its parameters neither wrote
        // nor moved the cursor.
        expect_page(page, {{2, 0, FullA}});
    }
}

TEST(MojiToText, DownloadableSetsWriteASquareInTheirOwnSize) {
    MojiPageEncoder small;
    // Set 1 is declared small, so its square takes one cell on row 1. The "A" that follows is of
    // normal size again, on row 2 from cell 1.
    small.set_size(1, 'q').body().designate_downloadable(0, 1).bytes({0x21, 0x0E, 0x41});
    expect_page(small, {{1, 0, 0x81A1}, {2, 1, FullA}});

    // Set 0 takes two bytes for one square; its size comes from the two-byte size group.
    MojiPageEncoder two_byte;
    // 0x21 0x22 must give one square, not two. 0x0F then returns to G0, the kanji set, where 0x23
    // 0x41 is the full-width "A".
    two_byte.two_byte_set_size('s').body().designate_downloadable(1, 0).shift_left(1).bytes(
        {0x21, 0x22, 0x0F, 0x23, 0x41});
    expect_page(two_byte, {{2, 0, 0x81A1}, {2, 1, FullA}});

    // A set number outside 0-15 in a size group is ignored.
    MojiPageEncoder outside;
    // Neither 21 nor -20 may reach set 1 or write outside the table of sizes. Set 1 keeps the
    // normal size, so the "A" follows at cell 2 and not at cell 1.
    outside.set_size(21, 'q').set_size(-20, 'q').body().designate_downloadable(0, 1).bytes({0x21, 0x0E, 0x41});
    expect_page(outside, {{2, 0, 0x81A1}, {2, 2, FullA}});
}

TEST(MojiToText, GroupsEndThePage) {
    MojiPageEncoder ended;
    // The 0x05 block stands between two bodies: what was written before it stays, and the "B"
    // after it is not reached.
    ended.body().bytes({0x0E, 0x41}).block(0x05).body().bytes({0x0E, 0x42});
    expect_page(ended, {{2, 0, FullA}});

    MojiPageEncoder skipped;
    // Unlike 0x05, these two are passed over with their contents, and decoding goes on to the body
    // behind them.
    skipped.block(0x01).group(0x21).bytes({0x0E, 0x42}).body().bytes({0x0E, 0x41});
    expect_page(skipped, {{2, 0, FullA}});

    MojiPageEncoder no_marker;
    // The last argument leaves out the marker that closes the size group. Without it the body
    // behind the group is not read.
    no_marker.set_size(1, 'q', false).body().bytes({0x0E, 0x41});
    expect_page(no_marker, {});
    // The marker must end on the block boundary; found earlier, it ends the page as well.
    std::vector<std::uint8_t> early = no_marker.blocks();
    // These ten bytes fill the rest of the first 22-byte block from byte 12. They hold a "B" that
    // would show if decoding went on from the early marker.
    const std::uint8_t misplaced[] = {0x17, 0x00, 0x00, 0x02, 0x00, 0x20, 0x00, 0x02, 0x0E, 0x42};
    std::copy(std::begin(misplaced), std::end(misplaced), early.begin() + 12);
    EXPECT_EQ(decode(early, false), screen_with({}));
    early = no_marker.blocks();
    // From byte 19 the marker ends with the block at byte 21, so the page goes on and the "A"
    // appears.
    early[19] = 0x17;
    EXPECT_EQ(decode(early, false), screen_with({{2, 0, FullA}}));

    // A body group's length bounds it: what follows in its last block is padding.
    MojiPageEncoder two_bodies;
    two_bodies.header_line().bytes({0xA1}).body().bytes({0x0E, 0x41});
    // The cursor carries over from group to group.
    expect_page(two_bodies, {{0, 0, 0x829F}, {2, 1, FullA}});
}

TEST(MojiToText, FlaggedAndCutPacketsReadNothing) {
    MojiPageEncoder page;
    // The first body runs over two packets and the second starts on the third, which gives one
    // packet boundary inside a group and one between groups.
    page.body().bytes({0x0E}).bytes(std::string(30, 'A')).body().bytes({0x0E, 0x42});
    std::vector<std::uint8_t> packets = page.packets();
    // The offsets 24 and 48 below rely on this layout.
    ASSERT_EQ(packets.size(), 3 * 24u);

    // Inside a body a flagged packet is 22 zero bytes: nothing written.
    std::vector<std::uint8_t> flagged = packets;
    // Byte 24 opens the second packet, and 0x7A & 0x70 is 0x70, the flag. The first packet carries
    // 16 of the 30 letters: fifteen on row 2 and one on row 4. The "B" of the second body follows
    // that one.
    flagged[24] = 0x7A;
    std::vector<Cell> cells;
    for (int i = 0; i < 15; ++i)
        cells.push_back({2, i * 2, FullA});
    cells.push_back({4, 0, FullA});
    cells.push_back({4, 2, 0x8261});
    EXPECT_EQ(decode(flagged, true), screen_with(cells));

    // At a group boundary it ends the page.
    flagged = packets;
    // Byte 48 opens the third packet. 0xF0 carries the flag as well, so zeros stand where the
    // second body's header would be and the "B" is lost.
    flagged[48] = 0xF0;
    cells.clear();
    // Fifteen letters to a line: letter 16 gets row 2 + 1 * 2 = 4 and cell 1 * 2 = 2.
    for (int i = 0; i < 30; ++i)
        cells.push_back({2 + i / 15 * 2, i % 15 * 2, FullA});
    EXPECT_EQ(decode(flagged, true), screen_with(cells));

    // A page cut inside a packet reads only the bytes present.
    std::vector<std::uint8_t> cut(packets.begin(), packets.begin() + 24 + 5);
    // The second packet has 5 bytes left, 2 of them its prefix, so 3 more letters join the 16 of
    // the first packet: 19.
    cells.resize(19);
    EXPECT_EQ(decode(cut, true), screen_with(cells));
}

} // namespace

namespace {

TEST(MojiToText, WholeScreenEncodedByTheTestEncoderComesBack) {
    // The simulated tuners serve screens built cell by cell: each must decode to itself, blocks
    // and packets alike, a cell holding a zero byte included.
    ScreenBuilder screen;
    // The station 1 layouts mix digits, katakana and kanji, so the encoder has to change sets many
    // times within one screen.
    screen.station1_date("25", "03", "06");
    screen.station1_two_line(4, "ガラス", {"1010", "1030", "1000", "1020", "12.05"});
    screen.station1_one_line(8, "パン", {"200", "210", "190", "205", "3"});
    screen.text(0, 2, "日経テレプレス");
    // The last cell of the last row, with a zero high byte: text cut at that zero would lose the
    // end of the screen.
    screen.cell(16, 30, 0x007F);
    MojiPageEncoder page;
    page.screen(screen.str());
    // The expected side is the builder's own screen, so a mistake in either the encoder or the
    // decoder shows up here.
    EXPECT_EQ(decode(page.blocks(), false), screen.str());
    EXPECT_EQ(decode(page.packets(), true), screen.str());
}

} // namespace
