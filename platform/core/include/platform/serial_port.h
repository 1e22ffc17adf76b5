#pragma once
// Serial ports: termios on a device path (/dev/ttyS0, /dev/ttyUSB0, a pseudo-terminal in tests)
// in raw mode, opened exclusively (TIOCEXCL, and an flock held while the port is open), with a
// reader thread woken by poll for received bytes and by an eventfd when it is to stop.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <termios.h>
#include <thread>

namespace platform {

struct SerialSettings {
    enum class Parity { None, Odd, Even, Mark, Space };
    unsigned baud = 9600;
    int data_bits = 8; // 5 to 8
    Parity parity = Parity::None;
    int stop_bits = 1;     // 1 or 2
    bool rts_cts = false;  // hardware flow control
    bool xon_xoff = false; // XON 0x11 / XOFF 0x13 in both directions
};

class SerialPort {
public:
    // Bytes as they arrive, at most the chunk size at a time; on the reader thread.
    using DataHandler = std::function<void(const unsigned char* data, std::size_t length)>;
    // The line hung up or a read failed; called once, after which the reader only waits to stop.
    using ErrorHandler = std::function<void()>;

    enum class WriteOutcome {
        Written,      // every byte went out
        Refused,      // the first write failed at once: nothing was sent
        FailedLater,  // the line failed while the rest was waiting to go out
        Short,        // the time ran out before every byte went out
    };

    SerialPort() = default;
    ~SerialPort() { close(); }
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens an existing device for reading and writing, for this port alone. false with errno
    // set when it cannot be opened or another holder has it (EWOULDBLOCK).
    bool open(const std::string& path);
    bool is_open() const { return fd_ >= 0; }
    // Raw mode with the settings; 0, or the errno of the call that failed (the device's
    // settings could not be read, or the new ones not applied: ENOTTY for a file that is no
    // terminal, EINVAL for a speed the system does not know).
    int apply(const SerialSettings& settings);
    // The raw-mode settings of a line, from the device's current ones; false for a speed the
    // system does not know. (A pseudo-terminal keeps only some of them: always 8 bits, no parity.)
    static bool to_termios(const SerialSettings& settings, termios& t);
    // Raises or drops DTR; a line without modem controls (a pseudo-terminal) ignores it.
    void set_dtr(bool on);
    // Discards what is queued in both directions.
    void purge();
    // Writes the bytes, waiting at most timeout_ms (at least 1) for the line to take them all.
    WriteOutcome write(const void* data, std::size_t length, int timeout_ms, std::size_t* written = nullptr);

    // Starts the reader; false when the port is not open, a reader runs, or no thread starts.
    bool start_reader(DataHandler on_data, ErrorHandler on_error, std::size_t chunk);
    // Wakes the reader and waits for it to end; nothing when none runs. Never called from the
    // reader's own handlers.
    void stop_reader();
    bool reader_running() const { return reader_.joinable(); }
    // True once the running reader has reported its line failed and only waits to be stopped:
    // from then on it reports nothing more.
    bool reader_parked() const { return parked_; }
    // Stops the reader, releases the exclusive hold and closes the device.
    void close();

private:
    void read_loop(DataHandler on_data, ErrorHandler on_error, std::size_t chunk);

    int fd_ = -1;
    int stop_fd_ = -1;
    std::thread reader_;
    std::atomic<bool> parked_{false};
};

} // namespace platform
