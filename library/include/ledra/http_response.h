#pragma once
// The head of an HTTP response (status line and headers), examined apart from the socket: the
// client calls it on the bytes received so far, and again when more have arrived.
#include <cstddef>
#include <string_view>

namespace ledra {

struct HttpResponseHead {
    enum class State {
        incomplete, // more bytes are needed to decide
        ok,         // status 200 and the whole head is held
        not_ok,     // another status; status_text holds it
        not_http,   // the response does not begin with "HTTP"
        no_status,  // the status line has no blank before the code
    };
    State state = State::incomplete;
    // not_ok: the status line from the code to the end of the line (or of the bytes held).
    std::string_view status_text;
    // ok: where the body begins.
    std::size_t body_offset = 0;
    // The last Content-Length header's value, 0 when there is none.
    long content_length = 0;
    bool has_content_length = false;
};

// Examines the bytes held. With complete set no more bytes will come: a status line that is
// still unfinished is then judged on what is there, and only a head without its end stays
// incomplete.
HttpResponseHead parse_http_response_head(std::string_view data, bool complete = false);

} // namespace ledra
