/*
 * Plays a tuner of either model on the master end of a pseudo-terminal. A thread runs serve, which
 * collects bytes; take_commands cuts whole commands out of them, logs each one, and sends what the
 * override or answer returns. Pages, override, command log and registrations are shared with the
 * caller's thread and guarded by mutex_. The destructor wakes the thread through stop_fd_ and
 * joins it.
 */
#include "testing/simulated_tuner.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Page data is handled in blocks of this many bytes.
constexpr std::size_t Unit = 22;

// Low byte first: 300 gives 0x2C 0x01. Higher bits than the lowest 16 are lost.
std::string le16(std::size_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// Past the end it gives 0, so a command that is too short reads as if filled up with zeros.
int byte_at(const std::string& s, std::size_t i) {
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
}

int two_digits(const std::string& s, std::size_t at) {
    return std::atoi(s.substr(at, 2).c_str());
}

int three_digits(const std::string& s, std::size_t at) {
    return std::atoi(s.substr(at, 3).c_str());
}

// Has room for two decimal digits: 42 becomes 0x42.
char bcd(int value) {
    return static_cast<char>((value / 10) << 4 | value % 10);
}

} // namespace

SimulatedTuner::SimulatedTuner(Model model) : SimulatedTuner(model, Knobs()) {}

// The parameter has been moved from by the time registrations_ is set, so that reads knobs_, which
// must be declared before it.
SimulatedTuner::SimulatedTuner(Model model, Knobs knobs)
    : model_(model), knobs_(std::move(knobs)), registrations_(knobs_.registrations) {
    if (!line_.ready()) return;
    // Must exist before the thread starts, as serve polls it.
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread(&SimulatedTuner::serve, this);
}

SimulatedTuner::~SimulatedTuner() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        // Makes stop_fd_ readable, which ends the poll without time limit in serve; join would
        // otherwise wait forever.
        while (::write(stop_fd_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    if (stop_fd_ >= 0) ::close(stop_fd_);
}

// Adding a page again replaces its blocks.
void SimulatedTuner::add_page(int program, int page, std::vector<std::uint8_t> blocks) {
    std::lock_guard<std::mutex> lock(mutex_);
    pages_[program][page] = std::move(blocks);
}

void SimulatedTuner::set_override(Override reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    override_ = std::move(reply);
}

// Returns a copy, as the thread may add commands once the lock is released.
std::vector<std::string> SimulatedTuner::commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::vector<SimulatedTuner::Registration> SimulatedTuner::registrations() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return registrations_;
}

// The length counts the zero byte and the payload, but not the start, length and end bytes: a
// payload of 3 bytes gives length 4 and a frame of 8.
std::string SimulatedTuner::kc_frame(const std::string& payload) {
    return '\x02' + le16(payload.size() + 1) + std::string(1, '\0') + payload + "\x03";
}

std::string SimulatedTuner::kc_reply(int status, const std::string& data) {
    return '\x02' + le16(data.size() + 2) + std::string(1, static_cast<char>(status)) + std::string(1, '\0') + data +
           "\x03";
}

// An empty payload still makes a reply of two zero bytes, whereas send drops an empty string and
// the tuner stays mute.
std::string SimulatedTuner::txr_reply(const std::string& payload) {
    return le16(payload.size()) + payload;
}

