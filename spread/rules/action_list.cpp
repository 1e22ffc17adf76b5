/*
 * Fills the start-up list from a zero-terminated array and hands the chosen command to a callback.
 * Each list item carries its command number as item data, so running an entry does not depend on
 * its position, while the remembered selection does. The ShowOnBoot setting is saved as soon as
 * its box is clicked; the selection is saved only on OK. The dialog handlers use the attached
 * controls unchecked, so Attach must come before them.
 */
#include "rules/action_list.h"

#include "rules/command_texts.h"
#include "views/spread_commands.h"

namespace corspr {

namespace {

// The closing 0 ends every walk over this array and must stay last. InitialSelection is stored as
// a position here, so reordering the entries changes which command a saved position selects.
const int commands[] = {CmdFourPrices, CmdAllMonths, CmdBlock, CmdBlock2, CmdCandleChart, CmdDualChart, 0};

// Folds only A to Z; other bytes must match exactly. The final length test refuses longer text:
// "yess" against "yes" leaves the loop at i = 3 with size 4, so the result is false.
bool same_ignoring_ascii_case(const std::string& a, const char* b) {
    std::string::size_type i = 0;
    for (; b[i]; ++i) {
        if (i >= a.size()) return false;
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return i == a.size();
}

} // namespace

const int* action_commands() {
    return commands;
}

std::string command_prompt_line(int command) {
    const std::string prompt = command_prompt(command);
    // Without a line feed find gives npos, and substr then returns the whole prompt.
    return prompt.substr(0, prompt.find('\n'));
}

bool ActionListShowOnBoot(const platform::Profile& profile) {
    const std::string value = profile.get_string(ActionListSection, "ShowOnBoot", "");
    return value.empty() || same_ignoring_ascii_case(value, "yes") || same_ignoring_ascii_case(value, "true");
}

ActionList::ActionList(const platform::Profile& profile, std::function<void(int)> run)
    : profile_(profile), run_(std::move(run)) {}

void ActionList::OnInitDialog() {
    controls_->set_checked(action_ids::ShowOnBoot, ActionListShowOnBoot(profile_));
    controls_->clear_items(action_ids::List);
    for (const int* command = commands; *command; ++command)
        controls_->append_item(action_ids::List, command_prompt_line(*command), *command);
    initial_ = profile_.get_int(ActionListSection, "InitialSelection", 0);
    // A saved position that no longer fits, such as 6 with six items, selects -1, but initial_
    // keeps the 6, so OnOK sees any other index as a change and saves it.
    const bool inRange = initial_ >= 0 && initial_ < controls_->item_count(action_ids::List);
    controls_->select(action_ids::List, inRange ? initial_ : -1);
}

void ActionList::OnClicked(int id) {
    if (id == action_ids::ShowOnBoot)
        profile_.write_string(ActionListSection, "ShowOnBoot", controls_->checked(id) ? "yes" : "no");
}

void ActionList::OnOK() {
    const int index = controls_->selection(action_ids::List);
    // The index is read before the callback runs, so the save below uses the choice as it stood at
    // OK.
    if (index >= 0 && run_) run_(static_cast<int>(controls_->item_data(action_ids::List, index)));
    if (index != initial_) profile_.write_int(ActionListSection, "InitialSelection", index);
}

} // namespace corspr
