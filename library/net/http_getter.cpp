/*
 * Fetches a document over HTTP/1.0 and writes its body to a stream as it arrives. The caller's URL
 * is split in get, which decides between a direct connection and the proxy; request then builds
 * the command, connects, sends it, collects the head in buffer_ and copies what follows. The
 * result is null on success and otherwise a message. Some messages are built in buffer_ itself, so
 * they last only until the next call writes there. The names of the last server found are kept, so
 * that a repeated request needs no new lookup.
 */
#include <ledra/http_getter.h>
#include <ledra/http_response.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace ledra {
namespace {

constexpr std::string_view scheme = "http://";
constexpr std::size_t longest_name = 1024;

} // namespace

HttpGetter::HttpGetter() {
    const char* value = std::getenv("http_proxy");
    if (value == nullptr || *value == '\0') return;
    if (std::strncmp(value, scheme.data(), scheme.size()) == 0) value += scheme.size();
    std::string host;
    std::string port;
    if (const char* colon = std::strchr(value, ':')) {
        host.assign(value, static_cast<std::size_t>(colon - value));
        port.assign(colon + 1, std::strcspn(colon + 1, "/"));
    } else {
        host.assign(value, std::strcspn(value, "/"));
    }
    if (port.empty()) port = "80";
    // A value such as ":8080" names no host and leaves the proxy off.
    if (!host.empty()) set_proxy(host.c_str(), port.c_str());
}

HttpGetter::HttpGetter(const char* proxy_host, const char* proxy_port) {
    set_proxy(proxy_host, proxy_port);
}

int HttpGetter::set_proxy(const char* host, const char* port) {
    // The old proxy is dropped first, so running out of memory leaves direct connections, not a
    // host without its port.
    has_proxy_ = false;
    proxy_host_.clear();
    proxy_port_.clear();
    if (host == nullptr) return 0;
    try {
        proxy_host_ = host;
        proxy_port_ = port ? port : "80";
    } catch (const std::bad_alloc&) {
        proxy_host_.clear();
        proxy_port_.clear();
        return -1;
    }
    has_proxy_ = true;
    return 0;
}

const char* HttpGetter::get(std::ostream& output, const char* url, const char* post_data, std::size_t post_length) {
    // Both lengths are cleared before the URL is checked, so a refused URL does not leave the
    // figures of the previous document.
    content_length_ = 0;
    content_length_header_ = 0;
    if (url == nullptr || std::strncmp(url, scheme.data(), scheme.size()) != 0) return "libLedra: illegal URL";
    const char* rest = url + scheme.size();
    const std::size_t host_length = std::strcspn(rest, ":/");
    if (host_length > longest_name) return "libLedra: Hostname too long";
    try {
        const std::string host(rest, host_length);
        const char* after = rest + host_length;
        // A proxy needs the whole URL in the request line, so the port and path are not split off
        // here.
        if (has_proxy_) return request(output, host, proxy_host_, proxy_port_, url, post_data, post_length);
        std::string service = "80";
        if (*after == ':') {
            const std::size_t service_length = std::strcspn(after + 1, "/");
            if (service_length > longest_name) return "libLedra: Service name too long";
            service.assign(after + 1, service_length);
            after += 1 + service_length;
        }
        return request(output, host, host, service, *after == '/' ? after : "/", post_data, post_length);
    } catch (const std::bad_alloc&) {
        return "libLedra: Command too long";
    }
}

const char* HttpGetter::fail(const char* text) {
    if (is_open()) close();
    return text;
}

const char* HttpGetter::server_message(const char* text, const std::string& server, const std::string& service) {
    // The text is put together aside and then cut to fit buffer_, because the caller still reads
    // it after this string is gone.
    std::string message = text;
    message += server;
    message += ':';
    message += service;
    const std::size_t length = std::min(message.size(), buffer_size - 1);
    std::memcpy(buffer_, message.data(), length);
    buffer_[length] = '\0';
    return fail(buffer_);
}

