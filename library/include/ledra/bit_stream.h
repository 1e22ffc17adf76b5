#pragma once
// A byte and bit stream over a standard file stream or over a block of memory; the download
// codecs read and write through it. Bits go into and come out of a byte least significant
// bit first. Every operation returns a negative value on failure or at the end of the input.
#include <cstddef>
#include <cstdio>

namespace ledra {

struct __BitStream {
    std::FILE* file;        // the file stream, or null for a memory stream
    unsigned char* current; // memory stream: the next byte
    unsigned char* end;     // memory stream: one past the last byte
    unsigned char* start;   // memory stream: the first byte
    unsigned int bits;      // bit buffer, the oldest bit lowest
    int bit_count;          // number of valid bits in the buffer
};

void bstream_init_by_file(__BitStream* stream, std::FILE* file);
void bstream_init_by_mem(__BitStream* stream, void* block, std::size_t length);
int bstream_rewind(__BitStream* stream);
// Memory streams keep their position inside the block: a position before its start or
// beyond its end is held at that edge, where reads and writes fail as at the end.
int bstream_seek(__BitStream* stream, long offset, int origin);
long bstream_tell(__BitStream* stream);
int bstream_getc(__BitStream* stream);
int bstream_putc(int byte, __BitStream* stream);
// The value 0 to 0xFFFFFFFF, or -1 when the input ends before its fourth byte.
long bstream_get_long(__BitStream* stream);
long bstream_put_long(long value, __BitStream* stream);
std::size_t bstream_read(void* buffer, std::size_t size, std::size_t count, __BitStream* stream);
std::size_t bstream_write(const void* buffer, std::size_t size, std::size_t count, __BitStream* stream);
int bstream_getbit(__BitStream* stream);
// n is 0 to 8.
int bstream_getbits(int n, __BitStream* stream);
int bstream_putbit(int bit, __BitStream* stream);
// n is 0 to 8.
int bstream_putbits(unsigned int value, int n, __BitStream* stream);
int bstream_flushbits(__BitStream* stream);

} // namespace ledra
