#pragma once
// The dialogs of the futures edition `morvidf` joined to the shell: the program-wide commands'
// dialogs and the document host's questions (dates, contract months, a window's code
// settings).
#include "rules/program_edition.h"

namespace morvid {

// The edition with its dialogs, which the shell opens for the program-wide commands.
ProgramEdition WithFuturesDialogs(ProgramEdition edition);

} // namespace morvid
