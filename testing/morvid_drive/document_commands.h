#pragma once
// morvid-drive's commands over the documents and batches: report, sheet, months --sheet, scan,
// optimise, daily.
#include <string>
#include <vector>

namespace morvid_drive {

// Runs the command when it is one of these; false (exit untouched) when it is not.
bool run_document_command(const std::string& command, const std::vector<std::string>& args, int& exit_code);

} // namespace morvid_drive
