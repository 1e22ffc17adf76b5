#pragma once
// The library's object behind a CorComm handle: the port's name and line settings, where its
// deliveries go, and the serial port itself with its reader.
#include "corcomm/corcomm.h"

#include <platform/handles.h>
#include <platform/serial_port.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

namespace corcomm {

inline constexpr std::size_t ChunkSize = 80;

// Milliseconds a byte takes on the line, as the write time-out counts it (19200 / baud).
int write_ms_per_byte(std::uint32_t baud);
// How long a write of `length` bytes may wait: length x the above, at least 1,000 ms (a product
// of 0 would otherwise wait for ever).
int write_wait_ms(int length, std::uint32_t baud);
// The text a settings failure delivers: the error number's decimal digits, least significant
// first, then "x" (87 gives "78x").
std::string settings_error_text(int error);

// The line settings as the exports take them, turned into the port's; false for a data size,
// parity or stop-bit code that has no meaning.
struct LineCodes {
    std::uint32_t baud = 9600;
    std::uint8_t byte_size = 8;
    std::uint8_t flow = 2;
    std::uint8_t parity = 0;
    std::uint8_t stop_bits = 0;
};
bool to_serial_settings(const LineCodes& codes, platform::SerialSettings& settings);

class PortObject {
public:
    explicit PortObject(std::string name) : name_(std::move(name)) {}

    void set_window(platform::Handle window, std::uint32_t message, std::int32_t buffer_size, void* buffer);
    void set_callback(CorCommCallback callback, std::intptr_t value, std::int32_t buffer_size, void* buffer);
    bool set_line(const LineCodes& codes);
    bool begin();
    bool write(const void* data, int length);
    // Stops and closes an open port; false when it was not open.
    bool end();

    // Hands bytes or a status to the caller: into its buffer when one is registered, then to
    // its window and its callback.
    void deliver(const void* data, int length, int status);

private:
    struct Target {
        std::int32_t buffer_size = 0;
        void* buffer = nullptr;
        platform::Handle window = 0;
        std::uint32_t message = 0x400;
        std::intptr_t value = 0;
        CorCommCallback callback = nullptr;
    };

    const std::string name_;
    std::mutex mutex_; // the target and the line codes, set by the caller while the reader delivers
    Target target_;
    LineCodes line_;
    std::atomic<bool> open_{false};
    // Set while the port stops: a delivery waiting on a busy window gives up.
    std::atomic<bool> stopping_{false};
    platform::SerialPort port_;
};

} // namespace corcomm
