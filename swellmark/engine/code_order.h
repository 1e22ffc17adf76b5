#pragma once
// Codes compared as texts, byte by byte ("200" is above "1300", "1301" above "130"): the rule the
// scans pick their stocks by. The name list itself comes in the server's code order.
#include <algorithm>
#include <string_view>

namespace swellmark {

// Negative, 0 or positive as a lies before, on or after b; a prefix lies before the longer text.
inline int compare_code_bytes(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool code_above(std::string_view a, std::string_view b) {
    return compare_code_bytes(a, b) > 0;
}

} // namespace swellmark
