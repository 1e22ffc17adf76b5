// Bit streams and the download codecs: the fixed formats, round trips, and inputs that would
// make a careless decoder read or write outside its buffers.
#include <ledra/base64.h>
#include <ledra/bit_stream.h>
#include <ledra/crc32.h>
#include <ledra/huffman.h>
#include <ledra/slide_dictionary.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ledra;
using Bytes = std::vector<unsigned char>;
using Codec = int (*)(__BitStream*, __BitStream*);

Bytes bytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// What one codec call left behind: its status and the bytes it had written by then, so a failing
// case can still check its partial output.
struct Result {
    int status;
    Bytes output;
};

// Runs a codec from memory to memory; the output block holds at most capacity bytes.
Result run(Codec codec, Bytes input, std::size_t capacity) {
    Bytes output(capacity);
    __BitStream in, out;
    bstream_init_by_mem(&in, input.data(), input.size());
    bstream_init_by_mem(&out, output.data(), output.size());
    const int status = codec(&out, &in);
    // The stream's position after the call is the number of bytes written, also when the codec
    // failed partway; the unused rest of the block is cut off.
    output.resize(static_cast<std::size_t>(bstream_tell(&out)));
    return {status, output};
}

// The same seed gives the same bytes on each run, so a failing round trip can be repeated.
Bytes random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes data(n);
    for (auto& b : data)
        b = static_cast<unsigned char>(generator());
    return data;
}

// Text with long repeats, so that the LZSS encoder finds matches of every length and distance.
Bytes repetitive(std::size_t n) {
    std::mt19937 generator(7);
    Bytes data;
    while (data.size() < n) {
        if (data.size() > 20 && generator() % 2) {
            // The distance runs from 1 to 5000 and so can exceed the 4096 positions of the slide
            // window, and the length runs to 40, beyond the 18 bytes of its longest match.
            const std::size_t back = 1 + generator() % std::min<std::size_t>(data.size(), 5000);
            const std::size_t length = 1 + generator() % 40;
            // The source index moves along with the growing data, so a copy may overlap itself:
            // with back 1 and length 5 the last byte is repeated five times.
            for (std::size_t i = 0; i < length && data.size() < n; ++i)
                data.push_back(data[data.size() - back]);
        } else {
            data.push_back(static_cast<unsigned char>('a' + generator() % 6));
        }
    }
    return data;
}

// Byte values whose counts are Fibonacci numbers: the deepest code tree for their number.
Bytes fibonacci_frequencies(int symbols) {
    Bytes data;
    std::uint64_t a = 1, b = 1;
    // The counts run 1, 1, 2, 3, 5 and so on. Each merge of the two rarest nodes then takes in
    // just one more leaf, so 26 symbols make codes of up to 25 bits out of 317810 bytes. The
    // values s * 7 stay distinct, the last being 175.
    for (int s = 0; s < symbols; ++s) {
        data.insert(data.end(), a, static_cast<unsigned char>(s * 7));
        const std::uint64_t next = a + b;
        a = b;
        b = next;
    }
    std::shuffle(data.begin(), data.end(), std::mt19937(3));
    return data;
}

TEST(BitStream, BitsGoLeastSignificantFirst) {
    unsigned char block[2] = {};
    __BitStream s;
    bstream_init_by_mem(&s, block, sizeof block);
    // 5 fills the three lowest bits (101) and 0x1F the five above them, giving 11111101, or 0xFD.
    // The ninth bit starts the second byte, which reaches the block only with the flush.
    EXPECT_EQ(bstream_putbits(5, 3, &s), 0);
    EXPECT_GE(bstream_putbits(0x1F, 5, &s), 0);
    EXPECT_EQ(bstream_putbit(1, &s), 0);
    EXPECT_GE(bstream_flushbits(&s), 0);
    EXPECT_EQ(block[0], 0xFD);
    EXPECT_EQ(block[1], 0x01);

    // Reading takes 101 and then 1 from 0xFD, which leaves 1111. The six-bit read puts the two
    // lowest bits of 0x01 above those: 01 1111 is 0x1F.
    bstream_rewind(&s);
    EXPECT_EQ(bstream_getbits(3, &s), 5);
    EXPECT_EQ(bstream_getbit(&s), 1);
    // Four bits are left; the next byte goes above them.
    EXPECT_EQ(bstream_getbits(6, &s), 0x1F);
    EXPECT_EQ(bstream_getbits(8, &s), -1) << "six bits left and no byte to read";
}

