#include "page_data.h"

#include <algorithm>

namespace oskrin {

PageData PageData::from_blocks(const std::uint8_t* data, std::size_t length) {
    PageData page;
    page.bytes_.assign(data, data + length);
    page.size_ = length;
    return page;
}

PageData PageData::from_packets(const std::uint8_t* data, std::size_t length) {
    PageData page;
    const std::size_t packets = (length + PacketSize - 1) / PacketSize;
    page.size_ = packets * BlockSize;
    page.bytes_.assign(page.size_, 0);
    for (std::size_t i = 0; i < packets; ++i) {
        const std::size_t start = i * PacketSize;
        // A packet flagged in its first byte carries no page bytes: it reads as zeros.
        if ((data[start] & 0x70) == 0x70) continue;
        // The last packet may be cut short: only the bytes present are taken.
        const std::size_t end = std::min(start + PacketSize, length);
        if (start + 2 < end) std::copy(data + start + 2, data + end, page.bytes_.begin() + i * BlockSize);
    }
    return page;
}

} // namespace oskrin
