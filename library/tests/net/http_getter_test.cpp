// The HTTP client against a scripted server on 127.0.0.1: the request bytes, the response
// outcomes and their texts, the progress hook, time-outs and the proxy.
#include <ledra/http_getter.h>

#include <testing/http_test_server.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testing_support::HttpTestServer;
using End = HttpTestServer::Reply::End;

// Starts at the version, because each test puts its own method and target in front and the host
// behind. Requests are compared byte for byte, so a changed header, order or space in the client
// shows up here.
const std::string request_head = "HTTP/1.0\r\nUser-Agent: libLedra/$Revision: 7.4 $\r\nHost: ";

// A getter whose progress hook counts its calls and cancels at the call given (from 1).
class Getter : public ledra::HttpGetter {
public:
    // The count goes up before the comparison, so the first call is number 1 and the default
    // stop_at of 0 cancels nothing. The -1 is what makes get() give up with "Stopped by the user".
    int reading() override { return ++calls == stop_at ? -1 : 0; }
    int calls = 0;
    int stop_at = 0;
};

class HttpGetterTest : public ::testing::Test {
protected:
    // A proxy set in the caller's environment would draw the requests away from the scripted
    // server.
    void SetUp() override { unsetenv("http_proxy"); }

    // One request; the result text ("" for success).
    std::string get(Getter& getter, const std::string& url, const char* post = nullptr, std::size_t length = 0) {
        // str("") drops the text of the request before, but only clear() resets the error flags;
        // both are needed when a test makes several requests.
        output.str("");
        output.clear();
        // get() reports success with a null pointer, from which a std::string must not be built,
        // so null becomes "".
        const char* result = getter.get(output, url.c_str(), post, length);
        return result ? result : "";
    }

    // The fixture is built anew for each test, so requests() starts empty and then grows over all
    // requests of that test.
    HttpTestServer server;
    std::ostringstream output;
};

TEST_F(HttpGetterTest, SendsTheRequestBytes) {
    struct Case {
        const char* what;
        std::string url;
        const char* post;
        std::string request;
    };
    // Ends after the Accept line without the blank line that closes the head, because a POST still
    // has its two content headers to add. A GET case appends the blank line itself.
    const std::string tail = "\r\nAccept: */*\r\n";
    const Case cases[] = {
        {"GET", server.url("/x"), nullptr, "GET /x " + request_head + "127.0.0.1" + tail + "\r\n"},
        {"nothing after the host", server.url(""), nullptr, "GET / " + request_head + "127.0.0.1" + tail + "\r\n"},
        {"POST to an explicit port", server.url("/post?id=1"), "a=1&b=2",
         "POST /post?id=1 " + request_head + "127.0.0.1" + tail +
             "Content-type: application/x-www-form-urlencoded\r\nContent-length: 7\r\n\r\na=1&b=2"},
    };
    for (const auto& c : cases) {
        server.push(HttpTestServer::ok("done"));
        Getter getter;
        EXPECT_EQ(get(getter, c.url, c.post, c.post ? std::strlen(c.post) : 0), "") << c.what;
        EXPECT_EQ(output.str(), "done") << c.what;
        // back() on an empty container is undefined, so the test has to stop here if nothing was
        // recorded.
        ASSERT_FALSE(server.requests().empty());
        EXPECT_EQ(server.requests().back(), c.request) << c.what;
    }
}

