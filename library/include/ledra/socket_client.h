#pragma once
// A blocking IPv4 TCP connection with a receive time-out. Every operation leaves its outcome
// in count(): bytes transferred, 0, or -1 for failure.
#include <netinet/in.h>

#include <atomic>
#include <cstddef>

namespace ledra {

class SocketClient {
public:
    SocketClient();
    // A copy takes the address and time-out; a connection has one owner, so the copy has none.
    SocketClient(const SocketClient& other);
    SocketClient& operator=(const SocketClient& other);
    // Closes a connection still open.
    virtual ~SocketClient();

    // The address from dotted text, else the first IPv4 address of a host-name lookup; the
    // port from the service as a number, else from the service name.
    SocketClient& set_server(const char* host, const char* service);
    void set_timeout(long seconds, long microseconds);
    SocketClient& connect();
    SocketClient& close();
    // Waits up to the time-out for data, then receives up to size bytes. Fails on time-out
    // (timeout() set), on a failed wait or receive, and at the end of the data (end_of_data() set).
    SocketClient& read(void* buffer, std::size_t size);
    // Reads until size bytes are held, a read fails or the data ends; count() = bytes held,
    // or -1 when the first read fails.
    SocketClient& read_until_eof(void* buffer, std::size_t size);
    // Sends all bytes; a peer that has gone away is a failure, never a signal.
    SocketClient& write(const void* data, std::size_t length);

    operator void*() const { return count_ < 0 ? nullptr : const_cast<SocketClient*>(this); }
    bool operator!() const { return count_ < 0; }
    long count() const { return count_; }
    bool timeout() const { return timed_out_; }
    // Whether the last failed read met the orderly end of the data rather than an error.
    bool end_of_data() const { return end_of_data_; }
    bool is_open() const { return socket_ >= 0; }

    // The number of live SocketClient objects.
    static std::atomic<int> refctr;

private:
    int socket_ = -1;
    sockaddr_in address_{};
    long timeout_seconds_ = 60;
    long timeout_microseconds_ = 0;
    long count_ = 0;
    bool timed_out_ = false;
    bool end_of_data_ = false;
};

} // namespace ledra
