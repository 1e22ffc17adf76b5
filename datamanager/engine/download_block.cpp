/*
 * Takes a server answer apart and builds the text of a request. A caller asks kind() first, then
 * checks the CRC, and passes the output of decode_huffman() to decode_text(), which writes the
 * final text to a file. The stages share only the stored body, which none of them changes.
 */
#include "engine/download_block.h"

#include <ledra/base64.h>
#include <ledra/bit_stream.h>
#include <ledra/crc32.h>
#include <ledra/huffman.h>
#include <ledra/slide_dictionary.h>

namespace datamanager {

namespace {
unsigned char byte_at(const std::string& s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}
} // namespace

DownloadBlock::Kind DownloadBlock::kind() const {
    // A four-byte answer whose day byte is zero carries no block.
    if (body_.size() == 4 && body_[2] == 0) return Kind::nothing_newer;
    // A block needs at least six payload bytes after the eight-byte header.
    if (body_.size() < 14) return Kind::damaged;
    return Kind::block;
}

ledra::Date DownloadBlock::date() const {
    if (body_.size() < 3) return ledra::Date();
    return ledra::Date(byte_at(body_, 0), byte_at(body_, 1), byte_at(body_, 2));
}

bool DownloadBlock::crc_matches() const {
    if (body_.size() < header_size) return false;
    std::uint32_t stored = 0;
    // Most significant byte first: 12 34 56 78 in hexadecimal gives 0x12345678.
    for (std::size_t i = 4; i < 8; ++i)
        stored = stored << 8 | byte_at(body_, i);
    std::string payload = body_.substr(header_size);
    ledra::__BitStream in;
    ledra::bstream_init_by_mem(&in, payload.data(), payload.size());
    return ledra::crc32_bigendian(&in) == stored;
}

bool DownloadBlock::decode_huffman(std::vector<unsigned char>& out) const {
    // Given its full size first because the decoder writes into this memory, then cut to the
    // length reached.
    out.assign(max_decoded, 0);
    if (body_.size() < header_size) return false;
    std::string payload = body_.substr(header_size);
    ledra::__BitStream in, decoded;
    ledra::bstream_init_by_mem(&in, payload.data(), payload.size());
    ledra::bstream_init_by_mem(&decoded, out.data(), out.size());
    if (ledra::huffman_decode(&decoded, &in) < 0) return false;
    long m = ledra::bstream_tell(&decoded);
    out.resize(m < 0 ? 0 : static_cast<std::size_t>(m));
    return m >= 0;
}

bool DownloadBlock::decode_text(const std::vector<unsigned char>& decoded, std::FILE* file) {
    std::vector<unsigned char> copy(decoded);
    ledra::__BitStream in, out;
    ledra::bstream_init_by_mem(&in, copy.data(), copy.size());
    ledra::bstream_init_by_file(&out, file);
    return ledra::slidedic_decode(&out, &in) >= 0;
}

std::string DownloadBlock::request_text(ledra::Date start, char letter, const unsigned char account[8]) {
    // The year goes as two digits: 5 March 2024 with letter 'h' begins 24, 3, 5, 'h'.
    unsigned char request[16] = {static_cast<unsigned char>(start.year() % 100),
                                 static_cast<unsigned char>(start.month()),
                                 static_cast<unsigned char>(start.day()),
                                 static_cast<unsigned char>(letter),
                                 3,
                                 2,
                                 2,
                                 18};
    for (int i = 0; i < 8; ++i)
        request[8 + i] = account[i];
    char text[32] = {};
    ledra::__BitStream in, out;
    ledra::bstream_init_by_mem(&in, request, sizeof request);
    // Sixteen bytes make 24 Base64 characters. The last byte of text is kept from the stream, so
    // it stays zero and ends the string.
    ledra::bstream_init_by_mem(&out, text, sizeof text - 1);
    if (ledra::textize(&out, &in) < 0) return std::string();
    return std::string(text);
}

} // namespace datamanager
