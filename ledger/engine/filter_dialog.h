#pragma once
// The filter dialog (132) without its window: the period, the remark text and the open-only
// check, read from and written to "LastSelection". OK checks the dates.
#include "filter_data.h"

#include "common/instrument/dialog_controls.h"

#include <platform/settings_store.h>

namespace tallybook {

namespace filter_ids {
inline constexpr int Dialog = 132;
inline constexpr int PeriodLabel = 1006, From = 1049, To = 1050, RemarkLabel = 1025, Remark = 1047, OnlyOpen = 1051;
inline constexpr int Ok = 1, Cancel = 2, Help = 57670;
} // namespace filter_ids

class FilterDialog {
public:
    // The values start as the profile holds them.
    FilterDialog(common::instrument::DialogControls& controls, platform::Profile profile);

    void OnInitDialog();
    // A date that does not read (message 1) or a period that ends before it starts (message 10)
    // keeps the dialog open; else the values are written to the profile ("PFilterOn" is the
    // caller's) and true returned.
    bool OnOK();

    const FilterDialogValues& values() const { return values_; }

private:
    bool Refuse(int message, int focus);

    common::instrument::DialogControls& controls_;
    platform::Profile profile_;
    FilterDialogValues values_;
};

} // namespace tallybook
