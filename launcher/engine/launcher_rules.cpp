/*
 * Turns the stored settings and the list of running programs into decisions: the state of
 * controls, tips and menu items, the answer to a channel client, and whether the launcher may end.
 * A `running` list is indexed by program table entry, and entry 0, the data manager, excludes the
 * others. Actions on the window go through ChannelHost and ExitHost. Changes to the stored
 * position start from the stored value, so the fields they leave alone survive.
 */
#include "launcher_rules.h"

#include "launcher_strings.h"
#include "startup_entry.h"

#include <platform/message_box.h>
#include <platform/settings_store.h>

#include <cstdio>

namespace launcher {

WindowPos WindowPos::parse(std::string_view text) {
    WindowPos pos;
    // A string_view need not end in a zero, which sscanf requires.
    std::string copy(text);
    // The scan stops at the first field it cannot read: "10,20,x,1" sets left and top, and both
    // start_mode and tray keep their defaults.
    std::sscanf(copy.c_str(), "%d,%d,%d,%d", &pos.left, &pos.top, &pos.start_mode, &pos.tray);
    return pos;
}

std::string WindowPos::format() const {
    // Four ints of at most 11 characters, three commas and the final zero need 48 bytes, so
    // nothing is cut off.
    char text[64];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d", left, top, start_mode, tray);
    return text;
}

bool WindowPos::starts_in_tray() const {
    if (start_mode == AlwaysWindow) return false;
    if (start_mode == AlwaysTray) return true;
    // Any mode other than the first two ends here, not just AsAtLastExit.
    return tray != 0;
}

WindowPos load_window_pos() {
    auto text = platform::settings::get_string(platform::Hive::User, kSettingsKey, "WindowPos");
    // The default left and top are negative, so placement_fits turns them down.
    return text ? WindowPos::parse(*text) : WindowPos{};
}

bool save_window_pos(const WindowPos& pos) {
    return platform::settings::set_string(platform::Hive::User, kSettingsKey, "WindowPos", pos.format());
}

int load_dont_ask_startup() {
    return platform::Profile(kAppTitle).get_int("Preferences", "DontAskStartup", 0);
}

bool save_dont_ask_startup(int value) {
    return platform::Profile(kAppTitle).write_int("Preferences", "DontAskStartup", value);
}

bool placement_fits(int left, int top, int width, int height, int screen_width, int screen_height) {
    // Touching the edge still fits: width 400 on a 1920 screen is accepted at left 1520 and
    // refused at 1521.
    return left >= 0 && top >= 0 && static_cast<long>(left) + width <= screen_width &&
           static_cast<long>(top) + height <= screen_height;
}

namespace {

// Whether the data manager runs, and whether any other program does.
struct WhatRuns {
    bool data_manager = false;
    bool others = false;
};

WhatRuns what_runs(const std::vector<bool>& running) {
    WhatRuns runs;
    for (std::size_t i = 0; i < running.size(); ++i) {
        if (i == program_ids::DataManager)
            runs.data_manager = running[i];
        else
            runs.others = runs.others || running[i];
    }
    return runs;
}

} // namespace

ControlStates control_states(const std::vector<bool>& running) {
    const WhatRuns runs = what_runs(running);
    const std::size_t n = running.size();
    ControlStates s;
    s.checked = running;
    // Starts with the rule for the other programs; entry 0 gets its own below.
    s.enabled.assign(n, !runs.data_manager);
    s.label_shown.assign(n, false);
    for (std::size_t i = 0; i < n; ++i)
        if (i != program_ids::DataManager) s.label_shown[i] = !runs.data_manager && running[i];
    // The data manager's button stays enabled while it runs itself. With {false, true, false}
    // running, enabled becomes {false, true, true}; with {true, false, false} it is the same
    // {true, false, false}. The size test covers an empty list.
    if (n > program_ids::DataManager) s.enabled[program_ids::DataManager] = runs.data_manager || !runs.others;
    s.data_manager_runs_notice = runs.data_manager;
    // The data manager's notice goes first, so the two are never shown together.
    s.others_run_notice = !runs.data_manager && runs.others;
    return s;
}

int tooltip_string(int control_id, const std::vector<bool>& running) {
    const int i = program_ids::entry_of_button(control_id);
    if (i < 0) return control_id;
    const WhatRuns runs = what_runs(running);
    // A running program's own tip comes before the tips about exclusion. With only entry 1
    // running, button 1001 gives 28001, button 1000 gives 29001 and button 1002 its own id. The
    // size test allows a list shorter than the row of buttons.
    if (static_cast<std::size_t>(i) < running.size() && running[static_cast<std::size_t>(i)])
        return string_ids::FirstRunningTip + i;
    if (i == program_ids::DataManager) return runs.others ? string_ids::OthersRunTip : control_id;
    return runs.data_manager ? string_ids::DataManagerRunsTip : control_id;
}

bool program_item_grayed(int i, const std::vector<bool>& running) {
    const WhatRuns runs = what_runs(running);
    // A program's own running does not gray its item, and programs other than the data manager do
    // not gray each other.
    return i == program_ids::DataManager ? runs.others : runs.data_manager;
}

bool exit_item_grayed(const std::vector<bool>& running) {
    for (bool r : running)
        if (r) return true;
    return false;
}

std::int64_t answer_channel(std::int64_t request, ProgramTable& table, ChannelHost& host) {
    switch (request) {
    case ApplyStartupTrayState:
        host.apply_startup_tray_state();
        return 1;
    case RunningMask:
        return table.running_mask();
    case CloseIfIdle:
        if (table.running_count() != 0) return 0;
        // Called before the answer is returned, so it has to come back here for the client to get
        // its 1.
        host.end_for_client();
        return 1;
    case LeaveTrayOrRaise:
        host.leave_tray_or_raise();
        return 1;
    default:
        return 1;
    }
}

WindowPos window_pos_at_exit(int left, int top, bool in_tray) {
    // Loaded for the start mode, which the caller does not pass.
    WindowPos pos = load_window_pos();
    pos.left = left;
    pos.top = top;
    pos.tray = in_tray ? 1 : 0;
    return pos;
}

bool run_exit_rules(ProgramTable& table, ExitHost& host, StartupEntry& startup) {
    if (table.running_count() != 0) {
        platform::message_box(launcher_string(string_ids::ExitRefused), kAppTitle, platform::MbButtons::Ok,
                              platform::MbIcon::Warning);
        return false;
    }
    // Saved before the question below, so the position is stored even if the user then cancels.
    save_window_pos(window_pos_at_exit(host.window_left(), host.window_top(), host.in_tray()));
    if (startup.exists() && load_dont_ask_startup() == 0) {
        bool remove = false, dont_ask = false;
        // Cancel leaves before either answer is used: the entry and the setting stay as they were,
        // and the launcher goes on running.
        if (!host.ask_startup(remove, dont_ask)) return false;
        save_dont_ask_startup(dont_ask ? 1 : 0);
        if (remove) startup.remove();
    }
    return true;
}

bool save_start_mode(int start_mode) {
    WindowPos pos = load_window_pos();
    pos.start_mode = start_mode;
    return save_window_pos(pos);
}

} // namespace launcher
