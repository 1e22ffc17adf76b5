#pragma once
// The chart pens of the profile section "Chart": one value per pen, six numbers: screen style,
// width and colour, print style, width and colour (colours 0x00BBGGRR in hexadecimal).
// Names, defaults and the text are those of common/chart_pens; colours are written in lower case.
#include "common/chart_pens/chart_pen_values.h"

#include <string>

namespace corspr {

using PenStyle = common::ChartPenLine; // style 0 solid, 2 dotted, 5 null
using ChartPen = common::ChartPenValue;

constexpr int FirstPenIndex = common::FirstChartPen; // "CursorPen"
constexpr int LastPenIndex = common::LastChartPen;   // "Series10Pen"

// The profile key of a pen index (-4 ... 9), or null for another index.
const char* pen_key(int index);
// The default pen of an index (-4 ... 9).
ChartPen default_pen(int index);
// "0 1 0x0000e0 0 2 0x0000e0".
std::string format_pen(const ChartPen& pen);
// Six numbers, colours with or without "0x"; false for fewer, a negative style or a number out of
// range. Text after the sixth number is not looked at.
bool parse_pen(const std::string& text, ChartPen& pen);
// The pen of a profile value (null when missing): the default, to be written back, when it cannot
// be read.
ChartPen pen_from_profile(int index, const std::string* value, bool& write_back);

} // namespace corspr
