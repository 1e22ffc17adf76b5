#pragma once
// CRC-32 of download blocks, most significant bit first (polynomial 0x04C11DB7, initial value
// 0xFFFFFFFF, no reflection, result complemented).
#include <ledra/bit_stream.h>

#include <cstdint>

namespace ledra {

// The CRC of the rest of the input.
std::uint32_t crc32_bigendian(__BitStream* input);

} // namespace ledra
