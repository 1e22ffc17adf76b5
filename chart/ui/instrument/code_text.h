#pragma once
// The code edits of the instrument dialogs hold at most 7 characters.
#include <string>

namespace chart::instrument {

inline constexpr std::size_t CodeTextLimit = 7;

// The edit's text as the dialogs read it: at most 7 characters.
inline std::string code_text(const std::string& text) {
    return text.substr(0, CodeTextLimit);
}

} // namespace chart::instrument