TEST_F(HttpGetterTest, ResponseOutcomes) {
    struct Case {
        const char* what;
        HttpTestServer::Reply reply;
        std::string result; // "" for success
        // What must have reached the output even when the request fails: with 9 bytes announced
        // and "hello" sent, the 5 bytes are written and the result is still an error.
        std::string body;
        // Stays 0 when no length was announced and also when the head never became complete, as in
        // "head ends early", which does carry a Content-Length of 4.
        long length_header = 0;
    };
    // 10 bytes of name, 2100 of filler and 2 of line end make 2112, so this header alone exceeds
    // the 2048 bytes.
    const std::string long_header = "X-Filler: " + std::string(2100, 'a') + "\r\n";
    const std::string body_1234(1234, 'b');
    // The three resets differ in what the client can know. With 5 of 5 announced bytes received
    // the document is whole and the reset is ignored; with 5 of 9, or with no length at all, only
    // an orderly close could have proved the end, so it is an error.
    const Case cases[] = {
        {"body with its length", HttpTestServer::ok("hello"), "", "hello", 5},
        {"Content-Length: 1234", HttpTestServer::ok(body_1234), "", body_1234, 1234},
        {"body without length", HttpTestServer::ok("hello", false), "", "hello"},
        {"not found", HttpTestServer::status("404 Not Found"), "404 Not Found", ""},
        {"not HTTP", HttpTestServer::raw("<html></html>\r\n\r\n"), "libLedra: Protocol error (1)", ""},
        {"no status code", HttpTestServer::raw("HTTP/1.0\r\n\r\n"), "libLedra: Protocol error (2)", ""},
        {"headers over 2048 bytes", HttpTestServer::raw("HTTP/1.0 200 OK\r\n" + long_header + "\r\nbody"),
         "libLedra: Protocol error (3)", ""},
        {"head ends early", HttpTestServer::raw("HTTP/1.0 200 OK\r\nContent-Length: 4\r\n"),
         "libLedra: Protocol error (3)", ""},
        {"status line in pieces", {{"HTTP/1.0 2", "00 OK\r\nContent-Le", "ngth: 2\r\n\r\nhi"}}, "", "hi", 2},
        {"no response", HttpTestServer::raw(""), "libLedra: Can't get from server", ""},
        {"body shorter than announced", HttpTestServer::raw("HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nhello"),
         "libLedra: Can't get from server", "hello", 9},
        {"reset before the announced length",
         HttpTestServer::raw("HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nhello", End::reset),
         "libLedra: Can't get from server", "hello", 9},
        {"reset after the announced length",
         HttpTestServer::raw("HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", End::reset), "", "hello", 5},
        {"reset without a length", HttpTestServer::raw("HTTP/1.0 200 OK\r\n\r\nhello", End::reset),
         "libLedra: Can't get from server", "hello"},
        {"stall before the response", HttpTestServer::raw("", End::stall), "libLedra: Timeout", ""},
        {"stall in the head", HttpTestServer::raw("HTTP/1.0 200 OK\r\n", End::stall), "libLedra: Timeout", ""},
        {"stall in the body", HttpTestServer::raw("HTTP/1.0 200 OK\r\nContent-Length: 9\r\n\r\nhel", End::stall),
         "libLedra: Timeout", "hel", 9},
    };
    for (const auto& c : cases) {
        server.push(c.reply);
        Getter getter;
        // Each stall case has to wait this limit out, so a longer one slows the test down.
        getter.set_timeout(0, 300000);
        EXPECT_EQ(get(getter, server.url("/d")), c.result) << c.what;
        EXPECT_EQ(output.str(), c.body) << c.what;
        // Counts the bytes delivered, not those announced: the body that stalls after "hel" gives
        // 3 here and 9 from the header below.
        EXPECT_EQ(getter.get_content_length(), static_cast<long>(c.body.size())) << c.what;
        EXPECT_EQ(getter.get_content_length_header(), c.length_header) << c.what;
        EXPECT_FALSE(getter.is_open()) << c.what;
    }
}

TEST_F(HttpGetterTest, ProgressHookCancels) {
    // Calls: 1 after the address lookup, 2 after connecting, 3 before the first piece of the body.
    for (int stop_at = 1; stop_at <= 3; ++stop_at) {
        // The first round never connects and leaves its reply unused. All three replies are the
        // same, so it does not matter which one a later round receives.
        server.push(HttpTestServer::ok("hello"));
        // A new getter per round starts the count at 0 and has no address from an earlier round,
        // which would drop the lookup call and shift the numbers.
        Getter getter;
        getter.stop_at = stop_at;
        EXPECT_EQ(get(getter, server.url("/d")), "libLedra: Stopped by the user") << stop_at;
        EXPECT_EQ(output.str(), "") << stop_at;
        EXPECT_FALSE(getter.is_open());
    }
    // Cancelled before connecting, the server sees nothing; after connecting, an empty request.
    EXPECT_TRUE(server.wait_for_requests(2));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests().front(), "");
}

TEST_F(HttpGetterTest, SecondRequestToTheSameServerSkipsTheLookup) {
    Getter getter;
    // Both replies must be alike, so that the two requests differ in the lookup call alone.
    server.push(HttpTestServer::ok("hi"));
    server.push(HttpTestServer::ok("hi"));
    ASSERT_EQ(get(getter, server.url("/1")), "");
    // The getter does not reset its count between requests, so the first share is kept before the
    // second request adds to it. If the first took 4 calls, the total must then be 7, a difference
    // of 3.
    const int first = getter.calls;
    ASSERT_EQ(get(getter, server.url("/2")), "");
    EXPECT_EQ(getter.calls - first, first - 1);
}

TEST_F(HttpGetterTest, UrlAndServerFailures) {
    // A port on which nobody listens.
    const int closed = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one; getsockname then reads back which.
    // The socket is bound but not listening, and it stays open until the end so that nobody else
    // can take the port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(closed, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::getsockname(closed, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string closed_port = std::to_string(ntohs(address.sin_port));

    struct Case {
        std::string url;
        std::string result;
    };
    const Case cases[] = {
        {"ftp://h/", "libLedra: illegal URL"},
        {"HTTP://127.0.0.1/", "libLedra: illegal URL"},
        {"http://" + std::string(1025, 'h') + "/", "libLedra: Hostname too long"},
        {"http://h:" + std::string(1025, '8') + "/", "libLedra: Service name too long"},
        {"http://127.0.0.1:nosuchservice/", "libLedra: Can't locate server 127.0.0.1:nosuchservice"},
        {"http://127.0.0.1:" + closed_port + "/", "libLedra: Can't connect to server 127.0.0.1:" + closed_port},
    };
    for (const auto& c : cases) {
        // No reply is pushed for these cases, since none of them gets as far as the scripted
        // server.
        Getter getter;
        EXPECT_EQ(get(getter, c.url), c.result) << c.url;
    }
    ::close(closed);
}

