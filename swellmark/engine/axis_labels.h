#pragma once
// Label texts of the deviation and change-rate axes.
#include <string>

namespace swellmark {

// The value with `decimals` decimals, a zero before the point below 1 and a minus sign for a
// negative value: (0.5, 1) "0.5", (−2.5, 1) "-2.5", (10, 0) "10", (−0.3, 0) "0", (3, 2) "3.00".
// The zero and the sign follow the rounded value, so a label a float sum leaves a hair beside 0
// or 1 reads "0.00" or "1.00".
std::string FormatDevLabel(float value, int decimals);

} // namespace swellmark
