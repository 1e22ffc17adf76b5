/*
 * Drives a tuner over a serial port: open() creates and configures the port, and receive() begins
 * it, shakes hands and takes the programs one after another. The library's callback fills the
 * shared buffer, while the send functions write a command and wait on that buffer for the reply.
 * Pages of the current program gather in per-page slots that must be emptied before the next
 * program.
 */
#include "serial_moji_receiver.h"

#include <oskrin/oskrin.h>

#include <algorithm>
#include <thread> // std::chrono without <chrono>, which has no CP932 form
#include <climits>
#include <thread>

namespace cormoji {

std::string screen_of(const unsigned char* data, std::size_t length, bool packed) {
    // To the decoder a length of 0 means a zero-terminated string: an empty page goes as one
    // block that ends the page data at once.
    static const unsigned char nothing[22] = {};
    if (length == 0) {
        data = nothing;
        length = sizeof nothing;
        packed = false;
    }
    char* text = MojiToText(data, static_cast<int>(std::min<std::size_t>(length, INT_MAX)), packed ? 1 : 0);
    if (!text) return {};
    // Copies a fixed MojiScreenBytes, zero bytes included, so screens can be joined and cut apart
    // by size. The library's block is freed after the copy; a failed conversion gives an empty
    // string.
    std::string screen(text, MojiScreenBytes);
    OskrinFree(text);
    return screen;
}

int bcd_page(unsigned char byte) {
    const int tens = byte >> 4, units = byte & 0x0F;
    // 0x12 gives 12, while 0x1A has no decimal digit in its low half and gives 0, the same result
    // as 0x00.
    if (tens > 9 || units > 9) return 0;
    return tens * 10 + units;
}

SerialMojiReceiver::SerialMojiReceiver(ReceiverContext context, StageStarts stages)
    : MojiReceiver(std::move(context), stages) {}

SerialMojiReceiver::~SerialMojiReceiver() {
    // Also for a port never begun: the library frees its object only here.
    CorCommEnd(&port_);
}

void SerialMojiReceiver::delivered(std::intptr_t self, int length, int status) {
    auto* receiver = reinterpret_cast<SerialMojiReceiver*>(self);
    // The bytes lie in chunk_, which open() gave the port as its buffer. Other statuses add no
    // data but still wake the waiting thread.
    if (status == CorCommReceived && length > 0)
        receiver->buffer_.append(receiver->chunk_.data(), static_cast<std::size_t>(length));
    else
        receiver->buffer_.set_event();
}

bool SerialMojiReceiver::open() {
    const Properties p = context().settings.properties();
    if (!CorCommCreate(&port_, port_device(p.port).c_str())) return false;
    channel_ = p.channel;
    programs_ = parse_programs(p.programs);
    // Without programs nothing is registered to receive: no reply reaches the receiver.
    if (!programs_.empty()) {
        port_.buffer_size = static_cast<std::int32_t>(chunk_.size());
        port_.buffer = chunk_.data();
        CorCommSetCallbackProc(&port_, &SerialMojiReceiver::delivered, reinterpret_cast<std::intptr_t>(this));
    }
    CorCommSetPropDefault(&port_);
    return true;
}

bool SerialMojiReceiver::receive() {
    if (!CorCommBegin(&port_)) return false;
    buffer_.set_event();
    // A false result still passes through finish() and CorCommEnd. A cancel exception leaves from
    // here, and the destructor then ends the port.
    const bool received = receive_all();
    finish();
    CorCommEnd(&port_);
    return received;
}

bool SerialMojiReceiver::receive_all() {
    notify(KeepPercent);
    if (!handshake()) return false;
    notify(stage_start(Receive));
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        const bool received = receive_program(i);
        // Runs for a failed program too, before the result is looked at.
        clear_pages();
        if (!received) return false;
    }
    return true;
}

bool SerialMojiReceiver::receive_program(std::size_t) {
    return true;
}

int SerialMojiReceiver::reply_length(const Bytes&, bool) const {
    // With 0, send_and_wait() returns 0 once the expected bytes are in, and send_and_collect()
    // takes any reply that has its header as complete.
    return 0;
}

