#pragma once
// Dialog 104 "日付選択": one date under the caller's prompt, preset to the newest calendar day.
#include "common/instrument/dialog_controls.h"

#include <ledra/date.h>

#include <string>

namespace cordtmgr {

namespace date_ids {
inline constexpr int Dialog = 104, Prompt = 1036, Date = 1066;
} // namespace date_ids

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
