#pragma once
// The dialogs of the stock edition `morvids` joined to the shell: the documents' date and
// optimiser questions, their progress window and the batch dialog. The other program-wide
// dialogs keep the shell's stand-ins until their stock forms exist.
#include "rules/program_edition.h"

namespace morvid::stock {

ProgramEdition WithStockDialogs(ProgramEdition edition);

} // namespace morvid::stock
