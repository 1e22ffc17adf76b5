#pragma once
// The start-up action list (dialog 124) without its window: the six ledger commands as sentences,
// run by the main window as if chosen from its menu; whether it opens at start-up and which entry
// it selects are kept in "ActionList".
#include "rules/dialog_ids.h"
#include "common/instrument/dialog_controls.h"

#include <platform/settings_store.h>

#include <functional>
#include <string>

namespace corspr {

inline constexpr const char* ActionListSection = "ActionList";

// Whether the list opens at start-up: "ShowOnBoot" empty, "yes" or "true" (any case).
bool ActionListShowOnBoot(const platform::Profile& profile);

// The first line of a command's prompt (the status bar's text).
std::string command_prompt_line(int command);
// The commands of the list, in order.
const int* action_commands();

class ActionList {
public:
    // `run` sends a command to the main window.
    ActionList(const platform::Profile& profile, std::function<void(int command)> run);

    void Attach(common::instrument::DialogControls& controls) { controls_ = &controls; }
    void OnInitDialog();
    void OnClicked(int id);
    // Run (also a double click on an entry): the dialog has ended when this runs the command.
    void OnOK();

    int initialSelection() const { return initial_; }

private:
    const platform::Profile& profile_;
    std::function<void(int)> run_;
    common::instrument::DialogControls* controls_ = nullptr;
    int initial_ = 0;
};

} // namespace corspr
