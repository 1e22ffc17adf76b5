/*
 * Tells lead and trail bytes apart in code page 932 text by looking back from a position, and
 * joins folder and file names. CharKindAt asks IsLeadByteAt about the preceding byte first,
 * because a trail byte can look like a lead.
 */
#include "core/engine/double_byte_text.h"

#include <platform/text_encoding.h>

namespace morvid {

namespace {

bool IsTrailByte(unsigned char c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

} // namespace

int IsLeadByteAt(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || !platform::text::is_cp932_lead(static_cast<unsigned char>(text[pos]))) return 0;
    std::size_t run = 1;
    // In 0x83 0x83 0x41, position 0 ends a run of 1 and leads; position 1 ends a run of 2 and
    // trails.
    while (run <= pos && platform::text::is_cp932_lead(static_cast<unsigned char>(text[pos - run])))
        ++run;
    return run % 2 == 1 ? 1 : 0;
}

int CharKindAt(std::string_view text, std::size_t pos) {
    if (pos > text.size()) return 0;
    const unsigned char c = pos < text.size() ? static_cast<unsigned char>(text[pos]) : 0;
    if (pos > 0 && IsLeadByteAt(text, pos - 1)) return IsTrailByte(c) ? 2 : 3;
    return IsLeadByteAt(text, pos) ? 1 : 0;
}

std::string AppendPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    // "/" is never the second byte of a code page 932 character, so the last byte decides.
    if (!folder.empty() && folder.back() != '/') path += '/';
    path.append(name);
    return path;
}

} // namespace morvid
