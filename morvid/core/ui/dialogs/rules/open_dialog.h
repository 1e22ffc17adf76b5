#pragma once
// COpenDialog: the open dialog (145, "開く") without its window. The user types or picks a code,
// chooses the method mode and, for "限月別", a contract month; the answer is an open value.
#include "dialog_services.h"

#include "common/instrument/dialog_controls.h"

#include <ledra/date.h>

#include <cstdint>
#include <functional>

namespace morvid {

namespace open_ids {
inline constexpr int Dialog = 145;
inline constexpr int List = 1036, CodeEdit = 1037, Name = 1040, Month = 1099;
inline constexpr int ModeStandard = 1111, ModeMonths = 1112, ModeFar = 1113, ModeNear = 1114;
// The code text's length.
inline constexpr int CodeLength = 4;
} // namespace open_ids

inline constexpr int IDS_BAD_CODE = 61452;
inline constexpr int IDS_NO_MONTH = 61469;

// Fills a contract-month list with the code's months (text and month as item data): false, the
// list emptied and disabled, for a code that has none to offer.
bool FillMonths(const std::shared_ptr<const CodeTables>& tables, common::instrument::DialogControls& controls, int id,
                std::int32_t code);
// The month of a contract-month list: the selected item's, else the typed text read as a
// contract month, a date or a month; no date when none.
ledra::Date ChosenMonth(const common::instrument::DialogControls& controls, int id);

// The index in codes of the first code whose leading digits are value (1-9 its first digit,
// 10-99 its first two, 100-999 its first three, more the whole code); -1 when none.
int MatchCodePrefix(const std::vector<std::int32_t>& codes, int value);

class COpenDialog {
public:
    COpenDialog(DialogServices services, common::instrument::DialogControls& controls)
        : services_(std::move(services)), controls_(controls) {}

    // Closes the start-up splash at the end of the opening.
    std::function<void()> close_splash;

    void OnInitDialog();
    void OnTextChange(int id);
    void OnSelectionChange(int id);
    void OnClicked(int id);
    // A double click in the list or the month box: true when it ends the dialog with OK.
    bool OnDoubleClick(int id);
    void OnFocus(int id);
    // True ends the dialog; the answer is then value().
    bool OnOK();

    std::int32_t value() const { return value_; }

private:
    void Availability(int index);
    void ShowSelection(int index);
    int Mode() const;

    DialogServices services_;
    common::instrument::DialogControls& controls_;
    std::vector<std::int32_t> codes_;
    std::int32_t value_ = 0;
};

} // namespace morvid
