#pragma once
// The date question of the ledgers' show-date commands (dialog 105) without its window.
#include "common/instrument/dialog_controls.h"

#include <ledra/date.h>

#include <string>

namespace common::selection {

namespace date_ids {
inline constexpr int Dialog = 105;
inline constexpr int Prompt = 1047, Date = 1063;
} // namespace date_ids

class DateSelection {
public:
    // The date starts as the newest day of the database's calendar. The ids are those of the
    // prompt and the date edit (dialog 105's unless given).
    DateSelection(int promptId = date_ids::Prompt, int dateId = date_ids::Date);

    void Attach(instrument::DialogControls& controls) { controls_ = &controls; }
    void OnInitDialog();
    // The date from the text: 0 when it is not a date (the owner reports it).
    void OnOK();

    // Set by the owner before the dialog opens; an empty prompt keeps the dialog's own text.
    std::string prompt;
    ledra::Date date;

private:
    instrument::DialogControls* controls_ = nullptr;

protected:
    int promptId_;
    int dateId_;
};

} // namespace common::selection