const char* HttpGetter::request(std::ostream& output, const std::string& host, const std::string& server,
                                const std::string& service, const std::string& path, const char* post_data,
                                std::size_t post_length) {
    // The command is complete before a connection is opened, so a failure here has no socket to
    // close.
    std::string command;
    try {
        command = post_data ? "POST " : "GET ";
        command += path;
        command += " HTTP/1.0\r\nUser-Agent: libLedra/$Revision: 7.4 $\r\nHost: ";
        command += host;
        command += "\r\nAccept: */*\r\n";
        if (post_data) {
            command += "Content-type: application/x-www-form-urlencoded\r\nContent-length: ";
            command += std::to_string(post_length);
            command += "\r\n\r\n";
            // Appended by length, so the posted data may contain zero bytes.
            command.append(post_data, post_length);
        } else {
            command += "\r\n";
        }
    } catch (const std::bad_alloc&) {
        return "libLedra: Command too long";
    }

    // The names are stored only after a successful lookup; a failed one is tried again on the next
    // request.
    if (server != last_server_ || service != last_service_) {
        if (!set_server(server.c_str(), service.c_str()))
            return server_message("libLedra: Can't locate server ", server, service);
        last_server_ = server;
        last_service_ = service;
        if (reading() < 0) return "libLedra: Stopped by the user";
    }
    if (!connect()) return server_message("libLedra: Can't connect to server ", server, service);
    if (reading() < 0) return fail("libLedra: Stopped by the user");
    if (!write(command.data(), command.size())) return fail("libLedra: Can't send command");

    // The status line and all headers must fit in the buffer.
    if (!read(buffer_, buffer_size)) return fail(timeout() ? "libLedra: Timeout" : "libLedra: Can't get from server");
    std::size_t held = static_cast<std::size_t>(count());
    using State = HttpResponseHead::State;
    HttpResponseHead head;
    for (;;) {
        // The parser keeps nothing between calls, so it is given all the bytes from the start each
        // time.
        head = parse_http_response_head(std::string_view(buffer_, held));
        if (head.state != State::incomplete) break;
        // With a full buffer no read is made, and timeout() would only tell of an earlier one;
        // hence room guards both.
        const bool room = held < buffer_size;
        if (room && read(buffer_ + held, buffer_size - held)) {
            held += static_cast<std::size_t>(count());
            continue;
        }
        const bool timed_out = room && timeout();
        // No further bytes will come or fit, so the parser must now settle for what is held.
        head = parse_http_response_head(std::string_view(buffer_, held), true);
        if (head.state == State::incomplete)
            return fail(timed_out ? "libLedra: Timeout" : "libLedra: Protocol error (3)");
        break;
    }
    switch (head.state) {
    case State::not_http:
        return fail("libLedra: Protocol error (1)");
    case State::no_status:
        return fail("libLedra: Protocol error (2)");
    case State::not_ok: {
        // The status text is a view into buffer_, so source and target may overlap; memmove allows
        // that.
        const std::size_t length = std::min(head.status_text.size(), buffer_size - 1);
        std::memmove(buffer_, head.status_text.data(), length);
        buffer_[length] = '\0';
        return fail(buffer_);
    }
    default:
        break;
    }
    content_length_header_ = head.content_length;

    // The last read of the head may already have brought part of the body; that part goes out
    // first and may be empty.
    const char* piece = buffer_ + head.body_offset;
    std::size_t piece_length = held - head.body_offset;
    for (;;) {
        if (reading() < 0) return fail("libLedra: Stopped by the user");
        output.write(piece, static_cast<std::streamsize>(piece_length));
        if (!output) return fail("libLedra: Can't put document");
        content_length_ += static_cast<long>(piece_length);
        if (!read(buffer_, buffer_size)) break;
        piece = buffer_;
        piece_length = static_cast<std::size_t>(count());
    }
    if (timeout()) return fail("libLedra: Timeout");
    // A connection that ends, or is reset, once the announced length has arrived has done its
    // work; before that the document is incomplete. Without a length only an orderly end will do.
    const bool announced_length_arrived = head.has_content_length && content_length_ >= content_length_header_;
    // With 100 bytes announced, a reset after 100 is accepted and an orderly end after 60 is an
    // error.
    if (end_of_data() ? head.has_content_length && !announced_length_arrived : !announced_length_arrived)
        return fail("libLedra: Can't get from server");
    if (!close()) return "libLedra: Can't close connection";
    return nullptr;
}

} // namespace ledra
