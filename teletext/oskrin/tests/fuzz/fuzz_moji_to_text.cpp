// Page data comes from the tuner: any bytes, as blocks or as packets, must decode to a whole
// screen without reading outside the input.
#include "oskrin/oskrin.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 16) return 0;
    // An exact-size copy, so that a read past the end is caught.
    std::vector<unsigned char> page(data, data + size);
    for (int packed = 0; packed < 2; ++packed) {
        char* text = MojiToText(page.data(), static_cast<int>(page.size()), packed);
        if (!text) std::abort();
        for (int row = 0; row < MojiScreenRows; ++row)
            if (std::memcmp(text + row * MojiScreenRowBytes + 62, "\r\n", 2) != 0) std::abort();
        if (text[MojiScreenBytes] != 0 || text[MojiScreenBytes + 1] != 0) std::abort();
        OskrinFree(text);
    }
    return 0;
}
