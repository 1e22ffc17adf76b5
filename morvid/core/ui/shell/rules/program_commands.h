#pragma once
// The program-wide commands that open documents or dialogs, routed as the application and the
// main frame route them: the new command (the first favourite when AutoOpen is set), open,
// close all, the daily lists, the favourites, the batch dialog and the settings dialogs. The
// window-only commands (the bars, help, about, printer set-up) stay with the windows.
#include "shell_services.h"

namespace morvid {

// Opens the first favourite's method chart when the profile's AutoOpen is not 0.
void OpenFirstFavourite(ShellServices& services);

// Runs the command; false when it is not one of these.
bool RunProgramCommand(ShellServices& services, DocumentHost& host, int command);

} // namespace morvid
