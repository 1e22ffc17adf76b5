#pragma once
// The numbers the selection dialogs keep in "LastSelection": general notation with at most 8
// significant digits and a point always written ("25.", "0.5", "1e+20"). Readers take both forms.
#include <optional>
#include <string>

namespace common::selection {

std::string stored_number_text(double value);
// The same without the point an integral value ends in: the form shown in an edit ("25", "0.02").
std::string edit_number_text(double value);
// A whole text that is a number (blanks around allowed); nothing otherwise.
std::optional<double> parse_number(const std::string& text);
// Whether a value survives the single precision in which parameters and strikes are held.
bool fits_single(double value);
// The text as a number held with single precision; 0 when it is none or does not fit.
double single_precision(const std::string& text);
// A whole text that is a decimal integer in the int range; nothing otherwise.
std::optional<int> parse_integer(const std::string& text);

} // namespace common::selection
