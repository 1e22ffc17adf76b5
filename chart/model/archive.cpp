/*
 * Stores values by appending their bytes to one buffer, lowest byte first, and loads them by
 * moving position_ through it. Wider integers and floating-point values are built from the
 * narrower writes, while reads other than read_line go through take, which checks the bounds.
 */
#include "model/archive.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace chart {

const char* ArchiveException::what() const noexcept {
    switch (cause_) {
    case badIndex:
        return "archive: not a document of this kind";
    case badSchema:
        return "archive: unsupported format version or kind";
    case endOfFile:
        return "archive: unexpected end of file";
    }
    return "archive: error";
}

void Archive::write_uint8(std::uint8_t value) {
    buffer_.push_back(static_cast<char>(value));
}

// Low byte first: 0x1234 is stored as 34 12.
void Archive::write_uint16(std::uint16_t value) {
    write_uint8(static_cast<std::uint8_t>(value));
    write_uint8(static_cast<std::uint8_t>(value >> 8));
}

void Archive::write_uint32(std::uint32_t value) {
    write_uint16(static_cast<std::uint16_t>(value));
    write_uint16(static_cast<std::uint16_t>(value >> 16));
}

void Archive::write_float(float value) {
    write_uint32(std::bit_cast<std::uint32_t>(value));
}

void Archive::write_double(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    write_uint32(static_cast<std::uint32_t>(bits));
    write_uint32(static_cast<std::uint32_t>(bits >> 32));
}

void Archive::write_bytes(const void* data, std::size_t size) {
    if (size) buffer_.append(static_cast<const char*>(data), size);
}

void Archive::write_zeros(std::size_t count) {
    buffer_.append(count, '\0');
}

const char* Archive::take(std::size_t size) {
    // Compares with the bytes left, since position_ + size could wrap for a huge size. With 10
    // bytes and position_ 8, a request for 4 exceeds the 2 left and throws, leaving position_ at
    // 8.
    if (size > buffer_.size() - std::min(position_, buffer_.size()))
        throw ArchiveException(ArchiveException::endOfFile);
    const char* p = buffer_.data() + position_;
    position_ += size;
    return p;
}

std::uint8_t Archive::read_uint8() {
    return static_cast<std::uint8_t>(*take(1));
}

std::uint16_t Archive::read_uint16() {
    const auto* p = reinterpret_cast<const unsigned char*>(take(2));
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Archive::read_uint32() {
    const auto* p = reinterpret_cast<const unsigned char*>(take(4));
    // Widened before shifting: p[3] would otherwise promote to int, and 0x80 or more would reach
    // its sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

float Archive::read_float() {
    return std::bit_cast<float>(read_uint32());
}

double Archive::read_double() {
    // Separate statements fix the order, low half first; operands of one expression could be read
    // in either order.
    const std::uint64_t low = read_uint32();
    const std::uint64_t high = read_uint32();
    return std::bit_cast<double>(low | (high << 32));
}

void Archive::read_bytes(void* data, std::size_t size) {
    const char* p = take(size);
    if (size) std::memcpy(data, p, size);
}

void Archive::skip(std::size_t size) {
    take(size);
}

std::optional<std::string> Archive::read_line(std::size_t max_chars) {
    if (at_end()) return std::nullopt;
    std::string line;
    // A line feed just past the limit stays unread: with max_chars 3, "abc\n" gives "abc", then an
    // empty line.
    while (line.size() < max_chars && !at_end()) {
        const char c = buffer_[position_++];
        if (c == '\n') break;
        line.push_back(c);
    }
    return line;
}

} // namespace chart
