#pragma once
// The uninstaller's texts (CP932), looked up by their string numbers.
#include <string>

namespace coruinst {

// The application's title: the caption of its message boxes.
inline constexpr const char* kAppTitle = "CORUINST";
// The dialog's caption.
inline constexpr const char* kCaption = "Corvane 相場アプリケーションの全削除";
inline constexpr const char* kCancelLabel = "ｷｬﾝｾﾙ";

// Status texts are strings 32000 + status.
inline constexpr int kStatusStringBase = 32000;
inline constexpr int kCancelled = 32016;
inline constexpr int kConfirm = 32017;
inline constexpr int kRunFromInstallFolder = 32018;
inline constexpr int kNotInstalled = 32019;
inline constexpr int kLauncherRunning = 61228;

// The text of string `id`; empty when there is none.
std::string uninstall_string(int id);

} // namespace coruinst
