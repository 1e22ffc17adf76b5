#pragma once
// The prompt of each command: its status-bar text, a line feed and its tooltip.
#include <string>

namespace corspr {

// Empty for a command without a prompt.
std::string command_prompt(int command);
// The second line (the tooltip); empty when there is none.
std::string command_tip(int command);

} // namespace corspr
