// The binary archive and the archive strings of the charting program's documents.
#include "model/archive.h"
#include "model/archive_string.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace chart {
namespace {

using namespace std::string_literals;

// Runs the read and returns the cause it throws. A read that throws nothing fails the test but
// still has to return something, so badIndex there is only a filler. Exceptions of other types
// pass through.
ArchiveException::Cause cause_of(const std::function<void()>& read) {
    try {
        read();
    } catch (const ArchiveException& e) {
        return e.cause();
    }
    ADD_FAILURE() << "no exception";
    return ArchiveException::badIndex;
}

TEST(Archive, ValuesAreLittleEndianAndReadBack) {
    Archive out;
    out.write_int8(-2);
    out.write_int16(0x1234);
    out.write_int32(-2);
    out.write_float(1.5f);
    out.write_double(-0.25);
    out.write_text("ab");
    out.write_zeros(2);
    // The bytes in order: FE for -2, 34 12 for 0x1234, FE FF FF FF, 00 00 C0 3F for 1.5f
    // (0x3FC00000), six zeros and D0 BF for -0.25, then the text with neither length nor
    // terminator, and two zeros. The s suffix keeps the embedded zeros.
    EXPECT_EQ(out.bytes(), "\xFE\x34\x12\xFE\xFF\xFF\xFF\x00\x00\xC0\x3F"s
                           "\x00\x00\x00\x00\x00\x00\xD0\xBF"
                           "ab\x00\x00"s);

    Archive in(out.bytes());
    EXPECT_EQ(in.read_int8(), -2);
    EXPECT_EQ(in.read_int16(), 0x1234);
    EXPECT_EQ(in.read_int32(), -2);
    EXPECT_EQ(in.read_float(), 1.5f);
    EXPECT_EQ(in.read_double(), -0.25);
    char text[2];
    in.read_bytes(text, 2);
    EXPECT_EQ(std::string(text, 2), "ab");
    in.skip(2);
    EXPECT_TRUE(in.at_end());
    EXPECT_EQ(cause_of([&] { in.read_uint8(); }), ArchiveException::endOfFile);
}

TEST(Archive, ReadPastTheEndLeavesNothingHalfRead) {
    Archive in("\x01\x02\x03"s);
    // Four bytes are wanted and three are there. The failed read must not move the position, so
    // the next read still takes 01 02 as 0x0201 and leaves one byte, too few for skip(2).
    EXPECT_EQ(cause_of([&] { in.read_int32(); }), ArchiveException::endOfFile);
    EXPECT_EQ(in.position(), 0u);
    EXPECT_EQ(in.read_int16(), 0x0201);
    EXPECT_EQ(cause_of([&] { in.skip(2); }), ArchiveException::endOfFile);
}

TEST(Archive, LineStopsAtLineFeedOrLimit) {
    struct Case {
        std::string bytes;
        std::optional<std::string> line;
        std::size_t position;
    };
    // The line feed is consumed but not returned: nine bytes give eight characters. At the limit
    // of 256 the rest stays unread. Only an exhausted archive gives nullopt; a bare line feed
    // gives an empty line.
    const std::vector<Case> cases = {
        {";!lumbin\n\x06", ";!lumbin", 9},
        {"\nx", "", 1},
        {"abc", "abc", 3}, // cut by the end of the document
        {"", std::nullopt, 0},
        {std::string(300, 'a') + "\n", std::string(256, 'a'), 256},
    };
    for (const Case& c : cases) {
        Archive in(c.bytes);
        EXPECT_EQ(in.read_line(256), c.line) << c.bytes.substr(0, 20);
        EXPECT_EQ(in.position(), c.position) << c.bytes.substr(0, 20);
    }
}

TEST(ArchiveString, ReadsLengthAndBytesUpToNul) {
    struct Case {
        std::string bytes;
        std::string text;
        std::size_t consumed;
    };
    // A 16-bit length precedes the text. All counted bytes are consumed even when a NUL ends the
    // text sooner: 05 00 takes 2 + 5 = 7 bytes and yields "ab". The longest length, 03 04, is
    // 0x0403 = 1027.
    const std::vector<Case> cases = {
        {"\x00\x00rest"s, "", 2},
        {"\x05\x00"s
         "ab\x00"
         "cd"
         "rest"s,
         "ab", 7},
        {"\x02\x00銘"s, "銘", 4},
        {"\x03\x04"s + std::string(1027, 'x'), std::string(1027, 'x'), 1029},
    };
    for (const Case& c : cases) {
        Archive in(c.bytes);
        EXPECT_EQ(ReadArchiveString(in), c.text);
        EXPECT_EQ(in.position(), c.consumed);
    }
}

TEST(ArchiveString, LengthsBeyondTheReaderAndCutTextsFail) {
    struct Case {
        std::string bytes;
        ArchiveException::Cause cause;
    };
    // The length is signed and checked before the text is read: FF FF has no text behind it, yet
    // gives badSchema and not endOfFile.
    const std::vector<Case> cases = {
        {"\x04\x04"s + std::string(1028, 'x'), ArchiveException::badSchema}, // 1028
        {"\xFF\xFF"s, ArchiveException::badSchema},                          // -1
        {"\x00\x80"s, ArchiveException::badSchema},                          // -32768
        {"\x05\x00"
         "abc"s,
         ArchiveException::endOfFile},
        {"\x05"s, ArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        Archive in(c.bytes);
        EXPECT_EQ(cause_of([&] { ReadArchiveString(in); }), c.cause);
    }
}

TEST(ArchiveString, LongTextsAreCutBetweenCharacters) {
    std::string kanji;
    for (int i = 0; i < 550; ++i)
        kanji += "銘";
    struct Case {
        std::string text;
        std::size_t written;
    };
    // The limit is 1027 bytes. A kanji takes two, so 550 of them stop at 513 * 2 = 1026, while a
    // leading "a" makes 1 + 1026 fit exactly.
    const std::vector<Case> cases = {
        {"", 0},
        {"TestPlug.Indicator", 18},
        {kanji, 1026},
        {std::string(2000, 'a'), 1027},
        {"a" + kanji, 1027},
        // A lone lead byte at the end is one byte.
        {std::string(1026, 'a') + "\x88", 1027},
    };
    for (const Case& c : cases) {
        Archive out;
        WriteArchiveString(out, c.text);
        ASSERT_EQ(out.bytes().size(), 2 + c.written);
        Archive in(out.bytes());
        EXPECT_EQ(ReadArchiveString(in), c.text.substr(0, c.written));
        EXPECT_TRUE(in.at_end());
    }
}

} // namespace
} // namespace chart
