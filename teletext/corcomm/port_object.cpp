/*
 * Runs one serial port from opening to closing and reports what happens on it to the caller's
 * window and callback. begin() applies the stored line settings and starts the reader, whose
 * chunks go through deliver(); write() works on the calling thread and reports its failures the
 * same way. mutex_ guards the settings and the delivery target, which are copied out before use,
 * so it is not held during port calls or callbacks.
 */
#include "port_object.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace corcomm {

int write_ms_per_byte(std::uint32_t baud) {
    // Whole milliseconds, rounded down: 9600 baud gives 2, 19200 gives 1 and anything faster 0,
    // which leaves only the minimum wait. Baud 0 is caught before the division.
    return baud == 0 ? 0 : static_cast<int>(19200 / baud);
}

int write_wait_ms(int length, std::uint32_t baud) {
    // Multiplied in 64 bits, so a large length cannot overflow. At 9600 baud, 600 bytes give 1200
    // ms, while 100 bytes give 200 and are raised to 1000. The upper limit of one day fits an int.
    const long long wait = static_cast<long long>(length) * write_ms_per_byte(baud);
    return static_cast<int>(std::clamp(wait, 1000LL, 24LL * 3600 * 1000));
}

std::string settings_error_text(int error) {
    // Widened before the sign changes, because the lowest int has no positive counterpart. Error
    // 13 becomes "31x".
    std::string digits = std::to_string(error < 0 ? -static_cast<long long>(error) : error);
    std::reverse(digits.begin(), digits.end());
    return digits + "x";
}

bool to_serial_settings(const LineCodes& codes, platform::SerialSettings& settings) {
    using Parity = platform::SerialSettings::Parity;
    static constexpr Parity parities[] = {Parity::None, Parity::Odd, Parity::Even, Parity::Mark, Parity::Space};
    // Must come before the table lookup, which a parity above 4 would overrun. Rejected codes
    // leave settings untouched.
    if (codes.byte_size < 5 || codes.byte_size > 8 || codes.parity > 4 || codes.stop_bits > 2) return false;
    settings.baud = codes.baud;
    settings.data_bits = codes.byte_size;
    settings.parity = parities[codes.parity];
    // One and a half stop bits do not exist here: two stand in.
    settings.stop_bits = codes.stop_bits == 0 ? 1 : 2;
    // Bit 0 (DSR/DTR handshake) has no termios counterpart.
    settings.rts_cts = (codes.flow & 2) != 0;
    settings.xon_xoff = (codes.flow & 4) != 0;
    return true;
}

void PortObject::set_window(platform::Handle window, std::uint32_t message, std::int32_t buffer_size, void* buffer) {
    std::lock_guard<std::mutex> lock(mutex_);
    target_.window = window;
    target_.message = message;
    target_.buffer_size = buffer_size;
    target_.buffer = buffer;
}

void PortObject::set_callback(CorCommCallback callback, std::intptr_t value, std::int32_t buffer_size, void* buffer) {
    std::lock_guard<std::mutex> lock(mutex_);
    target_.callback = callback;
    target_.value = value;
    target_.buffer_size = buffer_size;
    target_.buffer = buffer;
}

bool PortObject::set_line(const LineCodes& codes) {
    if (open_) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    line_ = codes;
    return true;
}

bool PortObject::begin() {
    if (open_) return false;
    if (!port_.open(name_)) return false;
    port_.purge();
    LineCodes codes;
    {
        // The lock ends with this block: deliver() below takes the same mutex, which is not
        // recursive, and would deadlock if it were still held.
        std::lock_guard<std::mutex> lock(mutex_);
        codes = line_;
    }
    platform::SerialSettings settings;
    // Codes that cannot be converted are reported like a failure of the port itself, with EINVAL
    // as the error.
    const int error = to_serial_settings(codes, settings) ? port_.apply(settings) : EINVAL;
    if (error) {
        const std::string text = settings_error_text(error);
        deliver(text.data(), static_cast<int>(text.size()), CorCommError);
        port_.close();
        return false;
    }
    // Both flags are set before the reader starts, since it may deliver at once. A stopping_ left
    // true by an earlier end() would affect its first message.
    stopping_ = false;
    open_ = true;
    const bool reading = port_.start_reader(
        [this](const unsigned char* data, std::size_t length) {
            deliver(data, static_cast<int>(length), CorCommReceived);
        },
        [this] { deliver(nullptr, 0, CorCommError); }, ChunkSize);
    if (!reading) {
        open_ = false;
        port_.close();
        return false;
    }
    port_.set_dtr(true);
    return true;
}

bool PortObject::write(const void* data, int length) {
    if (!open_ || length < 0 || (!data && length > 0)) return false;
    if (length == 0) return true;
    std::uint32_t baud;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        baud = line_.baud;
    }
    switch (port_.write(data, static_cast<std::size_t>(length), write_wait_ms(length, baud))) {
    case platform::SerialPort::WriteOutcome::Written:
        return true;
    case platform::SerialPort::WriteOutcome::Refused:
        deliver(nullptr, 0, CorCommError);
        return false;
    case platform::SerialPort::WriteOutcome::FailedLater:
        // A failure after the write began is reported twice, as failed and then as short, and
        // still counts as success for the caller.
        deliver(nullptr, 0, CorCommWriteFailed);
        deliver(nullptr, 0, CorCommWriteShort);
        return true;
    case platform::SerialPort::WriteOutcome::Short:
        deliver(nullptr, 0, CorCommWriteShort);
        return true;
    }
    return true;
}

bool PortObject::end() {
    if (!open_) return false;
    // Set before the reader is stopped, because the reader may be inside SendMessage, whose stop
    // test reads this flag.
    stopping_ = true;
    open_ = false;
    port_.stop_reader();
    port_.set_dtr(false);
    port_.purge();
    port_.close();
    return true;
}

void PortObject::deliver(const void* data, int length, int status) {
    Target target;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Working on a copy lets a callback register a new target without deadlock. The buffer
        // itself is not copied, so it must stay valid while a delivery may be under way.
        target = target_;
    }
    if (data && target.buffer && target.buffer_size > 0) {
        // With a 32-byte buffer, a chunk of 80 bytes delivers the first 32 as truncated and the
        // rest is dropped. An error text is cut the same way but keeps its status.
        if (length > target.buffer_size) {
            length = target.buffer_size;
            if (status == CorCommReceived) status = CorCommTruncated;
        }
        std::memcpy(target.buffer, data, static_cast<std::size_t>(length));
    } else if (status == CorCommReceived) {
        // Received bytes with no usable buffer are reported as an error; length still holds the
        // number received, though nothing was copied.
        status = CorCommError;
    }
    if (target.window && platform::is_window(target.window))
        platform::SendMessage(target.window, target.message, static_cast<std::uintptr_t>(length), status,
                              [this] { return stopping_.load(); });
    if (target.callback) target.callback(target.value, length, status);
}

} // namespace corcomm
