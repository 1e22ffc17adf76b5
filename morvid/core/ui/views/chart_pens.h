#pragma once
// The pens of the chart windows: one value per pen in the profile section "Chart", six numbers
// separated by blanks: screen style, width and colour, print style, width and colour. Styles are
// the system's pen styles (0 solid, 1 dashed, 2 dotted, 5 invisible), widths pixels, colours
// "0x" and six hexadecimal digits of a COLORREF (written in upper case, read in either case).
// Names, defaults and the text are those of common/chart_pens.
#include "common/chart_pens/chart_pen_values.h"

#include <platform/settings_store.h>

#include <string>
#include <string_view>

namespace morvid {

// Pen indexes below 0; series use their number.
inline constexpr int CURSOR_PEN = -4;
inline constexpr int LABEL_PEN = -3;
inline constexpr int SCALE_PEN = -2;
inline constexpr int AXIS_PEN = -1;
inline constexpr int FIRST_CHART_PEN = common::FirstChartPen;
inline constexpr int LAST_CHART_PEN = common::LastChartPen; // "Series10Pen"

using ChartPen = common::ChartPenLine;
using ChartPenPair = common::ChartPenValue;

// The value name of a pen index; series beyond the tenth take the pens of index modulo 10.
const char* ChartPenName(int index);
ChartPenPair DefaultChartPen(int index);
// "0 1 0x0000E0 0 2 0x0000E0".
std::string FormatChartPen(const ChartPenPair& pen);
// Six numbers; false for fewer, for one that does not fit, or for a negative style.
bool ParseChartPen(std::string_view text, ChartPenPair& pen);
// The pen of the profile: when the value is missing or unreadable the defaults, written back.
ChartPenPair ReadChartPen(const platform::Profile& profile, int index);

} // namespace morvid
