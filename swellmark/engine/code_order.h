#pragma once
// Codes compared as texts, byte by byte ("200" is above "1300", "1301" above "130"), and the rule
// the scans pick their stocks by. The name list itself comes in the server's code order.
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

// The one code each market-wide scan passes over besides the low ones: the wave scan's and the
// over-reaction scan's and list's.
inline constexpr std::string_view WaveScanPassesOver = "1306";
inline constexpr std::string_view OverReactionScansPassOver = "1319";

// Whether a scan loads a stock: its code lies above "1300" as a text (the codes up to it, shorter
// ones that sort before it included, are not stocks the scans look at) and is not the one code
// the scan passes over.
inline bool scan_takes_code(std::string_view code, std::string_view passed_over) {
    return code_above(code, "1300") && code != passed_over;
}

} // namespace swellmark
