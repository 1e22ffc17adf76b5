#pragma once
// The code settings dialog's window (142): its controls laid out and bound to its rules.
#include "rules/config_dialog.h"

#include "common/selection/selection_dialog.h"

#include <memory>
#include <vector>

namespace morvid {

// What both editions' code settings windows do alike: their controls' reactions go to the step
// setting rules, the same-window button (and the edition's other ending buttons) end the dialog
// with its own id once the rules take the values, and OK asks the rules first.
class StepSettingWindow : public common::selection::SelectionDialog {
public:
    // IDOK (1), IDCANCEL (2), 32774 or one of the ending buttons.
    int ShowModal() override;

protected:
    // ending_buttons: buttons that end the dialog at once with their id, the rules not asked.
    StepSettingWindow(wxWindow* parent, const char* title, std::vector<int> ending_buttons = {});

    // Once the edition's controls are made: its template set up, OK and Cancel below the body
    // and the reactions joined to the rules.
    void FinishWith(wxSizer* body, StepSettingRules& rules);
    // After the rules' OnInitDialog, before the window is fitted to its controls.
    virtual void BeforeShow() {}

private:
    StepSettingRules* rules_ = nullptr;
    std::vector<int> ending_buttons_;
};

class ConfigDialogWindow : public StepSettingWindow {
public:
    // The all-codes form.
    ConfigDialogWindow(wxWindow* parent, DialogServices services);
    // The single-code form.
    ConfigDialogWindow(wxWindow* parent, DialogServices services, std::int32_t code, const PKizami& setting);

    CMorvidConfigDialog& rules() { return *rules_; }

private:
    void Build();
    void BeforeShow() override;

    std::unique_ptr<CMorvidConfigDialog> rules_;
};

} // namespace morvid
