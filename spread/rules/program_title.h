#pragma once
// The spread program's title: its main window's caption, its profile key and the caption of the
// framework's messages.
namespace corspr {

inline constexpr const char* ProgramTitle = "Cor Spread";
// The name under which one copy runs per user.
inline constexpr const char* InstanceName = "Wnd_corspr";

} // namespace corspr
