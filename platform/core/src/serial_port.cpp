/*
 * Drives one serial line through a non-blocking descriptor: the line is opened for a single
 * holder, put into raw mode with the caller's settings, written to under a deadline and read on a
 * background thread. The calling methods and the reader thread share fd_, and a negative value
 * means closed. The reader waits on the line and on an eventfd together, so a stop request wakes
 * it even when no data comes. Opening has to come first, since the other steps refuse or do
 * nothing without a descriptor.
 */
#include <platform/serial_port.h>

#include <cerrno>
#include <thread> // std::chrono without <chrono>, which has no CP932 form
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

struct Speed {
    unsigned baud;
    speed_t code;
};

// Rates are matched exactly, never rounded: 14400 is not in the table, so apply() answers EINVAL
// for it and leaves the line as it was.
constexpr Speed speeds[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool speed_code(unsigned baud, speed_t& code) {
    for (const Speed& s : speeds)
        if (s.baud == baud) {
            code = s.code;
            return true;
        }
    return false;
}

tcflag_t size_flag(int data_bits) {
    switch (data_bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

// Clamped at 0 because poll() takes a negative timeout as "wait for ever"; a deadline already past
// must become a plain check instead.
int remaining_ms(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

} // namespace

bool SerialPort::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    // The flock is what keeps a second holder out (TIOCEXCL does not stop a privileged one).
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The caller reads errno to learn why the open failed, and ::close may overwrite it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    ::ioctl(fd, TIOCEXCL); // a file that is no terminal refuses it; its settings fail later
    fd_ = fd;
    return true;
}

int SerialPort::apply(const SerialSettings& settings) {
    if (fd_ < 0) return EBADF;
    termios t{};
    // Starts from the line's current settings, so fields that to_termios does not touch keep their
    // values.
    if (::tcgetattr(fd_, &t) != 0) return errno;
    if (!to_termios(settings, t)) return EINVAL;
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return errno;
    return 0;
}

bool SerialPort::to_termios(const SerialSettings& settings, termios& t) {
    speed_t speed = B9600;
    if (!speed_code(settings.baud, speed)) return false;
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, speed);
    ::cfsetospeed(&t, speed);
    // Settings left by an earlier user of the line are cleared first, because the code below only
    // adds bits. cfmakeraw does not clear all of these, CSTOPB and CRTSCTS among them.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= size_flag(settings.data_bits) | CLOCAL | CREAD;
    t.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
    switch (settings.parity) {
    case SerialSettings::Parity::None:
        break;
    case SerialSettings::Parity::Odd:
        t.c_cflag |= PARENB | PARODD;
        break;
    case SerialSettings::Parity::Even:
        t.c_cflag |= PARENB;
        break;
    // With CMSPAR the parity bit is constant: PARODD makes it 1 (mark), and leaving PARODD out
    // makes it 0 (space).
    case SerialSettings::Parity::Mark:
        t.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case SerialSettings::Parity::Space:
        t.c_cflag |= PARENB | CMSPAR;
        break;
    }
    if (settings.parity != SerialSettings::Parity::None) t.c_iflag |= INPCK;
    if (settings.stop_bits == 2) t.c_cflag |= CSTOPB;
    if (settings.rts_cts) t.c_cflag |= CRTSCTS;
    if (settings.xon_xoff) {
        // With IXON the driver consumes the two characters set below, so data that contains those
        // byte values does not reach the reader whole.
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = 0x11;
        t.c_cc[VSTOP] = 0x13;
    }
    // One byte at least: an empty non-blocking read then says EAGAIN, and only a line that hung
    // up reads as end of file.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return true;
}

void SerialPort::set_dtr(bool on) {
    if (fd_ < 0) return;
    int bits = TIOCM_DTR;
    ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
}

void SerialPort::purge() {
    if (fd_ >= 0) ::tcflush(fd_, TCIOFLUSH);
}

// Reports the bytes accepted so far through `written` on each way out, so a caller can resume
// after Short or FailedLater. Refused means that nothing was sent: the port is closed or the very
// first attempt failed outright.
SerialPort::WriteOutcome SerialPort::write(const void* data, std::size_t length, int timeout_ms, std::size_t* written) {
    std::size_t done = 0;
    auto finish = [&](WriteOutcome outcome) {
        if (written) *written = done;
        return outcome;
    };
    if (fd_ < 0) return finish(WriteOutcome::Refused);
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms < 1 ? 1 : timeout_ms);
    bool first = true;
    while (done < length) {
        const ssize_t n = ::write(fd_, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            first = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return finish(first ? WriteOutcome::Refused : WriteOutcome::FailedLater);
        // A full output queue (EAGAIN) also ends the "first attempt" state, so an error after
        // waiting is FailedLater even with 0 bytes written.
        first = false;
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, remaining_ms(deadline));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return finish(WriteOutcome::FailedLater);
        if (ready == 0) return finish(WriteOutcome::Short);
    }
    return finish(WriteOutcome::Written);
}

bool SerialPort::start_reader(DataHandler on_data, ErrorHandler on_error, std::size_t chunk) {
    // A reader that has parked after a line failure is still joinable, so stop_reader() must run
    // before a new one can start.
    if (fd_ < 0 || reader_.joinable() || chunk == 0) return false;
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
    if (stop_fd_ < 0) return false;
    parked_ = false;
    try {
        reader_ = std::thread(&SerialPort::read_loop, this, std::move(on_data), std::move(on_error), chunk);
    } catch (const std::system_error&) {
        ::close(stop_fd_);
        stop_fd_ = -1;
        return false;
    }
    return true;
}

// Must be called from a thread other than the reader, and so not from its handlers, because a
// thread cannot join itself.
void SerialPort::stop_reader() {
    if (!reader_.joinable()) return;
    const std::uint64_t one = 1;
    while (::write(stop_fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
    // The eventfd is closed only after the join; until then the reader may still be polling it.
    reader_.join();
    ::close(stop_fd_);
    stop_fd_ = -1;
}

void SerialPort::read_loop(DataHandler on_data, ErrorHandler on_error, std::size_t chunk) {
    std::vector<unsigned char> buffer(chunk);
    bool failed = false;
    for (;;) {
        // A failed line is watched no more: only the request to stop can end the wait.
        const int line = failed ? -1 : fd_;
        if (line < 0) parked_ = true;
        pollfd p[2] = {{stop_fd_, POLLIN, 0}, {line, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (p[0].revents) return;
        if (!p[1].revents) continue;
        // Whatever came before a hang-up is delivered first.
        for (;;) {
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n > 0) {
                on_data(buffer.data(), static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // EAGAIN alone means the input is drained for now. End of file, another error, or a
            // hang-up flag from the poll above marks the line as failed.
            failed = n == 0 || errno != EAGAIN || (p[1].revents & (POLLERR | POLLHUP | POLLNVAL));
            break;
        }
        if (failed) on_error();
    }
}

void SerialPort::close() {
    // The reader uses fd_ without a lock, so it has to be gone before the descriptor is closed.
    stop_reader();
    if (fd_ < 0) return;
    // Exclusive use belongs to the terminal, not to this descriptor: give it back for the next opener.
    ::ioctl(fd_, TIOCNXCL);
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace platform
