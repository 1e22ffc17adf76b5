#pragma once
// The framework's file commands, under the numbers every program's menus, accelerators and
// toolbars carry them by. Programs name these; none defines the numbers again.
namespace platform::ui {

inline constexpr int kCommandFilePrint = 57607;
inline constexpr int kCommandFilePrintDirect = 57608;
inline constexpr int kCommandFilePrintPreview = 57609;

} // namespace platform::ui
