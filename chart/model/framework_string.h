#pragma once
// Texts as the document framework writes them into an archive (pane names): a length prefix of
// one byte below 255, else 0xFF and a 16-bit length below 0xFFFE, else 0xFF, 0xFFFF and a 32-bit
// length; then the bytes. The framework's wide form (0xFF, 0xFFFE, then a length prefix counting
// UTF-16 units) is read too and converted to code page 932.
#include "model/archive.h"

#include <string>
#include <string_view>

namespace chart {

void WriteFrameworkString(Archive& ar, std::string_view text);
// A length reaching past the end of the document throws ArchiveException endOfFile.
std::string ReadFrameworkString(Archive& ar);

} // namespace chart
