#pragma once
// Sliding-dictionary (LZSS) stage of the download format: a window of 4096 bytes, initially 0,
// written from position 4078; matches of 3 to 18 bytes. A flag byte precedes each group of up
// to 8 items (bit set: a literal byte; clear: a match b1, b2 at window position
// b1 | (b2 & 0xF0) << 4 of length (b2 & 0x0F) + 3).
#include <ledra/bit_stream.h>

namespace ledra {

// 0, or -1 when a write fails.
int slidedic_encode(__BitStream* output, __BitStream* input);
// 0 at the end of the input, wherever it ends (a match missing its second byte is dropped);
// -1 when a write fails.
int slidedic_decode(__BitStream* output, __BitStream* input);

} // namespace ledra
