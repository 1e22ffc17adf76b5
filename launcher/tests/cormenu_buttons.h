#pragma once
// What the launcher's buttons read, for tests that press them as a user does.

namespace cormenu_test {

// The program buttons show their mnemonic letter beside their icon, by program table entry.
inline constexpr const char* kProgramButtons[] = {"M", "S", "F", "W", "G", "D"};
inline constexpr const char* kDataManagerButton = kProgramButtons[0];
inline constexpr const char* kSpreadButton = kProgramButtons[5];

inline constexpr const char* kPropertiesButton = "CorMenuのプロパティ";
inline constexpr const char* kVersionButton = "バージョン情報";
inline constexpr const char* kHelpButton = "ヘルプ";
inline constexpr const char* kExitButton = "CorMenuを終了する";

} // namespace cormenu_test
