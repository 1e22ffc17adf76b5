/*
 * Sets up a pseudo-terminal pair, on which send and receive work the master end while another
 * program can open the slave by its path like a serial port. The path is stored as the
 * constructor's last step, so it stays unset when a checked step before it fails.
 */
#include "testing/pseudo_terminal.h"

#include <cerrno>
#include <thread> // std::chrono without <chrono>, which has no CP932 form
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace testing_support {

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return;
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const char* name = ::ptsname(master_);
    if (!name) return;
    // Holding the slave open keeps the line up between users: on Linux the master's reads fail
    // with EIO once the last slave descriptor is closed.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) return;
    // Raw mode keeps the terminal from echoing, translating CR and LF or waiting for whole lines.
    termios t{};
    if (::tcgetattr(slave_, &t) != 0) return;
    ::cfmakeraw(&t);
    if (::tcsetattr(slave_, TCSANOW, &t) != 0) return;
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    slave_path_ = name;
}

PseudoTerminal::~PseudoTerminal() {
    release_slave();
    close_master();
}

bool PseudoTerminal::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The limit of one second holds for each stall, not for the whole call.
            pollfd p{master_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) <= 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

std::string PseudoTerminal::receive(int timeout_ms, std::size_t at_least) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        char buffer[4096];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            // A read is kept whole, so the result can be longer than at_least; with 0 it collects
            // until the time is up.
            if (at_least && out.size() >= at_least) return out;
            continue;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return out;
        pollfd p{master_, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
}

void PseudoTerminal::close_master() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void PseudoTerminal::release_slave() {
    if (slave_ >= 0) ::close(slave_);
    slave_ = -1;
}

} // namespace testing_support
