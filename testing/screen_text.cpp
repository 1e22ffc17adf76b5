/*
 * Turns UTF-8 text, one line for each screen row, into CP932 screens with rows of fixed length,
 * leaving out lines that start with '#'.
 */
#include "testing/screen_text.h"

#include "testing/screen_builder.h"

#include <platform/text_encoding.h>

namespace testing_support {

std::optional<std::string> screens_from_text(std::string_view text) {
    constexpr std::size_t RowText = ScreenBuilder::RowBytes - 2;
    std::string screens;
    int rows = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '#') continue;
        std::string row = platform::text::utf8_to_cp932(line);
        // The limit counts CP932 bytes, and one line over it rejects the whole text.
        if (row.size() > RowText) return std::nullopt;
        row.resize(RowText, ' ');
        screens += row + "\r\n";
        ++rows;
    }
    // Blank rows complete the last screen; without any rows the result stays empty.
    for (; rows % ScreenBuilder::Rows != 0; ++rows)
        screens += std::string(RowText, ' ') + "\r\n";
    return screens;
}

} // namespace testing_support
