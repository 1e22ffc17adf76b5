/*
 * Writer and reader share one byte limit, so a text cut while writing still passes the length
 * check when read.
 */
#include "model/archive_string.h"

#include <platform/text_encoding.h>

#include <cstdint>

namespace chart {

void WriteArchiveString(Archive& ar, std::string_view text) {
    std::size_t length = 0;
    // Advances by whole characters: at length 1026 a double-byte character would give 1028, above
    // 1027, so the text ends at 1026.
    while (length < text.size()) {
        const bool double_byte =
            platform::text::is_cp932_lead(static_cast<unsigned char>(text[length])) && length + 1 < text.size();
        const std::size_t next = length + (double_byte ? 2 : 1);
        if (next > static_cast<std::size_t>(MaxArchiveStringBytes)) break;
        length = next;
    }
    ar.write_int16(static_cast<std::int16_t>(length));
    ar.write_bytes(text.data(), length);
}

std::string ReadArchiveString(Archive& ar) {
    const int length = ar.read_int16();
    // Checked before the cast below, which would turn a negative length into a huge size.
    if (length < 0 || length > MaxArchiveStringBytes) throw ArchiveException(ArchiveException::badSchema);
    std::string text(static_cast<std::size_t>(length), '\0');
    ar.read_bytes(text.data(), text.size());
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

} // namespace chart
