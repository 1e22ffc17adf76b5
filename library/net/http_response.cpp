/*
 * Judges from the bytes received so far whether the head of an HTTP reply is there and what it
 * says. Parsing starts afresh on each call, so a caller can repeat it with more data until the
 * state is decided, and set complete once no more will come. The status text returned is a view
 * into the caller's data and must be used before that data changes.
 */
#include <ledra/http_response.h>

#include <algorithm>
#include <climits>

namespace ledra {
namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is folded, so the prefix must be given in lower case.
bool starts_without_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

// The end of the head: the first CR LF CR LF or LF LF; npos when not held yet.
std::size_t head_end(std::string_view data, std::size_t& body) {
    const std::size_t crlf = data.find("\r\n\r\n");
    const std::size_t lf = data.find("\n\n");
    // npos is the largest value, so the comparison also holds when there is no LF LF.
    if (crlf != std::string_view::npos && crlf < lf) {
        body = crlf + 4;
        return crlf;
    }
    if (lf != std::string_view::npos) {
        body = lf + 2;
        return lf;
    }
    return std::string_view::npos;
}

// Reading stops at the first character that is not a digit; found tells a real 0 from a value
// without digits.
long parse_length(std::string_view text, bool& found) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    long value = 0;
    found = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        found = true;
        const int digit = text[i] - '0';
        // The test comes before the multiplication, so a number too large stays at LONG_MAX and
        // never overflows.
        value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;
    }
    return value;
}

} // namespace

HttpResponseHead parse_http_response_head(std::string_view data, bool complete) {
    HttpResponseHead head;
    using State = HttpResponseHead::State;
    constexpr std::string_view magic = "HTTP";
    // Only the bytes held are compared: "HT" may still become a reply, "HX" is refused at once.
    if (data.substr(0, magic.size()) != magic.substr(0, std::min(data.size(), magic.size()))) {
        head.state = State::not_http;
        return head;
    }
    if (data.size() < magic.size()) {
        head.state = complete ? State::not_http : State::incomplete;
        return head;
    }
    const std::size_t line_end = data.find('\n');
    const std::string_view line = data.substr(0, line_end);
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) {
        head.state = line_end != std::string_view::npos || complete ? State::no_status : State::incomplete;
        return head;
    }
    // The code must be seen whole: "200" could still become "2001".
    std::string_view status = line.substr(blank + 1);
    if (line_end == std::string_view::npos && !complete && status.size() < 4) return head;
    if (!(status.substr(0, 3) == "200" && (status.size() == 3 || status[3] < '0' || status[3] > '9'))) {
        // The status text serves as the error message, so it is awaited up to the end of its line.
        if (line_end == std::string_view::npos && !complete) return head;
        if (!status.empty() && status.back() == '\r') status.remove_suffix(1);
        head.state = State::not_ok;
        head.status_text = status;
        return head;
    }
    std::size_t body = 0;
    const std::size_t end = head_end(data, body);
    if (end == std::string_view::npos) return head;
    // Header names are matched at the start of a line, without regard to case.
    constexpr std::string_view name = "\ncontent-length:";
    // Cut at the end of the head, so that a similar line in the body is not taken for a header.
    const std::string_view headers = data.substr(0, end + 1);
    for (std::size_t at = headers.find('\n'); at != std::string_view::npos; at = headers.find('\n', at + 1)) {
        if (!starts_without_case(headers.substr(at), name)) continue;
        bool found = false;
        const long value = parse_length(headers.substr(at + name.size()), found);
        if (found) {
            // When the header is repeated, the last one with digits counts.
            head.content_length = value;
            head.has_content_length = true;
        }
    }
    head.state = State::ok;
    head.body_offset = body;
    return head;
}

} // namespace ledra
