#pragma once
// A small blocking HTTP/1.0 client: one GET or POST per call, an optional proxy, and a
// progress hook through which a subclass can show progress and cancel.
#include <ledra/socket_client.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace ledra {

class HttpGetter : public SocketClient {
public:
    // Takes the proxy from the environment variable "http_proxy" ([http://]host[:port][/]),
    // port 80 when none is given.
    HttpGetter();
    HttpGetter(const char* proxy_host, const char* proxy_port);
    ~HttpGetter() override = default;
    HttpGetter(const HttpGetter&) = default;
    HttpGetter& operator=(const HttpGetter&) = default;

    // Replaces the proxy by copies of both texts (null host: no proxy); 0, or -1 and no proxy
    // when memory runs out.
    int set_proxy(const char* host, const char* port);
    void set_timeout(long seconds, long microseconds) { SocketClient::set_timeout(seconds, microseconds); }

    // Fetches url ("http://host[:port][/path]") and writes the body to output; with post_data a
    // POST of post_length bytes. Null on success, else an error text, valid until the next
    // request of this object. The output may hold part of the body after a failure.
    const char* get(std::ostream& output, const char* url, const char* post_data = nullptr,
                    std::size_t post_length = 0);

    // Called before each step that may take time; a negative result cancels the request.
    virtual int reading() { return 0; }

    // Body bytes written so far by the current request.
    long get_content_length() const { return content_length_; }
    // The response's Content-Length, 0 when absent.
    long get_content_length_header() const { return content_length_header_; }

private:
    const char* request(std::ostream& output, const std::string& host, const std::string& server,
                        const std::string& service, const std::string& path, const char* post_data,
                        std::size_t post_length);
    const char* fail(const char* text);
    const char* server_message(const char* text, const std::string& server, const std::string& service);

    static constexpr std::size_t buffer_size = 2048;
    char buffer_[buffer_size] = {};
    std::string last_server_;
    std::string last_service_;
    bool has_proxy_ = false;
    std::string proxy_host_;
    std::string proxy_port_;
    long content_length_ = 0;
    long content_length_header_ = 0;
};

} // namespace ledra
