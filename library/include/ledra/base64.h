#pragma once
// Base64 text of binary request fields: the standard alphabet, most significant bits first,
// no padding and no line breaks. The decoder also takes ',' for '+' and '.' for '/'.
#include <ledra/bit_stream.h>

namespace ledra {

// 0 at the end of the input, -1 when a write fails.
int textize(__BitStream* output, __BitStream* input);
// 0 at the end of the input; -1 when a write fails or at a character outside the alphabet.
// A lone final character gives no byte.
int untextize(__BitStream* output, __BitStream* input);

} // namespace ledra
