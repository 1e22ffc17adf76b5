#pragma once
// The code edits of the instrument dialogs: at most 7 characters, a market letter after a dot.
#include <ledra/stock_code.h>

#include <cstring>
#include <string>

namespace common::instrument {

inline constexpr std::size_t CodeTextLimit = 7;

// The edit's text as the dialogs read it: at most 7 characters.
inline std::string code_text(const std::string& text) {
    return text.substr(0, CodeTextLimit);
}

// The code as an edit shows it: "7203", or "7203.t" with a market letter.
inline std::string code_text(const ledra::StockCode& code, unsigned char market) {
    std::string text(code.c_str(), strnlen(code.c_str(), 8));
    if (market) text += '.' + std::string(1, static_cast<char>(market));
    return text;
}

// The code as the lists write it into an edit: Latin letters upper-cased.
inline std::string upper_code_text(const ledra::StockCode& code) {
    std::string text = code_text(code, 0);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace common::instrument
