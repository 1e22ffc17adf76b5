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
// Refusals of a record that does not fit this installation; %1 and %2 stand for paths (32021:
// %3 for the repair command, quoted for the shell).
inline constexpr int kMovedInstall = 32021;
inline constexpr int kUserDataInRecord = 32022;
inline constexpr int kLinkInRecord = 32023;
inline constexpr int kUnreadableRecord = 32024;
inline constexpr int kFolderNotMade = 32025;

// The lines of the list of what stays; %1 stands for the path, %2 for the reason.
inline constexpr int kNotRemoved = 32030;       // could not be removed (%2 why)
inline constexpr int kAddedByUser = 32031;      // a file the install did not place
inline constexpr int kChangedByUser = 32032;    // a menu or start-up entry that no longer starts the program
inline constexpr int kNotTheInstalls = 32033;   // a module or shared file outside the install's folder
inline constexpr int kNotUnregistered = 32034;  // a module whose unregistration failed (%2 the result)
inline constexpr int kUsersData = 32035;        // the database, the samples
inline constexpr int kFolderNotEmpty = 32036;   // a folder the install made that holds what stays
inline constexpr int kFolderFromBefore = 32037; // the install folder, there before the install
inline constexpr int kFolderRemade = 32038;     // a folder made again since the install
inline constexpr int kGroupNameWrong = 32039;   // "IconFolder" is no folder name
inline constexpr int kGroupKept = 32040;        // menu files kept for a group entry that stays
inline constexpr int kLauncherRunning = 61228;

// The text of string `id`; empty when there is none.
std::string uninstall_string(int id);
// That text with "%1", "%2" and "%3" replaced by the paths (UTF-8 file names, shown in CP932).
std::string uninstall_string(int id, const std::string& path1, const std::string& path2 = {},
                             const std::string& path3 = {});
// A line of the list of what stays: string `id` with %1 the path (UTF-8) and %2 the reason (CP932).
std::string item_line(int id, const std::string& path, const std::string& reason = {});
// Why a file could not be removed, in words (CP932).
std::string error_text(int error);

} // namespace coruinst
