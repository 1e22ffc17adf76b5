#pragma once
// The data manager's download server, faked for tests: day blocks of price text per kind
// letter, built with the library's encoders (LZSS, Huffman, CRC-32, date header), some of them
// damaged on purpose. It answers through HttpTestServer and records each query as received.
//
// Script (one item per line, '#' starts a comment):
//   block LETTER yy/mm/dd [DAMAGE]   the day's price text follows, up to a line "end"
// DAMAGE: crc (a CRC byte changed), length (13 bytes only), huffman-count (the Huffman count
// says 131073), header=Y,M,D (these three header bytes instead of the day), bad-none (4 bytes,
// the third 1), 404, short (a body shorter than its Content-Length), stall (a head, then
// silence).
// A request for start S and letter L gets L's first block dated after S, else 00 00 00 00.
#include <testing/http_test_server.h>

#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class FakeDownloadServer {
public:
    struct Block {
        char letter = 0;
        int year = 0, month = 0, day = 0; // year in full
        std::string text;
        std::string damage;
    };

    // An empty error on success.
    static std::vector<Block> parse_script(const std::string& script, std::string* error);
    explicit FakeDownloadServer(std::vector<Block> blocks) : blocks_(std::move(blocks)) {}

    // Answers one request (the whole request text).
    HttpTestServer::Reply answer(const std::string& request);
    // Serves on the given server from now on.
    void attach(HttpTestServer& server);
    // The "a=" queries received, as sent.
    std::vector<std::string> queries() const;

    // The body of an undamaged day block.
    static std::string make_block(int year, int month, int day, const std::string& text);

private:
    std::string body_for(const Block& block) const;

    std::vector<Block> blocks_;
    mutable std::mutex mutex_;
    std::vector<std::string> queries_;
};

} // namespace testing_support
