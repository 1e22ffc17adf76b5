#pragma once
// morvid-drive's commands over the database and the settings: codes, months, bars, kizami.
#include <string>
#include <vector>

namespace morvid_drive {

// Runs the command when it is one of these; false (exit untouched) when it is not.
bool run_data_command(const std::string& command, const std::vector<std::string>& args, int& exit_code);

} // namespace morvid_drive
