#pragma once
// An HTTP server for tests, inside the test process: it listens on 127.0.0.1 at a port of its
// own, records the bytes of every request and answers each with a scripted reply. Connections
// are served one at a time on a thread of the server; every wait is bounded.
#include <condition_variable> // std::chrono without <chrono>, whose µs literal has no CP932 form
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class HttpTestServer {
public:
    struct Reply {
        enum class End {
            close, // close the connection after the reply (orderly end)
            reset, // abort it with a reset once the reply has left
            stall, // send the reply, then keep the connection open, silent, until the client leaves
        };
        // Sent in this order, with a short pause between pieces.
        std::vector<std::string> pieces;
        End end = End::close;
        // Answer at once, without reading the request (it is recorded as empty).
        bool skip_request = false;
    };
    // Answers a request (its bytes as received).
    using Handler = std::function<Reply(const std::string& request)>;

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string url(const std::string& path) const;

    // Replies are used in order; a handler, when set, answers once they run out; without
    // either the answer is 404.
    void push(Reply reply);
    void set_handler(Handler handler);

    // The requests received so far, whole (head and body).
    std::vector<std::string> requests() const;
    // Waits up to the time given until n requests have come; whether they did.
    bool wait_for_requests(std::size_t n, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

    // Replies: a complete response with status 200, or with the status line given; a head
    // that promises more than it carries; one piece of raw bytes.
    static Reply ok(const std::string& body, bool with_length = true);
    static Reply status(const std::string& status_line);
    static Reply raw(std::string bytes, Reply::End end = Reply::End::close);

private:
    void serve();
    void answer(int connection);
    std::string read_request(int connection);

    int listener_ = -1;
    int stop_pipe_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::deque<Reply> replies_;
    Handler handler_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace testing_support
