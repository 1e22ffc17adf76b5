#pragma once
// Texts inside binary documents (ProgIDs, series titles, remarks of search conditions): a 16-bit
// length and the code page 932 bytes without a terminator.
#include "model/archive.h"

#include <string>
#include <string_view>

namespace chart {

// The reader holds at most this many text bytes.
inline constexpr int MaxArchiveStringBytes = 1027;

// Writes the text's length and bytes. A longer text (a series title has no length limit) is cut
// to MaxArchiveStringBytes, never between the two bytes of a character, so every reader opens it.
void WriteArchiveString(Archive& ar, std::string_view text);

// Reads a text written by WriteArchiveString; an embedded NUL ends the text. A stored length
// below 0 or above MaxArchiveStringBytes throws ArchiveException badSchema.
std::string ReadArchiveString(Archive& ar);

} // namespace chart