TEST(BitStream, MemoryStreamsStayInsideTheirBlock) {
    unsigned char block[6] = {1, 2, 3, 4, 5, 6};
    __BitStream s;
    // The stream covers only block[1] to block[4], so the bytes 1 and 6 on either side act as
    // guards that the checks below find unchanged. The long is read lowest byte first: 2, 3, 4, 5
    // give 0x05040302.
    bstream_init_by_mem(&s, block + 1, 4);
    EXPECT_EQ(bstream_get_long(&s), 0x05040302);
    EXPECT_EQ(bstream_getc(&s), -1);
    EXPECT_EQ(bstream_putc(9, &s), -1);

    bstream_seek(&s, -2, SEEK_END);
    EXPECT_EQ(bstream_tell(&s), 2);
    EXPECT_EQ(bstream_get_long(&s), -1) << "only two bytes remain";

    // After a seek far before the start a write must still land inside the block and return its
    // byte; after one far past the end it must find no room.
    for (const auto& [offset, origin] : {std::pair{-100L, SEEK_SET}, {-100L, SEEK_CUR}, {100L, SEEK_END}}) {
        bstream_seek(&s, offset, origin);
        EXPECT_EQ(bstream_putc(9, &s), offset < 0 ? 9 : -1);
        bstream_seek(&s, 0, SEEK_SET);
    }
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(block[5], 6);

    unsigned char items[4];
    // From position 1 three bytes remain: one whole item of two bytes can be read, and what is
    // left then holds neither another item nor a long.
    bstream_seek(&s, 1, SEEK_SET);
    EXPECT_EQ(bstream_read(items, 2, 2, &s), 1u) << "whole items only";
    EXPECT_EQ(bstream_write(items, 2, 2, &s), 0u);
    EXPECT_EQ(bstream_put_long(0x01020304, &s), -1);
}

TEST(BitStream, FileStreamsRoundTripLongs) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    __BitStream s;
    bstream_init_by_file(&s, file);
    // The value has its top bit set and must come back unchanged, yet it differs from the -1 that
    // reports a failure.
    EXPECT_EQ(bstream_put_long(0xFFFFFFFEL, &s), 0xFFFFFFFEL);
    EXPECT_EQ(bstream_tell(&s), 4);
    bstream_rewind(&s);
    EXPECT_EQ(bstream_get_long(&s), 0xFFFFFFFEL);
    EXPECT_EQ(bstream_getc(&s), -1);
    std::fclose(file);
}

TEST(Base64, EncodesWithoutPadding) {
    struct Case {
        Bytes plain;
        std::string text;
    };
    // One byte gives two characters and two bytes give three, with no '=' to fill the group. FB FF
    // BF splits into the six-bit values 62, 63, 62, 63, which covers both non-alphanumeric
    // characters.
    const Case cases[] = {
        {bytes(""), ""},        {bytes("a"), "YQ"},        {bytes("ab"), "YWI"},
        {bytes("abc"), "YWJj"}, {bytes("abcd"), "YWJjZA"}, {Bytes{0xFB, 0xFF, 0xBF}, "+/+/"},
    };
    for (const auto& c : cases) {
        const Result encoded = run(textize, c.plain, 64);
        EXPECT_EQ(encoded.status, 0);
        EXPECT_EQ(std::string(encoded.output.begin(), encoded.output.end()), c.text);
        const Result decoded = run(untextize, bytes(c.text), 64);
        EXPECT_EQ(decoded.status, 0);
        EXPECT_EQ(decoded.output, c.plain) << c.text;
    }
    // Six bytes need eight characters, three more than the block holds.
    EXPECT_EQ(run(textize, bytes("abcdef"), 5).status, -1) << "a write beyond the output fails";
}

TEST(Base64, DecodesItsVariantsAndStopsAtForeignCharacters) {
    struct Case {
        std::string text;
        int status;
        Bytes plain;
    };
    // A foreign character ends the decoding with -1, but whole groups before it stay written:
    // "YWJj" still gives "abc", while the broken first group of "YW=j" gives nothing.
    const Case cases[] = {
        {",.,.", 0, {0xFB, 0xFF, 0xBF}}, // ',' and '.' stand for '+' and '/'
        {"YWJjY", 0, bytes("abc")},      // a lone final character gives no byte
        {"YW=j", -1, {}},
        {"YWJj\nYQ", -1, bytes("abc")},
    };
    for (const auto& c : cases) {
        const Result decoded = run(untextize, bytes(c.text), 64);
        EXPECT_EQ(decoded.status, c.status) << c.text;
        EXPECT_EQ(decoded.output, c.plain) << c.text;
    }
    EXPECT_EQ(run(untextize, bytes("YWJjYWJj"), 5).status, -1) << "a write beyond the output fails";
}

