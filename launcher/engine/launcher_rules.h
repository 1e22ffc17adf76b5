#pragma once
// The launcher's rules, free of any window: the stored window position and start mode, the
// state of buttons and labels from what runs, tool tips, menu item states, the channel's
// answers and the exit rules.
#include "launcher_ids.h"
#include "program_table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

inline constexpr const char* kSettingsKey = "Software\\Corvane\\CorMenu";

// "left,top,start mode,tray state at the last exit".
struct WindowPos {
    int left = -32768;
    int top = -32768;
    int start_mode = AlwaysWindow;
    int tray = 0;

    // Fields that cannot be read keep their defaults (as a "%d,%d,%d,%d" scan would).
    static WindowPos parse(std::string_view text);
    std::string format() const;
    bool starts_in_tray() const;
};

WindowPos load_window_pos();
bool save_window_pos(const WindowPos& pos);
int load_dont_ask_startup();
bool save_dont_ask_startup(int value);

// A stored position is used only when the moved window lies wholly on the screen.
bool placement_fits(int left, int top, int width, int height, int screen_width, int screen_height);

// The program buttons (checked, enabled), their running labels and the two notices.
struct ControlStates {
    std::vector<bool> checked;
    std::vector<bool> enabled;
    std::vector<bool> label_shown; // index 0 unused: the data manager's button has no label
    bool data_manager_runs_notice = false;
    bool others_run_notice = false;
};
ControlStates control_states(const std::vector<bool>& running);

// The string shown as the tool tip of a control.
int tooltip_string(int control_id, const std::vector<bool>& running);

// Tray and system menus: program item i grayed, and the exit item grayed.
bool program_item_grayed(int i, const std::vector<bool>& running);
bool exit_item_grayed(const std::vector<bool>& running);

// What the window does for the channel.
class ChannelHost {
public:
    virtual ~ChannelHost() = default;
    // LeaveTrayOrRaise: out of the tray, or to the front.
    virtual void leave_tray_or_raise() = 0;
    // ApplyStartupTrayState (first time only): the start-up tray state.
    virtual void apply_startup_tray_state() = 0;
    // CloseIfIdle answered 1: the client relies on the launcher ending, so it saves its
    // position and ends without asking anything.
    virtual void end_for_client() = 0;
};

// The answer to the channel's request (a ChannelRequest; any other number is answered 1).
[[nodiscard]] std::int64_t answer_channel(std::int64_t request, ProgramTable& table, ChannelHost& host);

// What the exit rules need from the window.
class ExitHost {
public:
    virtual ~ExitHost() = default;
    virtual int window_left() = 0;
    virtual int window_top() = 0;
    virtual bool in_tray() = 0;
    // The start-up question; false for Cancel.
    virtual bool ask_startup(bool& remove_entry, bool& dont_ask_again) = 0;
};

class StartupEntry;

// Refuses while a program runs (string ExitRefused), saves WindowPos, asks about the start-up entry
// when it exists and DontAskStartup is 0. True when the launcher ends.
[[nodiscard]] bool run_exit_rules(ProgramTable& table, ExitHost& host, StartupEntry& startup);
// The position written when the launcher ends: the window's place, the stored start mode,
// the current tray state.
WindowPos window_pos_at_exit(int left, int top, bool in_tray);

// The properties dialog's OK: a new start mode, the other three numbers kept.
bool save_start_mode(int start_mode);

} // namespace launcher
