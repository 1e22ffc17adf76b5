#pragma once
// One answer of the download server: "nothing newer", or a day block (date, CRC-32 of the
// payload, Huffman-coded LZSS text). Parsing is kept apart from the run so it can be fuzzed
// on its own (its literals stay ASCII for that build).
#include <ledra/date.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace datamanager {

class DownloadBlock {
public:
    static constexpr std::size_t header_size = 8;
    static constexpr std::size_t max_decoded = 0x20000;
    enum class Kind { nothing_newer, damaged, block };

    explicit DownloadBlock(std::string body) : body_(std::move(body)) {}

    Kind kind() const;
    std::size_t size() const { return body_.size(); }
    // The block's trading day (0 when the header holds no date); a block only.
    ledra::Date date() const;
    bool crc_matches() const;
    // Huffman stage into at most max_decoded bytes; false when the payload does not decode.
    bool decode_huffman(std::vector<unsigned char>& out) const;
    // LZSS stage of decoded bytes into a file; false when a write fails.
    static bool decode_text(const std::vector<unsigned char>& decoded, std::FILE* file);

    // The 16 request bytes (start date, kind letter, version 3.2.2.18, account) as Base64 text.
    static std::string request_text(ledra::Date start, char letter, const unsigned char account[8]);

private:
    std::string body_;
};

} // namespace datamanager
