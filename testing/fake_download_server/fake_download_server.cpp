/*
 * Answers download requests from a script of dated blocks, each with a letter, a text and perhaps
 * a damage word. A request's query is decoded into a start date and a letter, and the first later
 * block of that letter is sent. Its text is packed by slide dictionary coding, then Huffman
 * coding, and gets an eight byte header. The damage word spoils the body or the reply, so a
 * client's error handling can be tried. The queries are kept under a mutex, so they can be read
 * while requests are answered.
 */
#include <testing/fake_download_server.h>

#include <ledra/base64.h>
#include <ledra/bit_stream.h>
#include <ledra/crc32.h>
#include <ledra/huffman.h>
#include <ledra/slide_dictionary.h>

#include <cstdio>
#include <sstream>
#include <tuple>

namespace testing_support {

namespace {

// 5 becomes 2005, 99 becomes 1999 and 105 becomes 2005; from 200 on, the number is taken as the
// year itself.
int full_year(int yy) {
    return yy < 50 ? 2000 + yy : yy < 200 ? 1900 + yy : yy;
}

// Takes a short or a full year, as in 24/03/05 or 2024/03/05. The three numbers are to be used
// only when it returns true.
bool parse_date(const std::string& text, int& y, int& m, int& d) {
    char s1 = 0, s2 = 0;
    std::istringstream is(text);
    if (!(is >> y >> s1 >> m >> s2 >> d) || s1 != '/' || s2 != '/') return false;
    y = full_year(y);
    return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

// Runs one encoder over bytes, through temporary files (the encoders take any length).
template <typename Encoder> bool encode(Encoder encoder, const std::string& input, std::string& output) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    bool ok = in && out && std::fwrite(input.data(), 1, input.size(), in) == input.size() && std::fflush(in) == 0;
    if (ok) {
        // The stream reads from the file's current position, which is at the end after writing.
        std::rewind(in);
        ledra::__BitStream is, os;
        ledra::bstream_init_by_file(&is, in);
        ledra::bstream_init_by_file(&os, out);
        // The flush comes before the file is read back. A negative result from the encoder counts
        // as failure, and output is then left as it was.
        ok = encoder(&os, &is) >= 0 && std::fflush(out) == 0;
    }
    if (ok) {
        output.clear();
        std::rewind(out);
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
            output.append(buffer, n);
    }
    // Either file may be null when tmpfile failed. Closing a temporary file also removes it.
    if (in) std::fclose(in);
    if (out) std::fclose(out);
    return ok;
}

std::uint32_t crc_of(std::string bytes) {
    ledra::__BitStream s;
    ledra::bstream_init_by_mem(&s, bytes.data(), bytes.size());
    return ledra::crc32_bigendian(&s);
}

// The header is the year within its century, month, day, a zero byte and the payload's CRC,
// highest byte first: 2024/03/05 starts with 24, 3, 5, 0. The CRC leaves the date out, so the date
// can be changed without upsetting it.
std::string with_header(int year, int month, int day, const std::string& payload) {
    std::uint32_t crc = crc_of(payload);
    std::string body;
    body += static_cast<char>(year % 100);
    body += static_cast<char>(month);
    body += static_cast<char>(day);
    body += '\0';
    for (int shift = 24; shift >= 0; shift -= 8)
        body += static_cast<char>((crc >> shift) & 0xFF);
    return body + payload;
}

// Everything after the first "?a=" of the request's second word, with no URL decoding; empty when
// there is none.
std::string query_of(const std::string& request) {
    std::istringstream is(request);
    std::string method, target;
    is >> method >> target;
    std::size_t q = target.find("?a=");
    return q == std::string::npos ? std::string() : target.substr(q + 3);
}

} // namespace

// Inside a block, lines are kept as they stand, # included, up to a line that is exactly "end". A
// bad block line returns no blocks, but a missing "end" returns those read so far, so the caller
// must look at error.
std::vector<FakeDownloadServer::Block> FakeDownloadServer::parse_script(const std::string& script, std::string* error) {
    std::vector<Block> blocks;
    std::istringstream in(script);
    std::string line;
    int number = 0;
    Block* open = nullptr;
    error->clear();
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (open) {
            if (line == "end")
                open = nullptr;
            else
                open->text += line + "\n";
            continue;
        }
        std::istringstream is(line.substr(0, line.find('#')));
        std::string word, letter, date;
        if (!(is >> word)) continue;
        Block block;
        if (word != "block" || !(is >> letter >> date) || letter.size() != 1 ||
            !parse_date(date, block.year, block.month, block.day)) {
            *error = "line " + std::to_string(number) + ": block LETTER yy/mm/dd [DAMAGE]";
            return {};
        }
        block.letter = letter[0];
        is >> block.damage;
        blocks.push_back(block);
        // The pointer stays valid because no block is added while one is open.
        open = &blocks.back();
    }
    if (open) *error = "a block without end";
    return blocks;
}

