#pragma once
// morvid-drive's commands of the stock edition over the database: its scan, optimiser and
// daily list.
#include <string>
#include <vector>

namespace morvid_drive {

// Runs the command when it is one of these; false (exit untouched) when it is not.
bool run_stock_command(const std::string& command, const std::vector<std::string>& args, int& exit_code);

} // namespace morvid_drive
