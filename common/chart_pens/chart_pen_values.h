#pragma once
// The chart pens of the position-method programs and the spread program: one value per pen in the
// profile section "Chart", six numbers separated by blanks: screen style, width and colour, print
// style, width and colour. Styles are the system's pen styles (0 solid, 1 dashed, 2 dotted,
// 5 invisible), widths pixels, colours "0x" and six hexadecimal digits of 0x00BBGGRR.
// The pens run from index -4 ("CursorPen") to 9 ("Series10Pen").
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

inline constexpr int FirstChartPen = -4; // "CursorPen"
inline constexpr int LastChartPen = 9;   // "Series10Pen"

struct ChartPenLine {
    int style = 0;
    int width = 1;
    std::uint32_t colour = 0;
    bool operator==(const ChartPenLine&) const = default;
};

struct ChartPenValue {
    ChartPenLine screen;
    ChartPenLine print;
    bool operator==(const ChartPenValue&) const = default;
};

// The value name of a pen index, or null outside -4 ... 9.
const char* chart_pen_key(int index);
// The default pen of an index in -4 ... 9 (a plain pen outside).
ChartPenValue default_chart_pen(int index);
// "0 1 0x0000e0 0 2 0x0000e0", the colours' hexadecimal digits in upper or lower case.
std::string format_chart_pen(const ChartPenValue& pen, bool upper_case_colours);
// Six numbers, colours with or without "0x"; false for fewer, for one that does not fit or for a
// negative style or colour. Text after the sixth number is not looked at.
bool parse_chart_pen(std::string_view text, ChartPenValue& pen);

} // namespace common
