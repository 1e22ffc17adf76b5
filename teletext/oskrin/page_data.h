#pragma once
// The bytes of one page as the decoder reads them: a zero-padded copy of the 22-byte blocks,
// taken from the packets first when the tuner delivered 24-byte packets.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace oskrin {

class PageData {
public:
    static constexpr std::size_t BlockSize = 22;
    static constexpr std::size_t PacketSize = 24;

    static PageData from_blocks(const std::uint8_t* data, std::size_t length);
    static PageData from_packets(const std::uint8_t* data, std::size_t length);

    // Length of the page data; an element cut by the end reads zeros past it.
    std::size_t size() const { return size_; }
    // Byte at a position; zero at and past the end.
    std::uint8_t at(std::size_t position) const { return position < size_ ? bytes_[position] : 0; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
};

} // namespace oskrin
