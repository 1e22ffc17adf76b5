#pragma once
// The chart pens of the profile section "Chart", one value per pen, six numbers separated by
// blanks: screen style, width and colour, print style, width and colour. Styles are the system's
// pen styles (0 solid, 1 dashed, 2 dotted, 5 invisible; -1 automatic), widths pixels, colours "0x"
// and six hexadecimal digits of 0x00BBGGRR. The text is read and written here for the charting,
// position-method and spread programs; the names and defaults below are those of the
// position-method and spread programs (the charting program keeps its own defaults).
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

// The automatic line: the program's default for its pen.
inline constexpr ChartPenLine AutomaticPenLine{-1, 0, 0};

struct ChartPenValue {
    ChartPenLine screen;
    ChartPenLine print;
    bool operator==(const ChartPenValue&) const = default;
};

// The value name of a pen index, or null outside -4 ... 9.
const char* chart_pen_key(int index);
// The default pen of an index in -4 ... 9 (a plain pen outside).
ChartPenValue default_chart_pen(int index);
// "0 1 0x0000e0 0 2 0x0000e0", the colours' hexadecimal digits in upper or lower case; a line
// with a negative style (automatic) as "-1 0 0".
std::string format_chart_pen(const ChartPenValue& pen, bool upper_case_colours);
// The one reader of the text: screen style, width and colour, then print style, width and colour,
// blank-separated; styles and widths decimal, colours hexadecimal with or without "0x". A line is
// taken only when its three numbers were read (a width of 0 or more, a colour of 24 bits);
// otherwise its style becomes -1 (automatic). True when both lines were read; text after the
// sixth number is not looked at.
bool parse_chart_pen(std::string_view text, ChartPenValue& pen);
// A text that gives a whole pen: both lines read, neither automatic. The position-method and
// spread programs take their defaults for anything else.
bool parse_whole_chart_pen(std::string_view text, ChartPenValue& pen);

} // namespace common