void SimulatedTuner::serve() {
    std::string pending;
    for (;;) {
        pollfd p[2] = {{stop_fd_, POLLIN, 0}, {line_.master(), POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Looked at first, so a stop wins over waiting input.
        if (p[0].revents) return;
        if (!(p[1].revents & POLLIN)) continue;
        char buffer[4096];
        const ssize_t n = ::read(line_.master(), buffer, sizeof buffer);
        if (n <= 0) continue;
        pending.append(buffer, static_cast<std::size_t>(n));
        take_commands(pending);
    }
}

// A read can bring part of a command or several at once, so this takes out whole commands until
// none is left and keeps the rest in pending for the next read.
void SimulatedTuner::take_commands(std::string& pending) {
    for (;;) {
        std::size_t length = 0;
        if (model_ == Model::Txr301) {
            const std::size_t cr = pending.find('\r');
            if (cr == std::string::npos) return;
            length = cr + 1;
            // The version command carries a zero byte after its CR.
            if (pending[0] == 'V') {
                // Waits for the zero byte, which would otherwise be taken for the start of the
                // next command.
                if (pending.size() < length + 1) return;
                ++length;
            }
        } else {
            const std::size_t start = pending.find('\x02');
            if (start == std::string::npos) {
                pending.clear();
                return;
            }
            // Drops stray bytes ahead of the start byte, so that the length is read from the right
            // place.
            pending.erase(0, start);
            if (pending.size() < 3) return;
            // The 4 are the start byte, the two length bytes and the end byte, which the length
            // does not count.
            length = static_cast<std::size_t>(byte_at(pending, 1) | byte_at(pending, 2) << 8) + 4;
            if (pending.size() < length) return;
        }
        const std::string command = pending.substr(0, length);
        pending.erase(0, length);
        std::string reply;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            commands_.push_back(command);
            std::optional<std::string> own;
            // Runs with mutex_ held, so an override must not call methods that lock it, such as
            // commands(). Returning nothing leaves the command to the usual answer, while an empty
            // string suppresses the reply.
            if (override_) own = override_(command);
            reply = own ? *own : knobs_.silent ? std::string() : answer(command);
        }
        // Sent after the lock is released, so the pauses of a split reply do not hold up other
        // threads.
        send(reply);
    }
}

std::string SimulatedTuner::answer(const std::string& command) {
    return model_ == Model::Txr301 ? txr_answer(command) : kc_answer(command);
}

std::string SimulatedTuner::txr_answer(const std::string& c) {
    switch (c[0]) {
    case 'V':
        // The size is given because the literal would otherwise end at its zero byte.
        if (knobs_.refuse) return txr_reply(std::string("\x01\x00", 2));
        return knobs_.version_length == 1 ? txr_reply("\x05") : txr_reply(std::string(2, '\0'));
    case 'A':
        return knobs_.refuse ? txr_reply("\x01") : txr_reply("");
    case 'B':
    case 'C':
        return txr_reply("");
    case 'D': {
        std::string list;
        // Unlisted pages are missing from this list, but 'E' still serves them.
        for (const auto& [page, data] : pages_[three_digits(c, 3)])
            if (std::find(knobs_.unlisted.begin(), knobs_.unlisted.end(), page) == knobs_.unlisted.end())
                list += bcd(page);
        return txr_reply(list);
    }
    case 'E': {
        const auto& program = pages_[three_digits(c, 3)];
        const auto found = program.find(two_digits(c, 6));
        if (found == program.end()) return txr_reply("");
        // Header (the page count of the program at offset 16 of page 1), the packets, two
        // closing bytes; the length counts all of it.
        const bool first = found->first == 1;
        std::string payload(first ? 48 : 24, '\0');
        // Index 14 is offset 16 of the reply, after the two length bytes. The value is the highest
        // page number, so pages 1 and 3 give 3.
        if (first) payload[14] = static_cast<char>(program.rbegin()->first);
        const std::vector<std::uint8_t>& blocks = found->second;
        // Each packet is a zero byte, its index and 22 bytes of data; 44 bytes make packets 0 and
        // 1, and an incomplete block at the end is left out.
        for (std::size_t i = 0; i + Unit <= blocks.size(); i += Unit) {
            payload += '\0';
            payload += static_cast<char>(i / Unit);
            payload.append(reinterpret_cast<const char*>(blocks.data() + i), Unit);
        }
        payload += std::string(2, '\0');
        return txr_reply(payload);
    }
    default:
        return {};
    }
}

std::string SimulatedTuner::kc_answer(const std::string& c) {
    // Strips the start byte, length and zero byte in front and the end byte behind.
    const std::string payload = c.substr(4, c.size() - 5);
    const int kind = byte_at(payload, 0), what = byte_at(payload, 1);
    // Reads as many five-byte entries as payload byte 2 says: a channel byte, then first and last,
    // each low byte first.
    auto entries = [&](std::size_t from) {
        std::vector<Registration> list;
        const std::size_t count = static_cast<std::size_t>(byte_at(payload, 2));
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = from + i * 5;
            list.push_back({byte_at(payload, at), byte_at(payload, at + 1) | byte_at(payload, at + 2) << 8,
                            byte_at(payload, at + 3) | byte_at(payload, at + 4) << 8});
        }
        return list;
    };
    if (kind == 0x0A) {
        switch (what) {
        case 0x02:
            return {};
        case 0x03:
            return kc_reply(knobs_.refuse ? 1 : 0, std::string(1, static_cast<char>(byte_at(payload, 2))));
        case 0x05:
            return kc_reply(0, std::string(1, '\0'));
        case 0x07: {
            const std::vector<Registration> added = entries(3);
            // A batch that does not fit is refused whole: with capacity 10 and 8 held, adding 3
            // leaves the 8 as they were.
            if (registrations_.size() + added.size() > knobs_.capacity) return kc_reply(1, std::string(1, '\0'));
            registrations_.insert(registrations_.end(), added.begin(), added.end());
            return kc_reply(0, std::string(1, '\0'));
        }
        case 0x08: {
            std::string data(1, static_cast<char>(registrations_.size()));
            for (const Registration& r : registrations_)
                data += std::string(1, static_cast<char>(r.channel)) + le16(static_cast<std::size_t>(r.first)) +
                        le16(static_cast<std::size_t>(r.last));
            return kc_reply(0, data);
        }
        case 0x09:
            // Replaces the list where 0x07 extends it, so a count of 0 empties it.
            registrations_ = entries(3);
            return kc_reply(0, std::string(1, '\0'));
        default:
            return kc_reply(1, std::string(1, '\0'));
        }
    }
    const int program = byte_at(payload, 2) | byte_at(payload, 3) << 8;
    if (kind == 0x0B) {
        std::string list;
        const auto& known = pages_[program];
        if (!known.empty()) list += '\xFF';
        for (const auto& [page, data] : known)
            if (std::find(knobs_.unlisted.begin(), knobs_.unlisted.end(), page) == knobs_.unlisted.end())
                list += static_cast<char>(page);
        // The leading count includes the 0xFF entry: two listed pages give 3.
        return kc_reply(0, std::string(1, static_cast<char>(list.size())) + list);
    }
    if (kind == 0x0C) return kc_page_part(program, byte_at(payload, 4), what == 0xFF);
    return kc_reply(1, std::string(1, '\0'));
}

