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
// Refusals of a record that does not fit this installation; %1 and %2 stand for paths.
inline constexpr int kMovedInstall = 32021;
inline constexpr int kUserDataInRecord = 32022;
inline constexpr int kLinkInRecord = 32023;
inline constexpr int kLauncherRunning = 61228;

// The text of string `id`; empty when there is none.
std::string uninstall_string(int id);
// That text with "%1" and "%2" replaced by the paths (UTF-8 file names, shown in CP932).
std::string uninstall_string(int id, const std::string& path1, const std::string& path2 = {});

} // namespace coruinst
