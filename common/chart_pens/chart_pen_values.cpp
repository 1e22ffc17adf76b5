#include "common/chart_pens/chart_pen_values.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace common {

namespace {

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
    if (end == i || end - i > 20) return false;
    const std::string number(text.substr(i, end - i));
    errno = 0;
    char* stop = nullptr;
    const long long value = std::strtoll(number.c_str(), &stop, base);
    if (*stop != '\0' || errno == ERANGE || value < low || value > high) return false;
    out = value;
    text.remove_prefix(end);
    return true;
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
    char text[96];
    std::snprintf(text, sizeof text, upper_case_colours ? "%d %d 0x%06X %d %d 0x%06X" : "%d %d 0x%06x %d %d 0x%06x",
                  pen.screen.style, pen.screen.width, static_cast<unsigned>(pen.screen.colour), pen.print.style,
                  pen.print.width, static_cast<unsigned>(pen.print.colour));
    return text;
}

bool parse_chart_pen(std::string_view text, ChartPenValue& pen) {
    constexpr long long int_max = std::numeric_limits<int>::max();
    long long n[6];
    for (int i = 0; i < 6; ++i) {
        const bool colour = i == 2 || i == 5;
        const bool style = i == 0 || i == 3;
        const long long low = style || colour ? 0 : -int_max;
        if (!read_number(text, colour ? 16 : 10, low, colour ? 0xFFFFFFFFLL : int_max, n[i])) return false;
    }
    pen.screen = {static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<std::uint32_t>(n[2])};
    pen.print = {static_cast<int>(n[3]), static_cast<int>(n[4]), static_cast<std::uint32_t>(n[5])};
    return true;
}

} // namespace common
