#pragma once
// The code settings dialog's window (142): its controls laid out and bound to its rules.
#include "rules/config_dialog.h"

#include "common/selection/selection_dialog.h"

namespace morvid {

// Ends a code settings dialog with a result of its own (32774, 1016), shown modal or not.
void EndConfigDialog(wxDialog& dialog, int result);

class ConfigDialogWindow : public common::selection::SelectionDialog {
public:
    // The all-codes form.
    ConfigDialogWindow(wxWindow* parent, DialogServices services);
    // The single-code form.
    ConfigDialogWindow(wxWindow* parent, DialogServices services, std::int32_t code, const PKizami& setting);

    CMorvidConfigDialog& rules() { return *rules_; }
    // IDOK (1), IDCANCEL (2) or 32774.
    int ShowModal() override;

private:
    void Build();

    std::unique_ptr<CMorvidConfigDialog> rules_;
};

} // namespace morvid
