#pragma once
// The binary archive of the charting program's documents: little-endian integers, floats and
// raw bytes over an in-memory buffer. A document is read whole into the buffer before it is
// loaded and written whole from it after it is stored, so a failed load never leaves a file
// half read and a failed store never leaves one half written.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace chart {

// Why a document could not be read; the framework's standard message follows from the cause.
class ArchiveException : public std::exception {
public:
    enum Cause { badIndex, badSchema, endOfFile };

    explicit ArchiveException(Cause cause) : cause_(cause) {}
    Cause cause() const { return cause_; }
    const char* what() const noexcept override;

private:
    Cause cause_;
};

class Archive {
public:
    // A storing archive, empty.
    Archive() = default;
    // A loading archive over a document's bytes.
    explicit Archive(std::string bytes) : buffer_(std::move(bytes)), loading_(true) {}

    bool is_loading() const { return loading_; }
    bool is_storing() const { return !loading_; }
    // Storing: what has been written. Loading: the whole document.
    const std::string& bytes() const { return buffer_; }
    // Loading: the offset of the next byte read, and whether none is left.
    std::size_t position() const { return position_; }
    bool at_end() const { return position_ >= buffer_.size(); }

    void write_int8(std::int8_t value) { write_uint8(static_cast<std::uint8_t>(value)); }
    void write_uint8(std::uint8_t value);
    void write_int16(std::int16_t value) { write_uint16(static_cast<std::uint16_t>(value)); }
    void write_uint16(std::uint16_t value);
    void write_int32(std::int32_t value) { write_uint32(static_cast<std::uint32_t>(value)); }
    void write_uint32(std::uint32_t value);
    void write_float(float value);
    void write_double(double value);
    void write_bytes(const void* data, std::size_t size);
    // The text's bytes without a terminator.
    void write_text(std::string_view text) { write_bytes(text.data(), text.size()); }
    // Zero bytes: padding and reserved fields.
    void write_zeros(std::size_t count);

    // Every read throws ArchiveException endOfFile when the document ends before the value.
    std::int8_t read_int8() { return static_cast<std::int8_t>(read_uint8()); }
    std::uint8_t read_uint8();
    std::int16_t read_int16() { return static_cast<std::int16_t>(read_uint16()); }
    std::uint16_t read_uint16();
    std::int32_t read_int32() { return static_cast<std::int32_t>(read_uint32()); }
    std::uint32_t read_uint32();
    float read_float();
    double read_double();
    void read_bytes(void* data, std::size_t size);
    void skip(std::size_t size);
    // One line: bytes up to a line feed (read and dropped) or until max_chars bytes were read.
    // Nothing when the document had ended before the first byte; a line cut by the end of the
    // document is what could be read.
    std::optional<std::string> read_line(std::size_t max_chars = 256);

private:
    const char* take(std::size_t size);

    std::string buffer_;
    std::size_t position_ = 0;
    bool loading_ = false;
};

} // namespace chart
