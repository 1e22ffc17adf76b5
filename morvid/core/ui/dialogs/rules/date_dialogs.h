#pragma once
// The date dialog (141, "場帳－全銘柄日足") with the question that insists on a trading day, and
// the contract-month dialog (172, "限月の指定"), without their windows.
#include "dialog_services.h"

#include "common/instrument/dialog_controls.h"

#include <ledra/date.h>

#include <cstdint>
#include <functional>
#include <string>

namespace morvid {

namespace daily_ids {
inline constexpr int Dialog = 141;
inline constexpr int Year = 1011, Month = 1012, Day = 1013;
} // namespace daily_ids

namespace delivery_ids {
inline constexpr int Dialog = 172;
inline constexpr int CodeLabel = 1031, Month = 1099;
} // namespace delivery_ids

inline constexpr int IDS_DATE_OUT_OF_RANGE = 61457;
inline constexpr int IDS_NOT_A_TRADING_DAY = 61459;

class CDaylyDialog {
public:
    CDaylyDialog(DialogServices services, common::instrument::DialogControls& controls, ledra::Date date);

    // Empty keeps the dialog's own title.
    std::string title;
    std::function<void()> close_splash;

    void OnInitDialog();
    // True ends the dialog with the date read; an impossible date beeps and keeps it open.
    bool OnOK();

    ledra::Date date() const { return date_; }

private:
    DialogServices services_;
    common::instrument::DialogControls& controls_;
    ledra::Date date_;
    std::string year_, month_, day_;
};

// Runs the date dialog from a start date under a title: the date on OK, none when cancelled.
using DateDialogRun = std::function<ledra::Date(ledra::Date start, const std::string& title)>;

// A trading day within [earliest, latest] that the futures trade, asked until one is given;
// no date when the user cancels. Each new ask starts again from the default.
ledra::Date AskTradingDate(const DialogServices& services, const DateDialogRun& dialog, ledra::Date earliest,
                           ledra::Date latest, ledra::Date default_date, const std::string& title);

class CDeliveryDialog {
public:
    CDeliveryDialog(DialogServices services, common::instrument::DialogControls& controls)
        : services_(std::move(services)), controls_(controls) {}

    std::function<void()> close_splash;

    // Sets the code and the month to preselect (none: no preset) before the window opens.
    void Prepare(std::int32_t code, ledra::Date preset = {});
    void OnInitDialog();
    // True ends the dialog with the month chosen; none chosen says so and keeps it open.
    bool OnOK();
    // A double click in the month box: true when it ends the dialog.
    bool OnDoubleClick(int id);

    ledra::Date month() const { return month_; }

private:
    DialogServices services_;
    common::instrument::DialogControls& controls_;
    std::int32_t code_ = 0;
    ledra::Date month_;
};

} // namespace morvid
