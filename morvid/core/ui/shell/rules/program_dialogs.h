#pragma once
// ProgramDialogs: the dialogs the main frame's program-wide commands open (the display font,
// the options, the favourites, the code properties, the favourite choice, the open dialog and
// the batch dialog). Each edition implements them with its own dialogs.
#include "program_edition.h"

namespace morvid {

class ProgramDialogs {
public:
    virtual ~ProgramDialogs() = default;

    // 32772: the display-font dialog.
    virtual void EditFont() = 0;
    // 32794 (all pages) and 34200 (the lines page alone).
    virtual void EditOptions(int command) = 0;
    // 32799.
    virtual void EditFavourites() = 0;
    // 32807.
    virtual void EditCodeProperties() = 0;
    // 32965: the key of the chosen favourite (an empty key when cancelled).
    virtual OpenKey ChooseFavourite() = 0;
    // 57601: the key chosen in the open dialog (an empty key when cancelled).
    virtual OpenKey AskOpenValue() = 0;
    // 32805: the id of the button that ended the batch dialog.
    virtual int BatchDialog() = 0;
};

} // namespace morvid
