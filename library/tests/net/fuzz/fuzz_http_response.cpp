// The response head parser on any bytes: what it points at lies inside the bytes given.
#include <ledra/http_response.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const bool complete : {false, true}) {
        const ledra::HttpResponseHead head = ledra::parse_http_response_head(bytes, complete);
        if (head.body_offset > size) std::abort();
        if (!head.status_text.empty() && (head.status_text.data() < bytes.data() ||
                                          head.status_text.data() + head.status_text.size() > bytes.data() + size))
            std::abort();
        if (head.content_length < 0) std::abort();
    }
    return 0;
}
