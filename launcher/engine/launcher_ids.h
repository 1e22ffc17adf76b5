#pragma once
// Every number that names something of the launcher: its controls, menu commands, dialogs,
// strings and channel requests. Tests, the uninstaller and the tray see these numbers, so the
// values are fixed; code and tests use the names.
namespace launcher {

// Entry i of the program table owns one id in each family below, up to 128 entries.
namespace program_ids {
// Entry 0 is the data manager, which runs alone; the others may run together.
inline constexpr int DataManager = 0;
inline constexpr int FirstButton = 1000;       // button 1000 + i (push-like check button)
inline constexpr int FirstRunningLabel = 1019; // "起動中!!" of button i > 0: label 1019 + i
inline constexpr int FirstTrayItem = 33001;    // tray-menu item 33001 + i
// System-menu item (4 + i) * 16: system-menu ids are multiples of 16 and the first four are
// taken.
inline constexpr int FirstSystemSlot = 4;
inline constexpr int SystemSlotSize = 16;
// The main dialog has a button for each of the suite's six programs (1000 to 1005).
inline constexpr int Buttons = 6;

constexpr int button(int i) {
    return FirstButton + i;
}
constexpr int running_label(int i) {
    return FirstRunningLabel + i;
}
constexpr int tray_item(int i) {
    return FirstTrayItem + i;
}
constexpr int system_item(int i) {
    return (FirstSystemSlot + i) * SystemSlotSize;
}
// The entry a launch command of a table of `entries` programs starts, or -1 for any other id.
constexpr int entry_of_command(int id, int entries) {
    if (id >= FirstButton && id < FirstButton + entries) return id - FirstButton;
    if (id >= FirstTrayItem && id < FirstTrayItem + entries) return id - FirstTrayItem;
    if (id >= system_item(0) && id % SystemSlotSize == 0 && id / SystemSlotSize - FirstSystemSlot < entries)
        return id / SystemSlotSize - FirstSystemSlot;
    return -1;
}
// The entry of one of the main dialog's six program buttons, or -1.
constexpr int entry_of_button(int control_id) {
    const int i = control_id - FirstButton;
    return i >= 0 && i < Buttons ? i : -1;
}
} // namespace program_ids

// The main dialog's controls besides the program buttons and their labels.
namespace control_ids {
inline constexpr int DataManagerButton = program_ids::button(program_ids::DataManager);
inline constexpr int SpreadButton = program_ids::button(5); // the one program button without an icon
inline constexpr int SpreadLabel = 1303;                    // "Cor Spread(D)" beside it
// "※データ取り込み・編集中は…": shown while the data manager runs.
inline constexpr int DataManagerRunsNotice = 1100;
// "※下のアプリケーションのうち…": shown while another program runs.
inline constexpr int OthersRunNotice = 1102;
inline constexpr int ExitButton = 1104, HelpButton = 1106, PropertiesButton = 1107, VersionButton = 1108;
} // namespace control_ids

// Menu commands that are not launches. The system menu's Minimize and Close are
// platform::ui::kScMinimize and kScClose.
namespace command_ids {
inline constexpr int TrayToggle = 1103;     // tray menu "通常のウィンドウに戻す(&D)"
inline constexpr int SystemTrayToggle = 32; // the system menu's second id for the same toggle
inline constexpr int TrayProperties = 33018, TrayVersion = 33019, TrayHelp = 57664, TrayExit = 57665;
inline constexpr int SystemProperties = 2064, SystemVersion = 2080, SystemHelp = 16;
} // namespace command_ids

// How the launcher starts (WindowPos's third number): always as a window, always in the tray,
// or as it was at the last exit.
enum StartMode { AlwaysWindow = 0, AlwaysTray = 1, AsAtLastExit = 2 };

// The small dialogs: their resource numbers (the windows' ids) and controls.
namespace dialog_ids {
inline constexpr int Properties = 130, Version = 180, AskStartup = 182;
// Properties: radio buttons 1109 + start mode.
inline constexpr int FirstStartMode = 1109;
inline constexpr int StartModes = AsAtLastExit + 1;
// Version: entry i's window title in 1305 + i and its version in 1210 + i; the launcher's and
// the library's versions.
inline constexpr int FirstProgramTitle = 1305, FirstProgramVersion = 1210, MenuVersion = 1302, LibraryVersion = 1301;
// Start-up question: remove the entry; keep it and do not ask again.
inline constexpr int RemoveStartupEntry = 1304, DontAskAgain = 1305;
// The framework's Help button of the properties and version dialogs.
inline constexpr int DialogHelpButton = 57670;
// Their help topics.
inline constexpr unsigned long PropertiesTopic = 0x20082, VersionTopic = 0x200B4;
} // namespace dialog_ids

// The string table (launcher_string). A program button's tool tip is by default the string of
// the button's own id, as is that of the four command buttons.
namespace string_ids {
inline constexpr int TrayTip = 104;
inline constexpr int ExitRefused = 110;
inline constexpr int FirstMenuText = 149;     // entry i: 149 + i, up to the first missing or "\n"
inline constexpr int FirstEntryText = 30000;  // entry i: "exe\ntitle" in 30000 + i
inline constexpr int FirstRunningTip = 28000; // button i while program i runs: 28000 + i
inline constexpr int DataManagerRunsTip = 29000;
inline constexpr int OthersRunTip = 29001;
} // namespace string_ids

// The channel's requests (the number a client sends).
enum ChannelRequest : long {
    ApplyStartupTrayState = 0, // applied once, as the dialog does itself when it runs
    RunningMask = 1,           // answer: bit i set while entry i runs
    CloseIfIdle = 2,           // answer: 1 and the launcher ends when nothing runs, else 0
    LeaveTrayOrRaise = 3,      // answer: 1
};

} // namespace launcher