// Serves a page in parts. sent_ keeps the position for each program and page, so next carries on
// there, while a plain request starts over.
std::string SimulatedTuner::kc_page_part(int program, int page, bool next) {
    const auto& known = pages_[program];
    std::string data;
    if (page == 0xFF) {
        // The index page: its byte 12 counts the program's pages.
        data.assign(Unit, '\0');
        data[12] = static_cast<char>(known.empty() ? 0 : known.rbegin()->first);
    } else {
        const auto found = known.find(page);
        if (found == known.end()) return kc_reply(1, std::string(3, '\0'));
        data.assign(Unit, '\x01'); // the page's header unit
        data.append(reinterpret_cast<const char*>(found->second.data()), found->second.size());
    }
    std::size_t& offset = sent_[{program, page}];
    if (!next) offset = 0;
    // With part_size 100, a page of 220 bytes plus its 22-byte header goes out as 100, 100 and 42
    // bytes, flagged 1, 1 and 0. A part size of 0 sends it all at once.
    const std::size_t part = knobs_.part_size ? knobs_.part_size : data.size();
    // The inner min keeps the subtraction from wrapping if add_page has put in a shorter page
    // between two parts.
    const std::size_t length = std::min(part, data.size() - std::min(offset, data.size()));
    const std::string piece = data.substr(std::min(offset, data.size()), length);
    offset += length;
    const bool more = offset < data.size();
    return kc_reply(0, std::string(1, more ? 1 : 0) + le16(piece.size()) + piece);
}

void SimulatedTuner::send(const std::string& reply) {
    if (reply.empty()) return;
    if (!knobs_.split) {
        line_.send(reply);
        return;
    }
    // The pauses let the receiver see a reply in fragments: 50 bytes with split 20 go out as 20,
    // 20 and 10.
    for (std::size_t at = 0; at < reply.size(); at += knobs_.split) {
        line_.send(reply.substr(at, knobs_.split));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace testing_support
