#pragma once
// Positions in double-byte text (code page 932) and file paths built from such text.
#include <cstddef>
#include <string>
#include <string_view>

namespace morvid {

// 1 when the byte at pos starts a double-byte character: a byte of the lead class ending an
// odd run of lead-class bytes (a trail byte may itself be of the lead class); else 0.
int IsLeadByteAt(std::string_view text, std::size_t pos);

// What the byte at pos is: 2 the valid trail byte of a double-byte character, 3 a byte after a
// lead byte that is no valid trail byte, 1 a lead byte, 0 a single-byte character. The end of
// the text reads as a zero byte; beyond it, 0.
int CharKindAt(std::string_view text, std::size_t pos);

// folder + "/" + name; no "/" is added to an empty folder or one already ending in "/".
std::string AppendPath(std::string_view folder, std::string_view name);

} // namespace morvid
