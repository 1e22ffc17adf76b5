/*
 * Converts chart pens between their six-number text and values, and supplies the names and
 * defaults by pen index. Reading goes from a pen to its two lines to single numbers, each step
 * consuming the front of the same text view, so a failure in the screen line also ends the reading
 * of the print line. Writing joins two independently formatted lines.
 */
#include "common/chart_pens/chart_pen_values.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace common {

namespace {

// One colour serves both lines. There is no screen width because default_chart_pen sets it to 1.
struct PenDefault {
    const char* key;
    std::uint32_t colour;
    int screen_style;
    int print_style;
    int print_width;
};

constexpr int Solid = 0;
constexpr int Dotted = 2;
constexpr int Invisible = 5;

// From the cursor pen (-4) to the tenth series (9).
constexpr PenDefault defaults[] = {
    {"CursorPen", 0x601010, Solid, Invisible, 1}, {"LabelPen", 0x000000, Solid, Solid, 1},
    {"ScalePen", 0x800000, Dotted, Dotted, 1},    {"AxisPen", 0x800000, Solid, Solid, 1},
    {"Series1Pen", 0x000000, Solid, Solid, 2},    {"Series2Pen", 0x000080, Solid, Dotted, 2},
    {"Series3Pen", 0x0000E0, Solid, Solid, 2},    {"Series4Pen", 0x0060FF, Solid, Solid, 2},
    {"Series5Pen", 0x00E0E0, Solid, Solid, 2},    {"Series6Pen", 0x00A000, Solid, Solid, 2},
    {"Series7Pen", 0xFF0000, Solid, Solid, 2},    {"Series8Pen", 0xFF00E0, Solid, Solid, 2},
    {"Series9Pen", 0x808080, Solid, Solid, 2},    {"Series10Pen", 0xC0C0C0, Solid, Solid, 2},
};

// Shifts the index to a table slot: -4 gives slot 0, 1 gives slot 5 ("Series2Pen"). The order of
// the table is therefore part of its meaning.
const PenDefault* find(int index) {
    if (index < FirstChartPen || index > LastChartPen) return nullptr;
    return &defaults[index - FirstChartPen];
}

// One number after blanks, in the base, ending at a blank or the end; false when there is none
// or it falls outside low..high.
bool read_number(std::string_view& text, int base, long long low, long long high, long long& out) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (base == 16 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t')
        ++end;
    // A bare "0x" ends up here as an empty number, because its prefix has already been skipped.
    if (end == i || end - i > 20) return false;
    // strtoll needs a terminating null, which a string_view does not promise, hence the copy.
    const std::string number(text.substr(i, end - i));
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    char* stop = nullptr;
    const long long value = std::strtoll(number.c_str(), &stop, base);
    if (*stop != '\0' || errno == ERANGE || value < low || value > high) return false;
    out = value;
    text.remove_prefix(end);
    return true;
}

// Style, width and colour; the line is left as it was when one of them cannot be read.
bool read_line(std::string_view& text, ChartPenLine& line) {
    constexpr long long int_min = std::numeric_limits<int>::min(), int_max = std::numeric_limits<int>::max();
    long long style = 0, width = 0, colour = 0;
    // No pen has a negative width; a colour is 24 bits.
    if (!read_number(text, 10, int_min, int_max, style) || !read_number(text, 10, 0, int_max, width) ||
        !read_number(text, 16, 0, 0xFFFFFF, colour))
        return false;
    // Assigned only after all three numbers are read, so no line mixes new and old fields.
    line = {static_cast<int>(style), static_cast<int>(width), static_cast<std::uint32_t>(colour)};
    return true;
}

std::string format_line(const ChartPenLine& line, bool upper_case_colour) {
    if (line.style < 0) return "-1 0 0";
    // The longest result is 33 characters: 10 for the style, 11 for a signed width, 10 for the
    // colour and two blanks.
    char text[48];
    std::snprintf(text, sizeof text, upper_case_colour ? "%d %d 0x%06X" : "%d %d 0x%06x", line.style, line.width,
                  static_cast<unsigned>(line.colour));
    return text;
}

} // namespace

const char* chart_pen_key(int index) {
    const PenDefault* d = find(index);
    return d ? d->key : nullptr;
}

ChartPenValue default_chart_pen(int index) {
    const PenDefault* d = find(index);
    if (!d) return {};
    return {{d->screen_style, 1, d->colour}, {d->print_style, d->print_width, d->colour}};
}

std::string format_chart_pen(const ChartPenValue& pen, bool upper_case_colours) {
    return format_line(pen.screen, upper_case_colours) + " " + format_line(pen.print, upper_case_colours);
}

bool parse_chart_pen(std::string_view text, ChartPenValue& pen) {
    // Only the styles are reset beforehand. A line that fails keeps the width and colour the
    // caller passed in.
    pen.screen.style = -1;
    pen.print.style = -1;
    return read_line(text, pen.screen) && read_line(text, pen.print);
}

bool parse_whole_chart_pen(std::string_view text, ChartPenValue& pen) {
    // Reads into a local pen so that the caller's pen survives a text that fails or is partly
    // automatic.
    ChartPenValue read;
    if (!parse_chart_pen(text, read) || read.screen.style < 0 || read.print.style < 0) return false;
    pen = read;
    return true;
}

} // namespace common
