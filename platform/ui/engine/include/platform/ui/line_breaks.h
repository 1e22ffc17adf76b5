#pragma once
// Text (CP932) broken into lines no wider than a width, where Japanese text may break: between
// phrases (after blank space, after closing punctuation, where a run of kana ends and a word in
// kanji, katakana or Latin letters begins), never inside a word such as "ください" or "入力",
// never before closing punctuation ("、", "。", "」") nor after opening punctuation. A phrase wider
// than the width by itself is broken between its characters (double-byte characters stay whole).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// The width of a text, in the caller's unit.
using MeasureText = std::function<int(std::string_view)>;

// The lines, without the blank space at their breaks; one empty line for an empty text. A line
// feed in the text always ends a line.
std::vector<std::string> break_lines(std::string_view text, int width, const MeasureText& measure);

} // namespace platform::ui
