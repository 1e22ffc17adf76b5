/*
 * Runs the tuner's dialogue on top of the serial receiver: commands are framed, replies collected,
 * and their counts and lengths checked before data are used. The handshake announces the channel
 * and registers the program runs, if need be after removing the channel's old entries with the
 * user's consent. After that receive_program asks for a program's page list again and again and
 * fetches what is new, until the announced number of pages is in. The index page has to come
 * first, because it sets the inherited pages_, without which no other page is requested. The
 * inherited page_flags_ and received_ carry the progress from one round to the next.
 */
#include "kc20w_receiver.h"

#include "moji_texts.h"

#include <algorithm>

namespace cormoji {

namespace {

// These offsets count from the first byte of the frame, the 0x02, and not from the payload. Byte 5
// is an entry count in lists but the sign of further parts in page replies.
constexpr std::size_t StatusByte = 3;
constexpr std::size_t CountByte = 5;   // page lists and registration lists
constexpr std::size_t EntriesFrom = 6;
constexpr std::size_t EntrySize = 5;
constexpr std::size_t MoreParts = 5;   // page replies
constexpr std::size_t PartLength = 6;
constexpr std::size_t PartData = 8;
constexpr std::size_t Unit = 22;
constexpr std::size_t PageCountByte = 12; // of the index page's data
constexpr int MaxPage = 99;

// The low byte goes first: 300, which is 0x012C, becomes 2C 01. Bits above the sixteenth are
// dropped.
void add_le16(Bytes& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>(value >> 8 & 0xFF));
}

bool is_byte(int value) {
    return value >= 0 && value <= 0xFF;
}

} // namespace

// The length field counts the payload plus one. The payload 0A 02 02 becomes 02 04 00 00 0A 02 02
// 03: the field says 4 and the whole frame has 4 + 4 = 8 bytes.
Bytes Kc20wReceiver::frame(const Bytes& payload) {
    Bytes out;
    out.reserve(payload.size() + 5);
    out.push_back(0x02);
    add_le16(out, static_cast<unsigned>(payload.size() + 1));
    out.push_back(0x00);
    out.insert(out.end(), payload.begin(), payload.end());
    out.push_back(0x03);
    return out;
}

std::vector<Kc20wReceiver::Registration> Kc20wReceiver::program_runs(int channel,
                                                                     const std::vector<std::uint16_t>& programs) {
    std::vector<Registration> runs;
    for (std::uint16_t program : programs) {
        // 7203, 7204, 7204, 7205, 9984 gives the runs 7203-7205 and 9984-9984; a repeated number
        // stays in its run. The sum is an int, so 65535 + 1 does not wrap round to 0.
        if (!runs.empty() && (program == runs.back().last || program == runs.back().last + 1))
            runs.back().last = program;
        else
            runs.push_back({static_cast<std::uint8_t>(channel), program, program});
    }
    return runs;
}

std::optional<Bytes> Kc20wReceiver::registration_payload(std::uint8_t command, const std::vector<Registration>& entries) {
    // The count has one byte in the payload; 256 runs would be announced as 0.
    if (entries.size() > 0xFF) return std::nullopt;
    Bytes payload{0x0A, command, static_cast<unsigned char>(entries.size())};
    for (const Registration& e : entries) {
        payload.push_back(e.channel);
        add_le16(payload, e.first);
        add_le16(payload, e.last);
    }
    return payload;
}

int Kc20wReceiver::reply_length(const Bytes& reply, bool) const {
    // Until three bytes are in, the length field is incomplete, and 0 says that the total is not
    // yet known.
    if (reply.size() < 3) return 0;
    return (reply[1] | reply[2] << 8) + 4;
}

