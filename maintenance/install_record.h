#pragma once
// The install record: what the installer leaves behind for the uninstaller. The record lives in
// the machine hive of the installed tree (PREFIX/etc/machine.reg); the manifest lists every file
// the install made inside PREFIX, one real path a line.
namespace corvane_install {

// Machine hive, key kRecordKey.
inline constexpr const char* kRecordKey = "SOFTWARE\\Corvane";
inline constexpr const char* kPathValue = "Path";             // the install folder (a real path)
inline constexpr const char* kIconFolderValue = "IconFolder"; // the program group's folder name
inline constexpr const char* kInstalledFilesValue = "InstalledFiles"; // + n: shared files, n = 0, 1, ...

// Reference counts of shared files, machine hive, one 32-bit value per file named by its real path.
inline constexpr const char* kSharedFilesKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
inline constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Cor";

// Below the install folder.
inline constexpr const char* kMachineHive = "etc/machine.reg";
inline constexpr const char* kManifest = "share/corvane/install-manifest.txt";
inline constexpr const char* kProgramsFolder = "bin";
inline constexpr const char* kModulesFolder = "lib";

// Below ${XDG_DATA_HOME}: the program group is applications/<IconFolder>; the file types' package.
inline constexpr const char* kApplicationsFolder = "applications";
inline constexpr const char* kMimePackage = "mime/packages/corvane-lumetra.xml";
// The group's submenu: ${XDG_CONFIG_HOME}/menus/applications-merged/<IconFolder>.menu and
// ${XDG_DATA_HOME}/desktop-directories/<IconFolder>.directory.
inline constexpr const char* kMergedMenusFolder = "menus/applications-merged";
inline constexpr const char* kDesktopDirectoriesFolder = "desktop-directories";

} // namespace corvane_install
