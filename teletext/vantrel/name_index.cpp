/*
 * Splits the caller's name table into hash buckets once, in the constructor, and answers lookups
 * from them. Storing and finding both go through bucket_of, so a change to the hash applies to
 * both sides. Names are copied, so the table need not outlive the index.
 */
#include "name_index.h"

namespace vantrel {
namespace {

// The code before "=": leading digits as a decimal number, capped so that a long run of
// digits cannot overflow; anything not a number gives 0, which is refused.
std::int64_t code_of(std::string_view text) {
    std::int64_t code = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        code = code * 10 + (c - '0');
        // Stopping at six digits is enough, as the constructor refuses codes above 9999.
        if (code > 99999) return code;
    }
    return code;
}

} // namespace

NameIndex::NameIndex(std::string_view table) : buckets_(Buckets) {
    while (!table.empty()) {
        const std::size_t comma = table.find(',');
        std::string_view entry = table.substr(0, comma);
        // Without the npos case, npos + 1 would wrap to 0 and the loop would never end.
        table = comma == std::string_view::npos ? std::string_view() : table.substr(comma + 1);
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) continue;
        const std::int64_t code = code_of(entry.substr(0, equals));
        if (code < 1 || code > 9999) continue;
        std::string_view names = entry.substr(equals + 1);
        while (true) {
            const std::size_t colon = names.find(':');
            const std::string_view name = names.substr(0, colon);
            if (!name.empty())
                buckets_[bucket_of(name)].push_back(Entry{std::string(name), static_cast<std::int32_t>(code)});
            if (colon == std::string_view::npos) break;
            names = names.substr(colon + 1);
        }
    }
}

std::int32_t NameIndex::find(std::string_view name) const {
    for (const Entry& entry : buckets_[bucket_of(name)])
        if (entry.name == name) return entry.code;
    return 0;
}

std::size_t NameIndex::bucket_of(std::string_view name) {
    std::uint32_t h = 0;
    // Bytes are taken last to first, unsigned, in wrapping 32-bit arithmetic. "AB" gives 0x42 << 2
    // | 0x41 = 329; 329 * 329 >> 1 is 54120, so bucket 120.
    for (auto it = name.rbegin(); it != name.rend(); ++it)
        h = (h << 2) | static_cast<unsigned char>(*it);
    return ((h * h) >> 1) % Buckets;
}

} // namespace vantrel
