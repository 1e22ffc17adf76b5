#pragma once
// The framework's own texts that the programs' dialogs show (data exchange and the like), in code
// page 932. Programs add their texts where they need more of the framework's messages.
#include <string>

namespace platform::ui::framework_texts {

// A number edit whose text is not a number.
inline constexpr const char* NotANumber = "数値を入力してください。";
// The status bar's idle text.
inline constexpr const char* Ready = "レディ";
// An integer edit whose text is not an integer.
inline constexpr const char* NotAnInteger = "整数を入力してください。";

// An integer outside [low, high].
std::string integer_out_of_range(long low, long high);
// A number outside [low, high].
std::string number_out_of_range(double low, double high);
// A text longer than `limit` characters.
std::string text_too_long(int limit);

} // namespace platform::ui::framework_texts
