#pragma once
// Numbers as the writers of condition-language lines and titles write them: a C-locale stream in
// its default format, whatever locale or precision the caller's stream carries.
#include <string>

namespace chart {

// General format, up to six significant digits, no trailing zeros (13, 0.02, -1.79769e+308).
std::string real_text(double value);

// The value truncated toward zero, digits without a point. Done in double precision, so a value
// beyond the int range (a damaged file) is written as its digits rather than converted.
std::string truncated_text(double value);

} // namespace chart
