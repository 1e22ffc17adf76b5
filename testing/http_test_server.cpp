/*
 * Runs a small HTTP server on a loopback port for tests. One background thread accepts connections
 * one after another, reads the request, picks a reply and sends it. Queued replies go first, in
 * order, then the handler, then a 404. The mutex guards the queue, the handler and the recorded
 * requests, which the test's threads share with the server thread. The stop pipe ends the waits of
 * that thread when the object is destroyed.
 */
#include <testing/http_test_server.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {
namespace {

// Limits each single wait for more bytes, not the whole request.
constexpr int request_wait_ms = 5000;
constexpr int stall_limit_ms = 30000;
constexpr auto piece_pause = std::chrono::milliseconds(50);

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The body length a request announces, 0 when it announces none.
std::size_t announced_length(const std::string& head) {
    std::string folded(head.size(), '\0');
    for (std::size_t i = 0; i < head.size(); ++i)
        folded[i] = lower(head[i]);
    // The leading newline ties the match to the start of a line, so "X-Content-Length:" does not
    // count. The pattern is 16 characters long, hence the offset below.
    const std::size_t at = folded.find("\ncontent-length:");
    if (at == std::string::npos) return 0;
    return std::strtoul(folded.c_str() + at + 16, nullptr, 10);
}

} // namespace

HttpTestServer::HttpTestServer() {
    // The port stays 0 in the bind, so the system picks a free one and getsockname reads it back.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(stop_pipe_, O_CLOEXEC) != 0) {
        // The pipe is created last in the chain, so after a failure only the listener can be open.
        // The destructor does not run when the constructor throws.
        if (listener_ >= 0) ::close(listener_);
        throw std::runtime_error("HttpTestServer: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer() {
    // Nothing reads this byte, so the pipe stays readable: it first ends a wait inside a
    // connection, then the accept loop. The descriptors are closed only after the join, as the
    // thread uses them until then.
    const char byte = 0;
    while (::write(stop_pipe_[1], &byte, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    ::close(listener_);
    ::close(stop_pipe_[0]);
    ::close(stop_pipe_[1]);
}

std::string HttpTestServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpTestServer::push(Reply reply) {
    std::lock_guard lock(mutex_);
    replies_.push_back(std::move(reply));
}

void HttpTestServer::set_handler(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<std::string> HttpTestServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Counts all requests since the start, not those after the call; false when the limit passes
// first.
bool HttpTestServer::wait_for_requests(std::size_t n, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return requests_.size() >= n; });
}

// Without a length, the client knows the end of the body only by the close of the connection.
HttpTestServer::Reply HttpTestServer::ok(const std::string& body, bool with_length) {
    std::string head = "HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n";
    if (with_length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return raw(head + "\r\n" + body);
}

HttpTestServer::Reply HttpTestServer::status(const std::string& status_line) {
    return raw("HTTP/1.0 " + status_line + "\r\nContent-Type: text/html\r\n\r\n<html></html>\n");
}

HttpTestServer::Reply HttpTestServer::raw(std::string bytes, Reply::End end) {
    Reply reply;
    reply.pieces.push_back(std::move(bytes));
    reply.end = end;
    return reply;
}

void HttpTestServer::serve() {
    for (;;) {
        pollfd entries[2] = {{listener_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (entries[1].revents) return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answer(connection);
    }
}

std::string HttpTestServer::read_request(int connection) {
    std::string request;
    std::size_t wanted = std::string::npos;
    char chunk[4096];
    while (request.size() < wanted) {
        pollfd entries[2] = {{connection, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
        const int ready = ::poll(entries, 2, request_wait_ms);
        if (ready <= 0 || entries[1].revents) break;
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        request.append(chunk, static_cast<std::size_t>(n));
        if (wanted == std::string::npos) {
            // The head passed on keeps its last line end. With the blank line found at 60 and a
            // length of 5, wanted is 60 + 4 + 5 = 69. A timeout, stop or closed peer returns what
            // has arrived, perhaps nothing.
            const std::size_t end = request.find("\r\n\r\n");
            if (end != std::string::npos) wanted = end + 4 + announced_length(request.substr(0, end + 2));
        }
    }
    return request;
}

void HttpTestServer::answer(int connection) {
    bool skip = false;
    {
        std::lock_guard lock(mutex_);
        // Only looks at the front reply; it is taken after the read. A skipped request is still
        // recorded, as an empty string.
        skip = !replies_.empty() && replies_.front().skip_request;
    }
    const std::string request = skip ? std::string() : read_request(connection);
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (!replies_.empty()) {
            reply = std::move(replies_.front());
            replies_.pop_front();
        } else if (handler_) {
            // The handler runs under the lock, so it must not call push, set_handler or requests
            // on this server.
            reply = handler_(request);
        } else {
            reply = status("404 Not Found");
        }
    }
    arrived_.notify_all();

    bool first = true;
    for (const std::string& piece : reply.pieces) {
        if (!first) std::this_thread::sleep_for(piece_pause);
        first = false;
        for (std::size_t sent = 0; sent < piece.size();) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
            // would end the test process.
            const ssize_t n = ::send(connection, piece.data() + sent, piece.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
    }

    switch (reply.end) {
    case Reply::End::close:
        break;
    case Reply::End::reset: {
        // Only once the peer has everything, so that the reset follows the data.
        for (int i = 0; i < 2000; ++i) {
            int unsent = 0;
            if (::ioctl(connection, SIOCOUTQ, &unsent) != 0 || unsent == 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Lingering for zero seconds makes the close send a reset and drop unsent data.
        const linger abort{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        break;
    }
    case Reply::End::stall: {
        char sink[256];
        // At most 300 rounds of up to 100 ms; incoming bytes are discarded, and the peer's close
        // ends the stall early.
        for (int waited = 0; waited < stall_limit_ms; waited += 100) {
            pollfd entries[2] = {{connection, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
            const int ready = ::poll(entries, 2, 100);
            if (ready < 0 && errno != EINTR) break;
            if (entries[1].revents) break;
            if (entries[0].revents && ::recv(connection, sink, sizeof sink, 0) <= 0) break;
        }
        break;
    }
    }
    ::close(connection);
}

} // namespace testing_support
