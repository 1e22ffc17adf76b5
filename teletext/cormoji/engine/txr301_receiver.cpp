/*
 * Receives a program's pages from the tuner with numbered text commands. handshake() checks the
 * version reply and sets the channel; receive_program() then selects the program, sends the run
 * command, and repeats rounds of asking for the page list and fetching the pages it names until
 * the count told by page 1 is reached. The inherited page flags and counts carry the state from
 * round to round. Tries are counted twice: for rounds that bring no new page, and separately
 * inside each fetch_page().
 */
#include "txr301_receiver.h"

#include <cstdio>

namespace cormoji {

namespace {

// Where a page's data begins in a reply, the two length bytes counted: the first page carries
// the program's page count at offset 16 and a longer header.
constexpr int FirstPageData = 50;
constexpr int PageData = 26;
constexpr int PageCountOffset = 16;
constexpr int MaxPage = 99;

// GCC 12 loses the bound on n tested below and reports the copy of the text into the vector as
// overflowing an empty region (-Wstringop-overflow); the copy is within both.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
// snprintf gives the length without the NUL, so the vector holds the command alone; a length of 32
// or more means the text was cut, and no command is given. Arguments the format doesn't use are
// ignored.
std::optional<Bytes> formatted(const char* format, int a, int b = 0, int c = 0) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, format, a, b, c);
    if (n <= 0 || n >= static_cast<int>(sizeof text)) return std::nullopt;
    return Bytes(text, text + n);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool fits(int value, int digits) {
    return value >= 0 && value < (digits == 2 ? 100 : 1000);
}

} // namespace

Bytes Txr301Receiver::version_command() {
    return {'V', '\r', 0};
}

std::optional<Bytes> Txr301Receiver::channel_command(int channel) {
    if (!fits(channel, 2)) return std::nullopt;
    return formatted("A%02d\r", channel);
}

std::optional<Bytes> Txr301Receiver::program_command(int channel, int program) {
    if (!fits(channel, 2) || !fits(program, 3)) return std::nullopt;
    return formatted("B%02d%03d\r", channel, program);
}

Bytes Txr301Receiver::run_command() {
    return {'C', '1', '\r'};
}

std::optional<Bytes> Txr301Receiver::page_list_command(int channel, int program) {
    if (!fits(channel, 2) || !fits(program, 3)) return std::nullopt;
    return formatted("D%02d%03d\r", channel, program);
}

std::optional<Bytes> Txr301Receiver::page_command(int channel, int program, int page) {
    if (!fits(channel, 2) || !fits(program, 3) || !fits(page, 2)) return std::nullopt;
    return formatted("E%02d%03d%02d\r", channel, program, page);
}

// Bytes 05 01 announce N = 0x0105 = 261: with the flag set that is the result, with it clear 263,
// the whole reply with its length bytes. Fewer than two bytes give 0.
int Txr301Receiver::reply_length(const Bytes& reply, bool flag) const {
    if (reply.size() < 2) return 0;
    const int n = reply[0] | reply[1] << 8;
    return flag ? n : n + 2;
}

int Txr301Receiver::collect(const Bytes& command) {
    const int total = send_and_collect(command, 2);
    return failed(total) ? total : total - 2;
}

bool Txr301Receiver::handshake() {
    const int version = send_and_wait(version_command(), 3);
    if (failed(version)) return false;
    const Bytes answer = reply();
    // A version payload of one byte is accepted whatever its value; for another length the first
    // payload byte, at index 2, must be there and be 0.
    if (version != 1 && (answer.size() < 3 || answer[2] != 0)) return false;
    const std::optional<Bytes> channel = channel_command(this->channel());
    return channel && send_and_wait(*channel, 2) == 0;
}

bool Txr301Receiver::receive_program(std::size_t index) {
    const int program = programs()[index];
    const std::optional<Bytes> select = program_command(channel(), program);
    const std::optional<Bytes> list = page_list_command(channel(), program);
    if (!select || !list) return false;
    // The acknowledgement is a reply with N = 0, so a time-out and a reply with a payload both end
    // the program here.
    if (send_and_wait(*select, 2) != 0) return false;
    if (send_and_wait(run_command(), 2) != 0) return false;
    int tries = timing().tries;
    // pages_ stays 0 until page 1 has come, which keeps the rounds going however many other pages
    // are in.
    while (!(pages_ && received_ >= pages_)) {
        const int n = collect(*list);
        if (failed(n)) return false;
        const Bytes listed = reply();
        for (std::size_t i = 2; i < listed.size() && i < static_cast<std::size_t>(n) + 2; ++i) {
            const int page = bcd_page(listed[i]);
            // Only a page not yet listed is marked, so one listed twice or again in a later round
            // isn't fetched a second time.
            if (page && page_flags_[static_cast<std::size_t>(page)] == NotListed)
                page_flags_[static_cast<std::size_t>(page)] = ToFetch;
        }
        const int before = received_;
        // Page 1 first: it tells how many pages the program has.
        for (int page = 1; page <= MaxPage; ++page)
            if (page_flags_[static_cast<std::size_t>(page)] == ToFetch && !fetch_page(index, program, page))
                return false;
        if (received_ > before)
            tries = timing().tries;
        else if (!another_try(tries))
            return false;
    }
    append_pages(std::min(received_, MaxPage));
    return true;
}

bool Txr301Receiver::fetch_page(std::size_t index, int program, int page) {
    const std::optional<Bytes> command = page_command(channel(), program, page);
    if (!command) return false;
    const int offset = page == 1 ? FirstPageData : PageData;
    for (int left = timing().tries;;) {
        const int n = collect(*command);
        // No answer: a time-out, an empty payload, or one too short for its own header.
        if (!failed(n) && n > 0 && n >= offset) {
            const Bytes data = reply();
            // Index 16 exists because n is at least 50 here. A count of 0 leaves the number of
            // pages unknown, so receive_program() continues its rounds.
            if (page == 1) pages_ = std::min<int>(data[PageCountOffset], MaxPage);
            std::string screen = screen_of(data.data() + offset, static_cast<std::size_t>(n - offset), true);
            // An empty screen means memory ran out, so the program is given up without spending
            // further tries.
            if (screen.empty()) return false;
            keep_page(page, std::move(screen));
            page_progress(index);
            return true;
        }
        if (!another_try(left)) return false;
    }
}

} // namespace cormoji
