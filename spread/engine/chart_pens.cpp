/*
 * Forwards pen names, defaults and text conversion to the common chart pen functions, adding only
 * the fallback for profile values.
 */
#include "engine/chart_pens.h"

namespace corspr {

const char* pen_key(int index) {
    return common::chart_pen_key(index);
}

ChartPen default_pen(int index) {
    return common::default_chart_pen(index);
}

std::string format_pen(const ChartPen& pen) {
    return common::format_chart_pen(pen, false);
}

bool parse_pen(const std::string& text, ChartPen& pen) {
    return common::parse_whole_chart_pen(text, pen);
}

ChartPen pen_from_profile(int index, const std::string* value, bool& write_back) {
    ChartPen pen;
    // A null value short-circuits before the dereference, and pen is returned only after a
    // successful parse.
    write_back = !value || !parse_pen(*value, pen);
    return write_back ? default_pen(index) : pen;
}

} // namespace corspr
