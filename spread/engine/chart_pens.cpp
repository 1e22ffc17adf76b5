#include "engine/chart_pens.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace corspr {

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
constexpr int Null = 5;

constexpr PenDefault defaults[] = {
    {"CursorPen", 0x601010, Solid, Null, 1},   {"LabelPen", 0x000000, Solid, Solid, 1},
    {"ScalePen", 0x800000, Dotted, Dotted, 1}, {"AxisPen", 0x800000, Solid, Solid, 1},
    {"Series1Pen", 0x000000, Solid, Solid, 2}, {"Series2Pen", 0x000080, Solid, Dotted, 2},
    {"Series3Pen", 0x0000E0, Solid, Solid, 2}, {"Series4Pen", 0x0060FF, Solid, Solid, 2},
    {"Series5Pen", 0x00E0E0, Solid, Solid, 2}, {"Series6Pen", 0x00A000, Solid, Solid, 2},
    {"Series7Pen", 0xFF0000, Solid, Solid, 2}, {"Series8Pen", 0xFF00E0, Solid, Solid, 2},
    {"Series9Pen", 0x808080, Solid, Solid, 2}, {"Series10Pen", 0xC0C0C0, Solid, Solid, 2},
};

const PenDefault* find(int index) {
    if (index < FirstPenIndex || index > LastPenIndex) return nullptr;
    return &defaults[index - FirstPenIndex];
}

// One number at p (after blanks), in the base; false when there is none or it does not fit.
bool read_number(const char*& p, int base, long long low, long long high, long long& out) {
    while (*p == ' ' || *p == '\t')
        ++p;
    const char* start = p;
    if (base == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) start = p + 2;
    if (*start == '\0' || *start == ' ') return false;
    errno = 0;
    char* stop = nullptr;
    const long long value = std::strtoll(start, &stop, base);
    if (stop == start || errno == ERANGE || value < low || value > high) return false;
    if (*stop != '\0' && *stop != ' ' && *stop != '\t') return false;
    out = value;
    p = stop;
    return true;
}

} // namespace

const char* pen_key(int index) {
    const PenDefault* d = find(index);
    return d ? d->key : nullptr;
}

ChartPen default_pen(int index) {
    ChartPen pen;
    const PenDefault* d = find(index);
    if (!d) return pen;
    pen.screen = {d->screen_style, 1, d->colour};
    pen.print = {d->print_style, d->print_width, d->colour};
    return pen;
}

std::string format_pen(const ChartPen& pen) {
    char text[96];
    std::snprintf(text, sizeof text, "%d %d 0x%06x %d %d 0x%06x", pen.screen.style, pen.screen.width,
                  static_cast<unsigned>(pen.screen.colour), pen.print.style, pen.print.width,
                  static_cast<unsigned>(pen.print.colour));
    return text;
}

bool parse_pen(const std::string& text, ChartPen& pen) {
    constexpr long long int_max = std::numeric_limits<int>::max();
    constexpr long long colour_max = 0xFFFFFFFF;
    const char* p = text.c_str();
    long long n[6];
    for (int i = 0; i < 6; ++i) {
        const bool colour = i == 2 || i == 5;
        const bool style = i == 0 || i == 3;
        if (!read_number(p, colour ? 16 : 10, colour || style ? 0 : -int_max, colour ? colour_max : int_max, n[i]))
            return false;
    }
    pen.screen = {static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<std::uint32_t>(n[2])};
    pen.print = {static_cast<int>(n[3]), static_cast<int>(n[4]), static_cast<std::uint32_t>(n[5])};
    return true;
}

ChartPen pen_from_profile(int index, const std::string* value, bool& write_back) {
    ChartPen pen;
    write_back = !value || !parse_pen(*value, pen);
    return write_back ? default_pen(index) : pen;
}

} // namespace corspr
