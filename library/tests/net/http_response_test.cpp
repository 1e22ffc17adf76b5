// The response head parser on its own: what it decides from the bytes held so far.
#include <ledra/http_response.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using ledra::HttpResponseHead;
using State = HttpResponseHead::State;

TEST(HttpResponseHead, Decides) {
    struct Case {
        const char* what;
        std::string data;
        // Tells the parser that no more bytes will follow. The same "404 Not Fo" is incomplete
        // while more may come and a final status text once it is true.
        bool complete;
        State state;
        std::string status_text = {};
        std::size_t body_offset = 0;
        long content_length = 0;
    };
    const Case cases[] = {
        {"ok with CR LF", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, State::ok, "", 38, 5},
        {"ok with LF", "HTTP/1.1 200 OK\nX: y\n\nbody", false, State::ok, "", 22, 0},
        {"length without regard to case", "HTTP/1.0 200 OK\r\ncOnTeNt-LeNgTh:  1234\r\n\r\n", false, State::ok, "", 42,
         1234},
        {"the last length counts", "HTTP/1.0 200 OK\nContent-Length: 1\nContent-Length: 7\n\n", false, State::ok, "",
         53, 7},
        {"length in the body is no header", "HTTP/1.0 200 OK\r\n\r\n\nContent-Length: 9", false, State::ok, "", 19, 0},
        {"not found", "HTTP/1.0 404 Not Found\r\nServer: x\r\n\r\n", false, State::not_ok, "404 Not Found"},
        {"status line still arriving", "HTTP/1.0 404 Not Fo", false, State::incomplete},
        {"status line cut short", "HTTP/1.0 404 Not Fo", true, State::not_ok, "404 Not Fo"},
        {"code still arriving", "HTTP/1.0 200", false, State::incomplete},
        {"2001 is not 200", "HTTP/1.0 2001 Odd\r\n\r\n", false, State::not_ok, "2001 Odd"},
        {"headers still arriving", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n", false, State::incomplete},
        {"headers cut short", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n", true, State::incomplete},
        {"not HTTP", "<html>", false, State::not_http},
        {"first bytes already wrong", "HT", false, State::incomplete},
        {"first bytes wrong", "HX", false, State::not_http},
        {"too short to be HTTP", "HTT", true, State::not_http},
        {"no blank in the status line", "HTTP/1.0\r\n\r\n", false, State::no_status},
        {"empty", "", false, State::incomplete},
    };
    for (const auto& c : cases) {
        // The status text is a view into c.data, so the data must outlive the head; a temporary
        // string here would leave it dangling.
        const auto head = ledra::parse_http_response_head(c.data, c.complete);
        EXPECT_EQ(head.state, c.state) << c.what;
        EXPECT_EQ(std::string(head.status_text), c.status_text) << c.what;
        // The other states have no body to locate, so their cases leave both numbers at the
        // default and they are not compared.
        if (c.state == State::ok) {
            EXPECT_EQ(head.body_offset, c.body_offset) << c.what;
            EXPECT_EQ(head.content_length, c.content_length) << c.what;
        }
    }
}

} // namespace
