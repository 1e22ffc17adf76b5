/*
 * A blocking TCP client for IPv4. An address is found by set_server and used by connect, after
 * which read and write work on the open socket. These calls leave their outcome in count_, where
 * -1 is a failure; read also sets flags that tell a time-out and an orderly end from other
 * failures. The object owns its socket and closes it when destroyed.
 */
#include <ledra/socket_client.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ledra {

std::atomic<int> SocketClient::refctr{0};

SocketClient::SocketClient() {
    address_.sin_family = AF_INET;
    ++refctr;
}

// The socket is not taken over: with two owners the same descriptor would be closed twice.
SocketClient::SocketClient(const SocketClient& other)
    : address_(other.address_), timeout_seconds_(other.timeout_seconds_),
      timeout_microseconds_(other.timeout_microseconds_), count_(other.count_), timed_out_(other.timed_out_),
      end_of_data_(other.end_of_data_) {
    ++refctr;
}

SocketClient& SocketClient::operator=(const SocketClient& other) {
    if (this != &other) {
        address_ = other.address_;
        timeout_seconds_ = other.timeout_seconds_;
        timeout_microseconds_ = other.timeout_microseconds_;
        count_ = other.count_;
        timed_out_ = other.timed_out_;
        end_of_data_ = other.end_of_data_;
    }
    return *this;
}

SocketClient::~SocketClient() {
    if (socket_ >= 0) ::close(socket_);
    --refctr;
}

namespace {

// A monotonic clock, so that setting the system time neither shortens nor stretches a wait.
long long now_us() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000LL + now.tv_nsec / 1000;
}

bool parse_port(const char* service, in_port_t& port) {
    if (*service == '\0') return false;
    long value = 0;
    for (const char* p = service; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = value * 10 + (*p - '0');
        // Checked at each digit, so even a long row of digits cannot overflow value.
        if (value > 65535) return false;
    }
    port = htons(static_cast<std::uint16_t>(value));
    return true;
}

} // namespace

SocketClient& SocketClient::set_server(const char* host, const char* service) {
    // Filled aside and stored only when host and service are both found; a failure keeps the
    // former address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    if (inet_pton(AF_INET, host, &address.sin_addr) != 1) {
        addrinfo* found = nullptr;
        if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) {
            count_ = -1;
            return *this;
        }
        // Only the first address found is used; connect does not try others.
        address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }
    // A number such as "80" is taken directly; a name such as "http" is looked up among the
    // system's services.
    if (!parse_port(service, address.sin_port)) {
        addrinfo* found = nullptr;
        if (getaddrinfo(nullptr, service, &hints, &found) != 0 || found == nullptr) {
            count_ = -1;
            return *this;
        }
        address.sin_port = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_port;
        freeaddrinfo(found);
    }
    address_ = address;
    count_ = 0;
    return *this;
}

// The time-out governs the waits in read; connect and write do not use it.
void SocketClient::set_timeout(long seconds, long microseconds) {
    timeout_seconds_ = seconds;
    timeout_microseconds_ = microseconds;
}

SocketClient& SocketClient::connect() {
    if (socket_ >= 0) close();
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        count_ = -1;
        return *this;
    }
    int result;
    do {
        result = ::connect(socket_, reinterpret_cast<const sockaddr*>(&address_), sizeof address_);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        ::close(socket_);
        socket_ = -1;
        count_ = -1;
        return *this;
    }
    count_ = 0;
    return *this;
}

SocketClient& SocketClient::close() {
    if (socket_ < 0) {
        count_ = -1;
        return *this;
    }
    const int result = ::close(socket_);
    // Forgotten even if closing failed, so the destructor does not close the same number again.
    socket_ = -1;
    count_ = result < 0 ? -1 : 0;
    return *this;
}

SocketClient& SocketClient::read(void* buffer, std::size_t size) {
    timed_out_ = false;
    end_of_data_ = false;
    // Early returns thus report a failure. An orderly end also leaves -1, with end_of_data_ set.
    count_ = -1;
    if (socket_ < 0) return *this;
    // The deadline is fixed once, so interrupted waits do not start the time-out again.
    const long long deadline = now_us() + timeout_seconds_ * 1000000LL + timeout_microseconds_;
    for (;;) {
        // Waits are counted in whole milliseconds, rounded up so that a short time-out still waits.
        const long long left = (deadline - now_us() + 999) / 1000;
        pollfd entry{socket_, POLLIN, 0};
        // With 1500 microseconds left the wait is 2 ms; once the deadline has passed it is 0 and
        // poll only looks.
        const int ready = ::poll(&entry, 1, static_cast<int>(std::clamp<long long>(left, 0, INT_MAX)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return *this;
        if (ready == 0) {
            timed_out_ = true;
            return *this;
        }
        break;
    }
    ssize_t received;
    do {
        received = ::recv(socket_, buffer, size, 0);
    } while (received < 0 && errno == EINTR);
    if (received == 0)
        end_of_data_ = true;
    else if (received > 0)
        count_ = static_cast<long>(received);
    return *this;
}

SocketClient& SocketClient::read_until_eof(void* buffer, std::size_t size) {
    std::size_t held = 0;
    count_ = 0;
    while (held < size) {
        read(static_cast<char*>(buffer) + held, size - held);
        if (count_ <= 0) break;
        held += static_cast<std::size_t>(count_);
    }
    // Bytes already received are reported even if the last read failed. Only when nothing came
    // does -1 remain, also for an immediate orderly end.
    if (held > 0 || count_ >= 0) count_ = static_cast<long>(held);
    return *this;
}

SocketClient& SocketClient::write(const void* data, std::size_t length) {
    count_ = -1;
    if (socket_ < 0) return *this;
    std::size_t sent = 0;
    while (sent < length) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a broken
        // connection into an error instead of a signal that would end the process.
        const ssize_t n = ::send(socket_, static_cast<const char*>(data) + sent, length - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return *this;
        sent += static_cast<std::size_t>(n);
    }
    count_ = static_cast<long>(sent);
    return *this;
}

} // namespace ledra
