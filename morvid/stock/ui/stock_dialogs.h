#pragma once
// The dialogs of the stock edition `morvids` joined to the shell: the documents' date, optimiser
// and code-settings questions, their progress window, and the program-wide commands' dialogs
// (font, options, favourites, code settings, favourite choice, open and batch).
#include "rules/program_edition.h"

namespace morvid::stock {

ProgramEdition WithStockDialogs(ProgramEdition edition);

} // namespace morvid::stock