// For one data byte the base class waits for 7 bytes, and a total of 7 comes back as 1. A failure
// code is passed on without the subtraction, so that failed() still recognises it. With nothing
// expected the result is 0, whatever the sending gave.
int Kc20wReceiver::send_and_wait(const Bytes& payload, int expected) {
    const int total = SerialMojiReceiver::send_and_wait(frame(payload), expected > 0 ? expected + 6 : 0);
    if (expected <= 0 || failed(total)) return expected <= 0 ? 0 : total;
    return total - 6;
}

bool Kc20wReceiver::accepted(int result) const {
    if (failed(result) || result < 1) return false;
    const Bytes in = reply();
    // The size check also covers byte 5, so the handshake may read the echoed channel from the
    // reply after a success.
    return in.size() > CountByte && in[StatusByte] == 0;
}

bool Kc20wReceiver::handshake() {
    if (!is_byte(channel())) return false;
    const auto ch = static_cast<unsigned char>(channel());
    send_and_wait({0x0A, 0x02, 0x02}, 0);
    // The tuner has to repeat the channel in its data byte; another value ends the handshake.
    if (!accepted(send_and_wait({0x0A, 0x03, ch}, 1)) || reply()[CountByte] != ch) return false;
    if (!accepted(send_and_wait({0x0A, 0x05, 0x02}, 1))) return false;
    while (!register_programs()) {
        // The tuner's memory is full: only clearing what is registered for our channel helps,
        // and then the tuner starts collecting its pages afresh.
        platform::MessageBoxRequest question;
        question.caption = texts::Caption;
        question.buttons = platform::MbButtons::YesNo;
        question.icon = platform::MbIcon::Error;
        question.default_button = 1;
        // No to the first question gives up. No to the second returns to the first, and only two
        // answers of Yes lead on to the clearing and another registration.
        for (;;) {
            question.text = texts::BufferFull;
            if (ui().message_box(context().progress_window, question) != platform::MbAnswer::Yes) return false;
            question.text = texts::ClearTakesLong;
            if (ui().message_box(context().progress_window, question) == platform::MbAnswer::Yes) break;
        }
        if (!clear_registration()) return false;
    }
    return true;
}

bool Kc20wReceiver::register_programs() {
    const std::optional<Bytes> payload = registration_payload(0x07, program_runs(channel(), programs()));
    return payload && accepted(send_and_wait(*payload, 1));
}

bool Kc20wReceiver::clear_registration() {
    const int total = collect({0x0A, 0x08, 0x00});
    if (failed(total)) return false;
    const Bytes list = reply();
    if (list.size() <= CountByte || list[StatusByte] != 0) return false;
    const std::size_t count = list[CountByte];
    // The count comes from the tuner and is checked before entries are read: 3 entries need 6 + 3
    // x 5 = 21 bytes.
    if (EntriesFrom + count * EntrySize > static_cast<std::size_t>(total)) return false;
    std::vector<Registration> kept;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* e = list.data() + EntriesFrom + i * EntrySize;
        // Entries of other channels are kept and sent back unchanged with 0x09, so that their
        // programs stay registered.
        if (e[0] == channel()) continue;
        kept.push_back({e[0], static_cast<std::uint16_t>(e[1] | e[2] << 8), static_cast<std::uint16_t>(e[3] | e[4] << 8)});
    }
    if (kept.empty()) return true;
    const std::optional<Bytes> payload = registration_payload(0x09, kept);
    if (!payload || failed(collect(*payload))) return false;
    const Bytes answer = reply();
    return answer.size() > StatusByte && answer[StatusByte] == 0;
}

