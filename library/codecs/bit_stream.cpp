#include <ledra/bit_stream.h>

#include <algorithm>
#include <cstring>

namespace ledra {

void bstream_init_by_file(__BitStream* stream, std::FILE* file) {
    *stream = __BitStream{};
    stream->file = file;
}

void bstream_init_by_mem(__BitStream* stream, void* block, std::size_t length) {
    *stream = __BitStream{};
    stream->start = static_cast<unsigned char*>(block);
    stream->current = stream->start;
    stream->end = stream->start + (stream->start ? length : 0);
}

int bstream_rewind(__BitStream* stream) {
    stream->bits = 0;
    stream->bit_count = 0;
    if (stream->file) {
        std::rewind(stream->file);
        return 0;
    }
    stream->current = stream->start;
    return 0;
}

int bstream_seek(__BitStream* stream, long offset, int origin) {
    if (stream->file) return std::fseek(stream->file, offset, origin);
    // Positions are worked out as offsets so that the pointer never leaves the block.
    const long size = static_cast<long>(stream->end - stream->start);
    long base = 0;
    if (origin == SEEK_CUR)
        base = static_cast<long>(stream->current - stream->start);
    else if (origin == SEEK_END)
        base = size;
    long position;
    if (__builtin_add_overflow(base, offset, &position)) position = offset < 0 ? 0 : size;
    if (position < 0) position = 0;
    if (position > size) position = size;
    stream->current = stream->start + position;
    return 0;
}

long bstream_tell(__BitStream* stream) {
    if (stream->file) return std::ftell(stream->file);
    return static_cast<long>(stream->current - stream->start);
}

int bstream_getc(__BitStream* stream) {
    if (stream->file) return std::fgetc(stream->file);
    if (stream->current >= stream->end) return -1;
    return *stream->current++;
}

int bstream_putc(int byte, __BitStream* stream) {
    if (stream->file) return std::fputc(byte, stream->file);
    if (stream->current >= stream->end) return -1;
    *stream->current++ = static_cast<unsigned char>(byte);
    return static_cast<unsigned char>(byte);
}

long bstream_get_long(__BitStream* stream) {
    unsigned long value = 0;
    for (int i = 0; i < 4; ++i) {
        const int c = bstream_getc(stream);
        if (c < 0) return -1;
        value |= static_cast<unsigned long>(c) << (8 * i);
    }
    return static_cast<long>(value);
}

long bstream_put_long(long value, __BitStream* stream) {
    const unsigned long bits = static_cast<unsigned long>(value);
    int result = 0;
    for (int i = 0; i < 4; ++i)
        result = bstream_putc(static_cast<int>((bits >> (8 * i)) & 0xFF), stream);
    return result < 0 ? -1 : value;
}

std::size_t bstream_read(void* buffer, std::size_t size, std::size_t count, __BitStream* stream) {
    if (stream->file) return std::fread(buffer, size, count, stream->file);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, static_cast<std::size_t>(stream->end - stream->current) / size);
    if (items > 0) {
        std::memcpy(buffer, stream->current, items * size);
        stream->current += items * size;
    }
    return items;
}

std::size_t bstream_write(const void* buffer, std::size_t size, std::size_t count, __BitStream* stream) {
    if (stream->file) return std::fwrite(buffer, size, count, stream->file);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, static_cast<std::size_t>(stream->end - stream->current) / size);
    if (items > 0) {
        std::memcpy(stream->current, buffer, items * size);
        stream->current += items * size;
    }
    return items;
}

int bstream_getbit(__BitStream* stream) {
    if (stream->bit_count == 0) {
        const int c = bstream_getc(stream);
        if (c < 0) return c;
        stream->bits = static_cast<unsigned int>(c);
        stream->bit_count = 8;
    }
    const int bit = static_cast<int>(stream->bits & 1U);
    stream->bits >>= 1;
    --stream->bit_count;
    return bit;
}

int bstream_getbits(int n, __BitStream* stream) {
    if (n < 0 || n > 8) return -1;
    if (stream->bit_count < n) {
        const int c = bstream_getc(stream);
        if (c < 0) return c;
        stream->bits |= static_cast<unsigned int>(c) << stream->bit_count;
        stream->bit_count += 8;
    }
    const unsigned int mask = (1U << n) - 1U;
    const int value = static_cast<int>(stream->bits & mask);
    stream->bits >>= n;
    stream->bit_count -= n;
    return value;
}

int bstream_putbit(int bit, __BitStream* stream) {
    if (bit) stream->bits |= 1U << stream->bit_count;
    if (++stream->bit_count < 8) return 0;
    const int result = bstream_putc(static_cast<int>(stream->bits & 0xFF), stream);
    stream->bits = 0;
    stream->bit_count = 0;
    return result;
}

int bstream_putbits(unsigned int value, int n, __BitStream* stream) {
    if (n < 0 || n > 8) return -1;
    stream->bits |= (value & ((1U << n) - 1U)) << stream->bit_count;
    stream->bit_count += n;
    if (stream->bit_count < 8) return 0;
    const int result = bstream_putc(static_cast<int>(stream->bits & 0xFF), stream);
    stream->bits >>= 8;
    stream->bit_count -= 8;
    return result;
}

int bstream_flushbits(__BitStream* stream) {
    const int result = bstream_putc(static_cast<int>(stream->bits & 0xFF), stream);
    stream->bits = 0;
    stream->bit_count = 0;
    return result;
}

} // namespace ledra
