#pragma once
// ProgramDialogs: the dialogs the main frame's program-wide commands open (the display font,
// the options, the favourites, the code properties, the favourite choice, the open dialog and
// the batch dialog). Each edition implements them with its own dialogs.
#include "program_edition.h"

// The commands named below are in shell_commands.h.

namespace morvid {

class ProgramDialogs {
public:
    virtual ~ProgramDialogs() = default;

    // ID_FONT: the display-font dialog.
    virtual void EditFont() = 0;
    // ID_OPTIONS (all pages) and ID_CHART_SETTINGS (the lines page alone).
    virtual void EditOptions(int command) = 0;
    // ID_FAVOURITES.
    virtual void EditFavourites() = 0;
    // ID_CODE_PROPERTIES.
    virtual void EditCodeProperties() = 0;
    // ID_OTHER_FAVOURITES: the key of the chosen favourite (an empty key when cancelled).
    virtual OpenKey ChooseFavourite() = 0;
    // ID_FILE_OPEN: the key chosen in the open dialog (an empty key when cancelled).
    virtual OpenKey AskOpenValue() = 0;
    // ID_BATCH (document_host.h): the id of the button that ended the batch dialog.
    virtual int BatchDialog() = 0;
};

} // namespace morvid
