#pragma once
// What an installation leaves for the uninstaller to find: values in the machine hive of the
// install folder (PREFIX/etc/machine.reg), and the folders and files placed outside it.
// The installer `corvane-install` writes them; `CORUINST` reads them. Names are ASCII, so
// they are the same bytes in code page 932.
//
// Machine hive, key "Software\Corvane":
//   "Path"            the install folder (its bin/ holds the programs)
//   "IconFolder"      the program group's folder name below the desktop menu's applications folder
//   "InstalledFiles%d" shared system files, n = 0, 1, ... up to the first missing value
//                     (this installation places none and writes none)
// Machine hive, key "Software\Corvane\Database", "Path": the database file (the user's data,
// outside the install folder, kept by an uninstall).
//
// Outside the install folder (XDG_DATA_HOME defaults to ~/.local/share, XDG_CONFIG_HOME to ~/.config):
//   $XDG_DATA_HOME/applications/<IconFolder>/*.desktop       the program group, one entry a program
//   $XDG_DATA_HOME/desktop-directories/<IconFolder>.directory the group's menu folder
//   $XDG_CONFIG_HOME/menus/applications-merged/<IconFolder>.menu the submenu that shows the group
//   $XDG_DATA_HOME/mime/packages/corvane-lumetra.xml          the document file types
//   $XDG_CONFIG_HOME/autostart/<launcher's start-up entry>    only when asked for
// Inside the install folder, last of all: the record of every file placed there, one path a line:
// what `cmake --install` copied (its own list, written by the copy) and the installer's own files,
// never a file merely found there. Beside it, the folders the installation made (the install
// folder, those of its parents the copy made, and the desktop's folders it made), which an
// uninstall removes again when they are left empty.

namespace install_record {

inline constexpr const char* SuiteKey = "Software\\Corvane";
inline constexpr const char* PathValue = "Path";
inline constexpr const char* IconFolderValue = "IconFolder";
// printf format of the n-th shared system file's value name.
inline constexpr const char* InstalledFilesFormat = "InstalledFiles%d";

inline constexpr const char* DatabaseKey = "Software\\Corvane\\Database";
inline constexpr const char* DatabasePathValue = "Path";

// The program group ("IconFolder") that corvane-install makes.
inline constexpr const char* ProgramGroup = "corvane";
// The desktop entries of the group carry this category; the submenu selects by it.
inline constexpr const char* MenuCategory = "X-Corvane";
// The shared-mime-info package of the document file types.
inline constexpr const char* MimePackageFile = "corvane-lumetra.xml";

// Relative to the install folder.
inline constexpr const char* ManifestFile = "share/corvane/install-manifest.txt";
// Written by `cmake --install` itself: the files it copied, relative to the install folder.
inline constexpr const char* CopiedFilesFile = "share/corvane/copied-files.txt";
// The folders the installation made, full paths, one a line.
inline constexpr const char* MadeFoldersFile = "share/corvane/made-folders.txt";
inline constexpr const char* MachineHiveFile = "etc/machine.reg";
inline constexpr const char* IconsFolder = "share/corvane/icons";

} // namespace install_record