TEST_F(HttpGetterTest, FailingOutputStream) {
    server.push(HttpTestServer::ok("hello"));
    Getter getter;
    // A stream of its own, because the fixture's get() would clear the error flag before the
    // request.
    std::ostringstream bad;
    bad.setstate(std::ios::badbit);
    const char* result = getter.get(bad, server.url("/d").c_str());
    EXPECT_STREQ(result, "libLedra: Can't put document");
}

TEST_F(HttpGetterTest, PeerThatLeavesDuringTheRequestIsNoSignal) {
    HttpTestServer::Reply leave = HttpTestServer::raw("", End::reset);
    // The server leaves without reading the request, so the client is still sending when the
    // connection is reset.
    leave.skip_request = true;
    server.push(leave);
    // 32 MiB, meant to be far more than the socket buffers hold. A small body could be handed to
    // the system whole before the reset arrives, and sending would then succeed. Writing to a
    // broken connection raises SIGPIPE by default, which would end the test program instead of
    // giving an error text.
    const std::string body(32 << 20, 'p');
    Getter getter;
    EXPECT_EQ(get(getter, server.url("/big"), body.data(), body.size()), "libLedra: Can't send command");
}

TEST_F(HttpGetterTest, SocketClientTellsTheEndFromAFailure) {
    struct Case {
        const char* what;
        std::string bytes;
        End end;
        std::size_t size;
        // -1 when nothing was read, whatever the cause; the two flags below then tell end, reset
        // and silence apart.
        long count; // of read_until_eof
        bool timed_out;
        bool end_of_data;
    };
    const Case cases[] = {
        {"all before the end", "abcdef", End::close, 100, 6, false, true},
        {"buffer full first", "abcdef", End::close, 4, 4, false, false},
        {"nothing, then the end", "", End::close, 100, -1, false, true},
        {"nothing, then a reset", "", End::reset, 100, -1, false, false},
        {"nothing, then silence", "", End::stall, 100, -1, true, false},
        {"some, then silence", "abc", End::stall, 100, 3, true, false},
    };
    for (const auto& c : cases) {
        HttpTestServer::Reply reply = HttpTestServer::raw(c.bytes, c.end);
        reply.skip_request = true;
        server.push(reply);
        ledra::SocketClient client;
        client.set_timeout(0, 300000);
        ASSERT_TRUE(client.set_server("127.0.0.1", std::to_string(server.port()).c_str()).connect()) << c.what;
        // Must hold the largest size in the cases, since read_until_eof is told c.size and not the
        // size of this array.
        char buffer[100];
        client.read_until_eof(buffer, c.size);
        EXPECT_EQ(client.count(), c.count) << c.what;
        // Keeps -1 out of the cast to size_t, where it would become a huge length.
        if (c.count > 0) {
            EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(c.count)), c.bytes.substr(0, c.size)) << c.what;
        }
        // With room for 4 of 6 bytes the read stops at the full buffer before it can meet the end,
        // so the flags are not checked for that case.
        if (c.size >= c.bytes.size()) {
            EXPECT_EQ(client.timeout(), c.timed_out) << c.what;
            EXPECT_EQ(client.end_of_data(), c.end_of_data) << c.what;
        }
        EXPECT_TRUE(client.close()) << c.what;
    }
}

TEST_F(HttpGetterTest, UsesTheProxy) {
    const std::string port = std::to_string(server.port());
    // Names under .invalid do not resolve, so an answer can only have come through the proxy. The
    // request line keeps the full URL with its port, while the Host header leaves 8080 out.
    const std::string url = "http://example.invalid:8080/data?x=1";
    const std::string request = "GET " + url + " " + request_head + "example.invalid\r\nAccept: */*\r\n\r\n";
    for (const std::string& variable : {"http://127.0.0.1:" + port + "/", "127.0.0.1:" + port}) {
        setenv("http_proxy", variable.c_str(), 1);
        server.push(HttpTestServer::ok("via proxy"));
        Getter getter;
        EXPECT_EQ(get(getter, url), "") << variable;
        EXPECT_EQ(output.str(), "via proxy");
        EXPECT_EQ(server.requests().back(), request) << variable;
    }
    // From here on the proxy can come only from the constructor's arguments.
    unsetenv("http_proxy");

    ledra::HttpGetter direct("127.0.0.1", port.c_str());
    server.push(HttpTestServer::ok("via proxy"));
    output.str("");
    EXPECT_EQ(direct.get(output, url.c_str()), nullptr);
    EXPECT_EQ(server.requests().back(), request);
}

} // namespace
