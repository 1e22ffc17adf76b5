#pragma once
// Dialog 104 "日付選択": one date under the caller's prompt, preset to the newest calendar day.
#include "common/instrument/dialog_controls.h"
#include "rules/control_ids.h"

#include <ledra/date.h>

#include <string>

namespace cordtmgr {

class DateSelection {
public:
    DateSelection();

    void Attach(common::instrument::DialogControls& controls) { controls_ = &controls; }
    void OnInitDialog();
    // Reads the date (no date when the text is not one); always closes.
    bool OnOK();

    std::string prompt;
    std::string text;
    ledra::Date date;

private:
    common::instrument::DialogControls* controls_ = nullptr;
};

} // namespace cordtmgr
