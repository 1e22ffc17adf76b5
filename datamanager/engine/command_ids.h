#pragma once
// The data manager's menu commands by name (those of its own menus, the import plug-ins'
// slots and the framework's) and its help topics. Menus, accelerators, the help book, tests and
// the test driver see these numbers, so the values are fixed; code and tests use the names.
#include <platform/ui/framework_commands.h>

namespace datamanager::commands {

// The data menu.
inline constexpr int Download = 32835, ImportOneDay = 32817, ImportDated = 32872, AddDay = 32802, PurgeDay = 32778,
                     RegisterInstrument = 32818, DeleteInstrument = 32827, ChangeTerm = 32826, Rename = 32866,
                     Settings = 32837, FourPrices = 32781, AllMonths = 32824;
// The view and window menus.
inline constexpr int Font = 32832, CloseAll = 32777;

// Import plug-in slot i owns the import command 32844 + i and the settings command 32854 + i:
// the two ranges meet, so there are ten slots.
inline constexpr int FirstPluginImport = 32844, FirstPluginSettings = 32854;
inline constexpr int PluginSlots = FirstPluginSettings - FirstPluginImport;
constexpr int plugin_import(int slot) {
    return FirstPluginImport + slot;
}
constexpr int plugin_settings(int slot) {
    return FirstPluginSettings + slot;
}
// The slot of a plug-in's import (settings) command, or -1 for any other command.
constexpr int slot_of_plugin_import(int command) {
    return command >= FirstPluginImport && command < FirstPluginImport + PluginSlots ? command - FirstPluginImport : -1;
}
constexpr int slot_of_plugin_settings(int command) {
    return command >= FirstPluginSettings && command < FirstPluginSettings + PluginSlots ? command - FirstPluginSettings
                                                                                         : -1;
}

// The framework's commands.
inline constexpr int FileOpen = 57601, FileClose = 57602, FileSave = 57603, FileSaveAs = 57604, PrintSetup = 57606,
                     Print = 57607, PrintPreview = platform::ui::kCommandFilePrintPreview, SendMail = 57612;
// The recent files of the file menus: 57616 to 57619.
inline constexpr int FirstRecent = 57616, RecentCount = 4;
inline constexpr int About = 57664, Exit = 57665;
// Help: the finder, F1 (Help), Shift+F1 (ContextHelp) and the framework's default.
inline constexpr int HelpFinder = 57667, ContextHelp = 57669, Help = 57670, DefaultHelp = 57671;
inline constexpr int NextPane = 57680, PreviousPane = 57681;
inline constexpr int ToolBarToggle = 59392, StatusBarToggle = 59393;

} // namespace datamanager::commands

namespace datamanager::help_topics {

// A window's help topic is its resource number above the framework's base.
inline constexpr unsigned long Base = 0x20000;
inline constexpr unsigned long MainWindow = Base + 2, UpdateRun = Base + 140;

} // namespace datamanager::help_topics
