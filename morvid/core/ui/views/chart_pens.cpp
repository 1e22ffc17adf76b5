#include "chart_pens.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace morvid {

namespace {

constexpr char SECTION_CHART[] = "Chart";

constexpr int SOLID = 0;
constexpr int DOTTED = 2;
constexpr int INVISIBLE = 5;

struct PenDefault {
    const char* name;
    platform::ui::Colorref colour;
    int screen_style;
    int print_style;
    int print_width;
};

// From the cursor pen (-4) to the tenth series (9).
constexpr PenDefault PenDefaults[] = {
    {"CursorPen", 0x601010, SOLID, INVISIBLE, 1}, {"LabelPen", 0x000000, SOLID, SOLID, 1},
    {"ScalePen", 0x800000, DOTTED, DOTTED, 1},    {"AxisPen", 0x800000, SOLID, SOLID, 1},
    {"Series1Pen", 0x000000, SOLID, SOLID, 2},    {"Series2Pen", 0x000080, SOLID, DOTTED, 2},
    {"Series3Pen", 0x0000E0, SOLID, SOLID, 2},    {"Series4Pen", 0x0060FF, SOLID, SOLID, 2},
    {"Series5Pen", 0x00E0E0, SOLID, SOLID, 2},    {"Series6Pen", 0x00A000, SOLID, SOLID, 2},
    {"Series7Pen", 0xFF0000, SOLID, SOLID, 2},    {"Series8Pen", 0xFF00E0, SOLID, SOLID, 2},
    {"Series9Pen", 0x808080, SOLID, SOLID, 2},    {"Series10Pen", 0xC0C0C0, SOLID, SOLID, 2},
};

const PenDefault& DefaultOf(int index) {
    if (index > LAST_CHART_PEN) index %= 10;
    if (index < FIRST_CHART_PEN) index = AXIS_PEN;
    return PenDefaults[index - FIRST_CHART_PEN];
}

// One number after blanks, in the base, ending at a blank or the end; false when there is none
// or it falls outside low..high.
bool ReadNumber(std::string_view& text, int base, long long low, long long high, long long& out) {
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

const char* ChartPenName(int index) {
    return DefaultOf(index).name;
}

ChartPenPair DefaultChartPen(int index) {
    const PenDefault& d = DefaultOf(index);
    return {{d.screen_style, 1, d.colour}, {d.print_style, d.print_width, d.colour}};
}

std::string FormatChartPen(const ChartPenPair& pen) {
    char text[96];
    std::snprintf(text, sizeof text, "%d %d 0x%06X %d %d 0x%06X", pen.screen.style, pen.screen.width,
                  static_cast<unsigned>(pen.screen.colour), pen.print.style, pen.print.width,
                  static_cast<unsigned>(pen.print.colour));
    return text;
}

bool ParseChartPen(std::string_view text, ChartPenPair& pen) {
    constexpr long long int_max = std::numeric_limits<int>::max();
    long long n[6];
    for (int i = 0; i < 6; ++i) {
        const bool colour = i == 2 || i == 5;
        const bool style = i == 0 || i == 3;
        const long long low = style || colour ? 0 : -int_max;
        if (!ReadNumber(text, colour ? 16 : 10, low, colour ? 0xFFFFFFFFLL : int_max, n[i])) return false;
    }
    pen.screen = {static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<platform::ui::Colorref>(n[2])};
    pen.print = {static_cast<int>(n[3]), static_cast<int>(n[4]), static_cast<platform::ui::Colorref>(n[5])};
    return true;
}

ChartPenPair ReadChartPen(const platform::Profile& profile, int index) {
    ChartPenPair pen;
    if (ParseChartPen(profile.get_string(SECTION_CHART, ChartPenName(index)), pen)) return pen;
    pen = DefaultChartPen(index);
    profile.write_string(SECTION_CHART, ChartPenName(index), FormatChartPen(pen));
    return pen;
}

} // namespace morvid
