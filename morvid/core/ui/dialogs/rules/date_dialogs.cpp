/*
 * Two small dialogs each turn their controls into a date and stay open while there is none to
 * give. AskTradingDate wraps the first in a loop: it runs the dialog, checks the answer against a
 * range and the trading days, and shows a message before asking again. The contract-month dialog
 * needs Prepare before OnInitDialog, which fills its list and looks for the preset in it.
 */
#include "date_dialogs.h"

#include "open_dialog.h"

#include "core/data/code_tables.h"

#include <ledra/stock.h>

#include <cstdio>
#include <cstdlib>

namespace morvid {

namespace {

std::string Format(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

// The texts are padded with zeros, so a date in March shows its month as "03".
CDaylyDialog::CDaylyDialog(DialogServices services, common::instrument::DialogControls& controls, ledra::Date date)
    : services_(std::move(services)), controls_(controls), date_(date) {
    year_ = Format("%04d", date.year());
    month_ = Format("%02d", date.month());
    day_ = Format("%02d", date.day());
}

void CDaylyDialog::OnInitDialog() {
    controls_.set_text(daily_ids::Year, year_);
    controls_.set_text(daily_ids::Month, month_);
    controls_.set_text(daily_ids::Day, day_);
    if (close_splash) close_splash();
}

bool CDaylyDialog::OnOK() {
    // A text that is no number reads as 0, so it reaches the date check below without an error of
    // its own. The stored date is replaced only once that check has passed.
    const int year = std::atoi(controls_.text(daily_ids::Year).c_str());
    const int month = std::atoi(controls_.text(daily_ids::Month).c_str());
    const int day = std::atoi(controls_.text(daily_ids::Day).c_str());
    const ledra::Date date(year, month, day);
    if (!date) {
        services_.Beep();
        return false;
    }
    date_ = date;
    return true;
}

ledra::Date AskTradingDate(const DialogServices& services, const DateDialogRun& dialog, ledra::Date earliest,
                           ledra::Date latest, ledra::Date default_date, const std::string& title) {
    ledra::Date date;
    for (;;) {
        // The date is empty on the first pass, so the dialog runs before anything is checked;
        // later passes test the answer just given.
        if (date) {
            const bool in_range = date.value() >= earliest.value() && date.value() <= latest.value();
            const bool trading =
                ledra::Stock::datepos(date) >= 0 && (!services.profile || services.profile->IsFuturesTradingDay(date));
            if (in_range && trading) return date;
            // A date outside the range gets the range message even when it is not a trading day
            // either.
            const int message = in_range ? IDS_NOT_A_TRADING_DAY : IDS_DATE_OUT_OF_RANGE;
            if (services.Box(services.String(message), platform::MbButtons::OkCancel, platform::MbIcon::Warning) ==
                platform::MbAnswer::Cancel)
                return {};
        }
        if (!dialog) return {};
        date = dialog(default_date, title);
        if (!date) return {};
    }
}

void CDeliveryDialog::Prepare(std::int32_t code, ledra::Date preset) {
    code_ = code;
    month_ = preset;
}

void CDeliveryDialog::OnInitDialog() {
    controls_.set_text(delivery_ids::CodeLabel,
                       services_.code_label ? services_.code_label(code_) : std::to_string(OpenValueCode(code_)));
    FillMonths(services_.code_tables, controls_, delivery_ids::Month, code_);
    if (month_) {
        for (int i = controls_.item_count(delivery_ids::Month) - 1; i >= 0; --i) {
            // The item data holds the month as a 16-bit date value. Only year and month are
            // compared, so a preset with a different day still finds its item. The search runs
            // from the end, so the last of several matches is selected.
            const auto item =
                ledra::Date::from_value(static_cast<std::uint16_t>(controls_.item_data(delivery_ids::Month, i)));
            if (item.year() == month_.year() && item.month() == month_.month()) {
                controls_.select(delivery_ids::Month, i);
                break;
            }
        }
    }
    if (close_splash) close_splash();
}

bool CDeliveryDialog::OnOK() {
    // The preset is overwritten even when nothing is chosen, so after a refusal month() holds no
    // date.
    month_ = ChosenMonth(controls_, delivery_ids::Month);
    if (month_) return true;
    services_.Box(services_.String(IDS_NO_MONTH));
    return false;
}

bool CDeliveryDialog::OnDoubleClick(int id) {
    // OnOK is reached only with an item selected, so a double click without a selection brings up
    // no message.
    return id == delivery_ids::Month && controls_.selection(id) >= 0 && OnOK();
}

} // namespace morvid