TEST(Crc32, IsTheMostSignificantBitFirstCrc) {
    const auto crc = [](Bytes data) {
        __BitStream s;
        bstream_init_by_mem(&s, data.data(), data.size());
        return crc32_bigendian(&s);
    };
    // This is the usual check input for CRCs. The common form that takes the least significant bit
    // first gives 0xCBF43926 for it, so a mixed-up bit order shows here.
    EXPECT_EQ(crc(bytes("123456789")), 0xFC891918u);
    EXPECT_EQ(crc({}), 0u);
}

TEST(Huffman, DecodesTheFormat) {
    struct Case {
        const char* what;
        Bytes input;
        int status;
        Bytes output;
    };
    // The input is a four-byte count, lowest byte first, then the tree and the codes as bits from
    // the least significant up. A 1 bit marks a leaf and is followed by its eight value bits:
    // 0x83, 0x00 read as 1, then 10000010, which is 0x41 or 'A'. In the last case the five bits
    // after the tree, 10100, still decode to BABAA before the input ends.
    const Case cases[] = {
        {"single leaf: no code bits", {5, 0, 0, 0, 0x83, 0x00}, 0, bytes("AAAAA")},
        {"count 0", {0, 0, 0, 0, 0x83, 0x00}, 0, {}},
        // Tree 0 (1 'A') (1 'B'), then the codes of B A B: 1 0 1.
        {"two leaves", {3, 0, 0, 0, 0x06, 0x15, 0x2A}, 0, bytes("BAB")},
        {"short count", {5, 0, 0}, -1, {}},
        {"short tree", {5, 0, 0, 0, 0x83}, -1, {}},
        {"short code bits", {9, 0, 0, 0, 0x06, 0x15, 0x2A}, -1, bytes("BABAA")},
    };
    for (const auto& c : cases) {
        const Result decoded = run(huffman_decode, c.input, 64);
        EXPECT_EQ(decoded.status, c.status) << c.what;
        EXPECT_EQ(decoded.output, c.output) << c.what;
    }
}

TEST(Huffman, RefusesATreeOfMoreThan255InnerNodes) {
    // A tree for all 256 byte values has 255 inner nodes, so a longer chain cannot be valid; the
    // 512 zero bits pass that limit well before the input runs out.
    Bytes input = {1, 0, 0, 0};
    input.resize(4 + 64, 0); // 512 bits of "inner node"
    EXPECT_EQ(run(huffman_decode, input, 16).status, -1);
}

TEST(Huffman, EncodesTheKnownBytes) {
    const Result encoded = run(huffman_encode, bytes("AAAAA"), 64);
    EXPECT_GE(encoded.status, 0);
    EXPECT_EQ(encoded.output, (Bytes{5, 0, 0, 0, 0x83, 0x00}));
    // Empty input still gets a tree, a single leaf of value 0: the nine bits 1 and 00000000 take
    // two bytes after the count.
    EXPECT_EQ(run(huffman_encode, {}, 64).output, (Bytes{0, 0, 0, 0, 0x01, 0x00}));
}

TEST(Huffman, StopsAtAFailingWrite) {
    EXPECT_EQ(run(huffman_encode, random_bytes(1000, 1), 100).status, -1);
    // A single-leaf tree needs no code bits, so six bytes of input ask for 200 bytes of output and
    // only the full block can stop the decoder.
    EXPECT_EQ(run(huffman_decode, {200, 0, 0, 0, 0x83, 0x00}, 100).status, -1);
}

struct RoundTrip {
    const char* what;
    Bytes data;
};

// Both codecs run over these inputs. 18 bytes is the longest slide dictionary match, and 4114 is
// its window of 4096 plus one such match.
std::vector<RoundTrip> round_trips() {
    Bytes every_value(256 * 3);
    for (std::size_t i = 0; i < every_value.size(); ++i)
        every_value[i] = static_cast<unsigned char>(i);
    return {
        {"empty", {}},
        {"1 byte", {0x42}},
        {"18 bytes", random_bytes(18, 2)},
        {"4114 bytes", random_bytes(4114, 3)},
        {"300 KB random", random_bytes(300 * 1024, 4)},
        {"300 KB repetitive", repetitive(300 * 1024)},
        {"zeros", Bytes(10000, 0)},
        {"every byte value", every_value},
        {"deep code tree", fibonacci_frequencies(26)},
    };
}

