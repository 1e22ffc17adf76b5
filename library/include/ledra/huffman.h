#pragma once
// Huffman stage of the download format: a 32-bit little-endian count of bytes, the code tree
// in pre-order (1 + an 8-bit byte for a leaf, 0 + left and right subtrees for an inner node),
// then the code of each byte from the root, bits least significant first within a byte.
#include <ledra/bit_stream.h>

namespace ledra {

// Reads the input twice (it is rewound after counting). The result of the final flush of the
// bit buffer (which always writes one more byte), or -1 on failure.
int huffman_encode(__BitStream* output, __BitStream* input);
// 0, or -1 on a short input, a tree of more than 255 inner nodes or a failing write.
int huffman_decode(__BitStream* output, __BitStream* input);

} // namespace ledra