bool Kc20wReceiver::receive_program(std::size_t index) {
    if (!is_byte(channel())) return false;
    const int program = programs()[index];
    index_data_.clear();
    const Bytes list_command{0x0B, static_cast<unsigned char>(channel()), static_cast<unsigned char>(program & 0xFF),
                             static_cast<unsigned char>(program >> 8)};
    int tries = timing().tries;
    // pages_ is 0 until the index page is in and afterwards includes that page, so the loop cannot
    // end before the index has been read.
    while (!(pages_ && received_ >= pages_)) {
        const int total = collect(list_command);
        if (failed(total)) return false;
        const Bytes list = reply();
        if (list.size() <= CountByte) return false;
        const std::size_t count = list[CountByte];
        // A count beyond the reply is no answer.
        if (EntriesFrom + count > static_cast<std::size_t>(total)) return false;
        const Bytes listed(list.begin() + EntriesFrom, list.begin() + static_cast<std::ptrdiff_t>(EntriesFrom + count));
        const int before = received_;
        // While the index page is not listed, the other listed pages are left alone; the next
        // round asks for the list again and finds them then.
        if (!pages_ && std::find(listed.begin(), listed.end(), IndexPage) != listed.end()) {
            if (!fetch_page(index, program, IndexPage)) return false;
            page_progress(index);
        }
        if (pages_) {
            // Numbers outside 1 to 99, the index page's 0xFF among them, are skipped. Only
            // unlisted pages are marked, so a page that is listed again is not fetched twice.
            for (unsigned char page : listed)
                if (page >= 1 && page <= MaxPage && page_flags_[page] == NotListed) page_flags_[page] = ToFetch;
            for (int page = 1; page <= MaxPage; ++page) {
                if (page_flags_[static_cast<std::size_t>(page)] != ToFetch) continue;
                if (!fetch_page(index, program, page)) return false;
                page_progress(index);
            }
        }
        // The tries count rounds without a new page; a round that brings one restores the full
        // number.
        if (received_ > before)
            tries = timing().tries;
        else if (!another_try(tries))
            return false;
    }
    // pages_ includes the index page, so the last ordinary page number is one less.
    append_pages(pages_ - 1);
    return true;
}

bool Kc20wReceiver::fetch_page(std::size_t, int program, int page) {
    const auto lo = static_cast<unsigned char>(program & 0xFF), hi = static_cast<unsigned char>(program >> 8);
    Bytes request{0x0C, static_cast<unsigned char>(channel()), lo, hi, static_cast<unsigned char>(page)};
    Bytes data;
    for (int left = timing().tries;;) {
        const int total = collect(request);
        const Bytes part = reply();
        std::size_t length = 0;
        bool valid = !failed(total) && part.size() >= PartData && part[StatusByte] == 0;
        if (valid) {
            length = part[PartLength] | part[PartLength + 1] << 8;
            // A length beyond the reply is no answer.
            valid = PartData + length <= static_cast<std::size_t>(total);
        }
        if (valid) {
            // A remainder is cut off: a length of 50 keeps 44 bytes, two units.
            const std::size_t whole = length / Unit * Unit;
            data.insert(data.end(), part.begin() + PartData, part.begin() + static_cast<std::ptrdiff_t>(PartData + whole));
            if (part[MoreParts] == 0) break;
            // The next part is asked for with 0xFF in place of the channel, with fresh tries.
            request[1] = 0xFF;
            left = timing().tries;
            continue;
        }
        // A bad part is requested again with the same bytes, and the parts already gathered stay
        // in data.
        if (!another_try(left)) return false;
    }
    if (page == IndexPage) {
        if (data.size() <= PageCountByte) return false;
        index_data_ = data;
        // The count is capped so that page numbers stay within 1 to 99, and the index page is
        // added: an announced 5 gives 6.
        pages_ = std::min<int>(data[PageCountByte], MaxPage) + 1;
        ++received_;
        return true;
    }
    // The first unit is the page's header; its text starts with the second.
    std::string screen = data.size() > Unit ? screen_of(data.data() + Unit, data.size() - Unit, false)
                                            : screen_of(nullptr, 0, false);
    // Data of one unit or less hold no text and are decoded as an empty input. A page without a
    // screen fails, and the program with it.
    if (screen.empty()) return false;
    keep_page(page, std::move(screen));
    return true;
}

} // namespace cormoji
