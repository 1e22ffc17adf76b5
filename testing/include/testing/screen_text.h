#pragma once
// Teletext screens written as text (UTF-8), as the shipped capture testing/teletext/*.txt holds
// them: 17 lines per screen, each a row of at most 31 cells (a full-width character is one cell,
// two blanks an empty one); lines starting with '#' are comments; a last screen with fewer
// lines is completed with empty rows.
#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// The screens as a decoded capture ("moji.txt") holds them: code page 932, 64 bytes a row with
// CR LF in its last cell. Nothing when a row is wider than its 62 bytes.
std::optional<std::string> screens_from_text(std::string_view text);

} // namespace testing_support