int SerialMojiReceiver::send_and_wait(const Bytes& command, int expected) {
    // Rewinding and resetting must come before the write: a fast reply could otherwise be wiped
    // out or its event lost.
    buffer_.rewind();
    buffer_.reset_event();
    CorCommWrite(&port_, command.data(), static_cast<int>(command.size()));
    if (expected <= 0) {
        buffer_.set_event();
        return 0;
    }
    // Each wakeup uses up a try, even when it brought part of the reply. The default timing allows
    // at most 50 waits of 200 ms, about 10 seconds.
    for (int i = 0; i < timing().tries; ++i) {
        buffer_.wait_event(timing().wait_ms);
        if (buffer_.size() >= static_cast<std::size_t>(expected)) return reply_length(reply(), true);
        buffer_.reset_event();
        cancel_check();
    }
    buffer_.set_event();
    return TimedOut;
}

int SerialMojiReceiver::send_and_collect(const Bytes& command, std::size_t header) {
    buffer_.clear();
    buffer_.reset_event();
    CorCommWrite(&port_, command.data(), static_cast<int>(command.size()));
    int tries = timing().tries;
    for (;;) {
        // Arriving data restores the full number of tries, so a long reply may take any time as
        // long as it does not pause for all of them.
        if (buffer_.wait_event(timing().wait_ms))
            tries = timing().tries;
        else
            --tries;
        const Bytes in = reply();
        if (in.size() >= header) {
            const int total = reply_length(in, false);
            // A negative total keeps the loop collecting. The reply is checked before the tries
            // are, so bytes from the last wait still count.
            if (total >= 0 && in.size() >= static_cast<std::size_t>(total)) return total;
        }
        buffer_.reset_event();
        cancel_check();
        if (tries <= 0) break;
    }
    buffer_.set_event();
    return TimedOut;
}

void SerialMojiReceiver::page_progress(std::size_t index) {
    const long long from = stage_start(Receive), span = stage_start(Decode) - from;
    const long long count = static_cast<long long>(programs_.size());
    // With stage starts 1 and 85 and two programs, index 1 begins at 1 + 84 / 2 = 43; 5 of 10
    // pages add 5 * 84 / 20 = 21, giving 64. Until the page count is known, every three pages add
    // one percent. programs_ must not be empty, as its size divides.
    long long percent = from + static_cast<long long>(index) * span / count;
    percent += pages_ ? received_ * span / (pages_ * count) : received_ / 3;
    notify(static_cast<int>(percent));
}

void SerialMojiReceiver::keep_alive(int remaining_tries) {
    cancel_check();
    // With 50 tries, another_try() causes the current percent to be sent again at 30, 20 and 10
    // remaining.
    if (remaining_tries < timing().tries - 10 && remaining_tries % 10 == 0) notify(KeepPercent);
}

bool SerialMojiReceiver::another_try(int& tries_left) {
    // The last try returns without sleeping, so a start of 50 allows 49 repeats.
    if (--tries_left <= 0) return false;
    keep_alive(tries_left);
    std::this_thread::sleep_for(std::chrono::milliseconds(timing().wait_ms));
    return true;
}

void SerialMojiReceiver::keep_page(int page, std::string screen) {
    // The page must be a valid index of the slots. Keeping the same page twice replaces its text
    // but counts it twice in the progress.
    page_texts_[static_cast<std::size_t>(page)] = std::move(screen);
    page_flags_[static_cast<std::size_t>(page)] = Fetched;
    ++received_;
}

void SerialMojiReceiver::append_pages(int last) {
    // Slot 0 is skipped, and a page that was not fetched is an empty string that adds nothing.
    for (int page = 1; page <= last && page < static_cast<int>(page_texts_.size()); ++page)
        text_ += page_texts_[static_cast<std::size_t>(page)];
}

void SerialMojiReceiver::clear_pages() {
    for (std::string& text : page_texts_)
        std::string().swap(text);
    page_flags_.fill(NotListed);
    pages_ = 0;
    received_ = 0;
}

} // namespace cormoji
