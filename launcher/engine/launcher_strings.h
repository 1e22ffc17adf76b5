#pragma once
// The launcher's string table (CP932), looked up by the numbers its commands and controls use.
#include <string>

namespace launcher {

// The text of string `id`; empty when there is none.
std::string launcher_string(int id);

// Texts used by name.
inline constexpr const char* kAppTitle = "CorMenu";
inline constexpr const char* kChannelName = "Corvane-CorMenu_";
inline constexpr const char* kDialogCaption = "CorMenu - Corvane  相場アプリケーション";
inline constexpr const char* kLaunchFailed = "実行できませんでした。再インストールをお勧めします。";

} // namespace launcher
