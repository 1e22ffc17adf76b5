#pragma once
// The rules of the pane scale dialog over its controls: filling them from the form, enabling each
// edit while its fixed box is checked, and on OK reading the numbers back and refusing a scale
// the pane cannot draw. Headless; the wx dialog (chart_pane_dlg.h) binds them.
//
// The edits show each value as the pane's scale labels write it, so an automatic end such as
// 5962.3214794921875 reads 5962.32. An edit left as it was shown gives back the value itself,
// not the rounded text: OK alone changes nothing.
#include "view/chart_pane.h"

#include "common/instrument/dialog_controls.h"

#include <array>
#include <string>

namespace chart {

class ChartPaneDlgRules {
public:
    // caption: the message boxes' caption, the program's title.
    ChartPaneDlgRules(ChartPane& pane, common::instrument::DialogControls& controls, PaneScaleForm& form,
                      std::string caption)
        : pane_(pane), controls_(controls), form_(form), caption_(std::move(caption)) {}

    void Init();
    // A check box was clicked.
    void Click(int id);
    // True when the form holds the accepted values and the dialog may close.
    bool Ok();

private:
    void ApplyEnabling();
    // The edit's number: the shown value while its text is as shown, else the text read.
    bool ReadNumber(int id, double shownValue, const std::string& shownText, double& value);

    ChartPane& pane_;
    common::instrument::DialogControls& controls_;
    PaneScaleForm& form_;
    std::string caption_;
    // The texts the three edits were filled with: maximum, minimum, step.
    std::array<std::string, 3> shown_;
};

} // namespace chart