std::string FakeDownloadServer::make_block(int year, int month, int day, const std::string& text) {
    std::string lzss, huffman;
    if (!encode(ledra::slidedic_encode, text, lzss) || !encode(ledra::huffman_encode, lzss, huffman)) return {};
    return with_header(year, month, day, huffman);
}

std::string FakeDownloadServer::body_for(const Block& block) const {
    std::string body = make_block(block.year, block.month, block.day, block.text);
    const std::string& damage = block.damage;
    if (damage == "crc") {
        // Bytes 4 to 7 hold the CRC, so one changed bit there makes it disagree with the payload.
        body[5] = static_cast<char>(body[5] ^ 0x40);
    } else if (damage == "length") {
        body.resize(13);
    } else if (damage == "huffman-count") {
        // Writes 131073 over the first four payload bytes, lowest byte first (1, 0, 2, 0). The
        // header is built anew, so the CRC still matches and does not hide the wrong count.
        std::string payload = body.substr(8);
        const std::uint32_t count = 131073;
        for (int i = 0; i < 4; ++i)
            payload[i] = static_cast<char>((count >> (8 * i)) & 0xFF);
        body = with_header(block.year, block.month, block.day, payload);
    } else if (damage.rfind("header=", 0) == 0) {
        int y = 0, m = 0, d = 0;
        char c1 = 0, c2 = 0;
        std::istringstream is(damage.substr(7));
        is >> y >> c1 >> m >> c2 >> d;
        body[0] = static_cast<char>(y);
        body[1] = static_cast<char>(m);
        body[2] = static_cast<char>(d);
    } else if (damage == "bad-none") {
        // Differs only in its third byte from the four zero bytes that answer() sends when no
        // block is left.
        body = std::string("\0\0\1\0", 4);
    }
    return body;
}

HttpTestServer::Reply FakeDownloadServer::answer(const std::string& request) {
    std::string query = query_of(request);
    {
        // The query is noted before it is checked, so refused requests are listed too.
        std::lock_guard<std::mutex> lock(mutex_);
        queries_.push_back(query);
    }
    if (request.find("/corsoft/cgi-bin/getstk1.cgi?a=") == std::string::npos)
        return HttpTestServer::status("404 Not Found");
    unsigned char bytes[32] = {};
    ledra::__BitStream in, out;
    ledra::bstream_init_by_mem(&in, query.data(), query.size());
    ledra::bstream_init_by_mem(&out, bytes, sizeof bytes);
    if (ledra::untextize(&out, &in) < 0 || ledra::bstream_tell(&out) != 16)
        return HttpTestServer::status("400 Bad Request");
    // Tuples compare year first, then month, then day. A block dated on the start date itself is
    // passed over, so a client can ask again with the date it last received. Blocks are tried in
    // script order, not sorted by date.
    auto start = std::make_tuple(full_year(bytes[0]), static_cast<int>(bytes[1]), static_cast<int>(bytes[2]));
    for (const Block& block : blocks_) {
        if (block.letter != static_cast<char>(bytes[3]) || std::make_tuple(block.year, block.month, block.day) <= start)
            continue;
        if (block.damage == "404") return HttpTestServer::status("404 Not Found");
        std::string body = body_for(block);
        // Promises 100 bytes more than the body has.
        if (block.damage == "short")
            return HttpTestServer::raw("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size() + 100) +
                                       "\r\n\r\n" + body);
        if (block.damage == "stall")
            return HttpTestServer::raw("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n",
                                       HttpTestServer::Reply::End::stall);
        return HttpTestServer::ok(body);
    }
    return HttpTestServer::ok(std::string(4, '\0'));
}

void FakeDownloadServer::attach(HttpTestServer& server) {
    // The handler keeps a plain pointer to this object, which must live as long as requests can
    // arrive.
    server.set_handler([this](const std::string& request) { return answer(request); });
}

std::vector<std::string> FakeDownloadServer::queries() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

} // namespace testing_support
