#pragma once
// The option sheet (the defaults, optimiser and lines pages) and the optimiser summary (155) on
// wx over their rules.
#include "rules/option_pages.h"
#include "rules/shell_services.h"

#include "common/selection/selection_dialog.h"

class wxWindow;

namespace morvid {

// The display-font command (ID_FONT): the chosen font kept and shown by every view.
void RunFontCommand(ShellServices& services);
// The options command (ID_OPTIONS, ID_CHART_SETTINGS) in the sheet over the main window; every
// view draws again after it (the lines page may have changed the pens).
void RunOptionsCommand(ShellServices& shell, const DialogServices& services, int command);
// Runs the sheet with the pages of the flags over the values; true for OK.
bool OptionSheet(wxWindow* parent, const DialogServices& services, int caption, int pages, OptimizeOptions& options,
                 int& width, int& start_up);

class OptimizeInfoDialog : public common::selection::SelectionDialog {
public:
    OptimizeInfoDialog(wxWindow* parent, DialogServices services, OptimizeOptions& options);
    int ShowModal() override;

private:
    void ShowTexts();

    DialogServices services_;
    OptimizeOptions& options_;
};

} // namespace morvid
