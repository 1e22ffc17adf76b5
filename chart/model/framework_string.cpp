#include "model/framework_string.h"

#include <platform/text_encoding.h>

#include <cstdint>

namespace chart {

namespace {

constexpr std::uint16_t WideMark = 0xFFFE;
constexpr std::uint16_t LongMark = 0xFFFF;

std::uint32_t read_length(Archive& ar) {
    const std::uint8_t byte = ar.read_uint8();
    if (byte < 0xFF) return byte;
    const std::uint16_t word = ar.read_uint16();
    if (word < WideMark) return word;
    if (word == LongMark) return ar.read_uint32();
    return WideMark; // the caller tells the wide mark apart
}

// Checked before anything is allocated: a stored length never sizes more than the document has.
void require(const Archive& ar, std::uint64_t bytes) {
    if (bytes > ar.bytes().size() - ar.position()) throw ArchiveException(ArchiveException::endOfFile);
}

} // namespace

void WriteFrameworkString(Archive& ar, std::string_view text) {
    const std::size_t size = text.size();
    if (size < 0xFF) {
        ar.write_uint8(static_cast<std::uint8_t>(size));
    } else if (size < WideMark) {
        ar.write_uint8(0xFF);
        ar.write_uint16(static_cast<std::uint16_t>(size));
    } else {
        ar.write_uint8(0xFF);
        ar.write_uint16(LongMark);
        ar.write_uint32(static_cast<std::uint32_t>(size));
    }
    ar.write_text(text);
}

std::string ReadFrameworkString(Archive& ar) {
    const std::size_t start = ar.position();
    std::uint32_t length = read_length(ar);
    // The wide mark is the 16-bit form's 0xFFFE only; a real 0xFFFE length comes in the long form.
    const bool wide = length == WideMark && ar.position() == start + 3;
    if (wide) {
        length = read_length(ar);
        require(ar, std::uint64_t{length} * 2);
        std::u16string units(length, u'\0');
        for (char16_t& unit : units)
            unit = static_cast<char16_t>(ar.read_uint16());
        return platform::text::utf16_to_cp932(units);
    }
    require(ar, length);
    std::string text(length, '\0');
    ar.read_bytes(text.data(), length);
    return text;
}

} // namespace chart
