// The library's entry points.
#include "oskrin/oskrin.h"

#include "moji_decoder.h"
#include "page_data.h"

#include <cstdlib>
#include <cstring>
#include <new>

// A zero length with a non-null pointer takes the page as zero-terminated, so a zero byte inside
// it would end it early. The caller owns the block returned and releases it with OskrinFree.
extern "C" char* MojiToText(const unsigned char* data, int length, int packed) {
    try {
        std::size_t size = 0;
        if (data && length > 0)
            size = static_cast<std::size_t>(length);
        else if (data && length == 0)
            size = std::strlen(reinterpret_cast<const char*>(data));
        // A negative length is refused: the page reads as empty.
        const oskrin::PageData page =
            packed ? oskrin::PageData::from_packets(data, size) : oskrin::PageData::from_blocks(data, size);
        oskrin::MojiDecoder decoder(page);
        decoder.run();
        // calloc leaves two zero bytes after the screen, which the copy does not touch.
        char* text = static_cast<char*>(std::calloc(MojiScreenBytes + 2, 1));
        if (text) std::memcpy(text, decoder.screen().bytes().data(), MojiScreenBytes);
        return text;
    } catch (const std::bad_alloc&) {
        // No C++ exception for lack of memory may cross the C boundary, so it becomes null.
        return nullptr;
    }
}

extern "C" void OskrinFree(char* text) {
    std::free(text);
}