TEST(Huffman, RoundTrips) {
    for (const auto& c : round_trips()) {
        // The codes take no more room than the data, since plain eight-bit codes are always open
        // to a Huffman tree. The 1024 bytes cover the count and the tree, at most 4 + 320 bytes
        // (256 leaves of nine bits and 255 inner nodes).
        const Result encoded = run(huffman_encode, c.data, c.data.size() + 1024);
        ASSERT_GE(encoded.status, 0) << c.what;
        const Result decoded = run(huffman_decode, encoded.output, c.data.size());
        EXPECT_EQ(decoded.status, 0) << c.what;
        EXPECT_TRUE(decoded.output == c.data) << c.what;
    }
}

TEST(Huffman, EncodesFromAFileStream) {
    const Bytes data = repetitive(5000);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(data.data(), 1, data.size(), file);
    // C requires a repositioning between writing and reading the same file, and the encoder must
    // start at the first byte.
    std::rewind(file);
    __BitStream in, out;
    bstream_init_by_file(&in, file);
    Bytes encoded(data.size() + 1024);
    bstream_init_by_mem(&out, encoded.data(), encoded.size());
    ASSERT_GE(huffman_encode(&out, &in), 0);
    encoded.resize(static_cast<std::size_t>(bstream_tell(&out)));
    std::fclose(file);
    EXPECT_TRUE(run(huffman_decode, encoded, data.size()).output == data);
}

TEST(SlideDictionary, DecodesTheFormat) {
    struct Case {
        const char* what;
        Bytes input;
        Bytes output;
    };
    // Flag bits go from the least significant up, 1 for a literal and 0 for a match. A match's
    // first byte and the high half of its second give the window position, the low half the length
    // less 3: EE F2 is position 0xFEE (4078) and length 5. Input that ends inside an item ends the
    // decoding without an error.
    const Case cases[] = {
        {"match at the start position", {0x00, 0xEE, 0xF0}, Bytes(3, 0)},
        {"literals", {0x07, 'a', 'b', 'c'}, bytes("abc")},
        // "ab" at 4078-4079, then a match of 5 from 4078 overlapping its own output.
        {"overlapping match", {0x03, 'a', 'b', 0xEE, 0xF2}, bytes("abababa")},
        {"match wrapping the window end", {0x00, 0xFF, 0xFF}, Bytes(18, 0)},
        {"match missing its second byte", {0x01, 'a', 0xEE}, bytes("a")},
        {"flag byte only", {0xFF}, {}},
    };
    for (const auto& c : cases) {
        const Result decoded = run(slidedic_decode, c.input, 64);
        EXPECT_EQ(decoded.status, 0) << c.what;
        EXPECT_EQ(decoded.output, c.output) << c.what;
    }
    EXPECT_EQ(run(slidedic_decode, {0x00, 0xEE, 0xFF}, 10).status, -1) << "a write beyond the output fails";
}

TEST(SlideDictionary, RoundTrips) {
    for (const auto& c : round_trips()) {
        // At worst each byte is a literal and each eight literals need one flag byte, hence 9/8 of
        // the size; the 16 bytes cover the rounding.
        const Result encoded = run(slidedic_encode, c.data, c.data.size() * 9 / 8 + 16);
        ASSERT_EQ(encoded.status, 0) << c.what;
        const Result decoded = run(slidedic_decode, encoded.output, c.data.size() + 1);
        EXPECT_EQ(decoded.status, 0) << c.what;
        EXPECT_TRUE(decoded.output == c.data) << c.what;
    }
}

TEST(SlideDictionary, CodesRepeatsAsMatches) {
    // Zeros match the initial window: 18 bytes per two-byte item.
    const Result encoded = run(slidedic_encode, Bytes(4096, 0), 8192);
    // 4096 zeros take 228 matches of two bytes and 29 flag bytes, about 485 bytes, just under the
    // limit of 512.
    EXPECT_LT(encoded.output.size(), 4096u / 8);
    EXPECT_EQ(run(slidedic_encode, Bytes(4096, 0), 100).status, -1) << "a write beyond the output fails";
}

TEST(Codecs, DownloadBlockPipeline) {
    // A download block: LZSS, then Huffman; read back in reverse.
    const Bytes data = repetitive(20000);
    const Result packed = run(slidedic_encode, data, data.size() * 2);
    const Result coded = run(huffman_encode, packed.output, packed.output.size() + 1024);
    // The two stages together must at least halve the data, so an encoder that falls back to
    // literals fails here even if its output decodes.
    EXPECT_LT(coded.output.size(), data.size() / 2);
    const Result unpacked = run(huffman_decode, coded.output, packed.output.size());
    EXPECT_TRUE(run(slidedic_decode, unpacked.output, data.size()).output == data);
}

} // namespace
