/*
 * Runs a dialog that chooses a display period, either a fixed length or a custom range of dates.
 * OnInitDialog turns the current period into a checked choice and two dates, the click and focus
 * handlers keep the choice and the date fields in step, and OnOK turns them back into a period.
 * Lengths are counted in trading-day positions of the calendar, which rise with the date.
 * ChosenPeriod gives the result once OnOK has returned true.
 */
#include "zoom_rules.h"

#include "core/data/string_table.h"
#include "core/docs/text_sink.h"

#include <platform/message_box.h>

#include <ledra/calendar.h>
#include <ledra/stock.h>

namespace morvid {

using namespace zoom_ids;

namespace {

class LibraryCalendar : public TradingCalendar {
public:
    int newest_position() const override { return ledra::Calendar::Size - 1; }
    int oldest_position() const override {
        const ledra::Date oldest = ledra::Stock::earliest_date();
        return oldest ? ledra::Stock::datepos(oldest) : -1;
    }
    ledra::Date date(int position) const override { return ledra::Stock::date(position); }
    int latest_on_or_before(ledra::Date d) const override { return ledra::Stock::datepos_eq_or_prev(d); }
    int earliest_on_or_after(ledra::Date d) const override { return ledra::Stock::datepos_eq_or_next(d); }
};

std::string DateText(ledra::Date d) {
    // No date gives an empty text, which ReadDate in turn accepts as no date.
    return d ? ShortDateText(d.year(), d.month(), d.day()) : std::string();
}

int ChoiceOf(int period, const ZoomLayout& layout) {
    switch (period) {
    case PERIOD_THREE_MONTHS:
        return ThreeMonths;
    case PERIOD_SIX_MONTHS:
        // A layout without the six-month button shows that period as a custom range.
        return layout.six_months ? SixMonths : Custom;
    case PERIOD_ONE_YEAR:
        return OneYear;
    default:
        return Custom;
    }
}

} // namespace

const TradingCalendar& DatabaseCalendar() {
    // Built at the first call and shared by all callers; it holds no data of its own.
    static const LibraryCalendar calendar;
    return calendar;
}

void ZoomRules::OnInitDialog() {
    const int choice = ChoiceOf(period, layout_);
    // An id of 0 stands for the button this layout lacks and is skipped.
    for (int id : {ThreeMonths, layout_.six_months ? SixMonths : 0, OneYear, Custom})
        if (id) controls_.set_checked(id, id == choice);
    // The oldest of the last period-many trading days (every day for a period of 0 or one
    // longer than the calendar).
    const int newest = calendar_.newest_position();
    const int oldest = calendar_.oldest_position();
    // Both ends count: with the newest position 999, a period of 65 starts at 935.
    int first = period > 0 ? newest - period + 1 : oldest;
    if (first < oldest) first = oldest;
    controls_.set_text(From, DateText(calendar_.date(first)));
    controls_.set_text(layout_.to, DateText(calendar_.date(newest)));
    ShowCustomFields(choice == Custom);
}

void ZoomRules::ShowCustomFields(bool custom) {
    controls_.enable(From, custom);
    controls_.enable(layout_.to, custom);
    // The focus moves only after the fields have been enabled.
    if (custom) controls_.focus(From);
}

void ZoomRules::OnClick(int id) {
    const bool six_months = layout_.six_months && id == SixMonths;
    // Only the display changes here; the period is not set until OnOK reads the buttons.
    if (id != ThreeMonths && !six_months && id != OneYear && id != Custom) return;
    ShowCustomFields(id == Custom);
}

void ZoomRules::OnDateFocused(int id) {
    if ((id != From && id != layout_.to) || controls_.checked(Custom)) return;
    for (int choice : {ThreeMonths, layout_.six_months ? SixMonths : 0, OneYear})
        if (choice) controls_.set_checked(choice, false);
    // Entering a date field selects the custom choice. ShowCustomFields is not used, because it
    // would pull the focus to the From field even when the other one was entered.
    controls_.set_checked(Custom, true);
    controls_.enable(From, true);
    controls_.enable(layout_.to, true);
}

void ZoomRules::Refuse(int message, int id) {
    platform::message_box(std::string(LoadString(message)), caption_, platform::MbButtons::Ok,
                          platform::MbIcon::Warning);
    controls_.focus(id);
}

bool ZoomRules::ReadDate(int id, ledra::Date& date) {
    const std::string text = controls_.text(id);
    date = ledra::Date();
    // An empty field is accepted and leaves the date empty; only text that gives no date is
    // refused.
    if (text.empty()) return true;
    date = ledra::Date(text.c_str());
    if (date) return true;
    Refuse(IDS_BAD_DATE, id);
    return false;
}

bool ZoomRules::OnOK() {
    custom_ = controls_.checked(Custom);
    if (!custom_) {
        // Three months is what remains when neither of the other buttons is checked. start_date is
        // left alone on this path.
        period = controls_.checked(OneYear)                              ? PERIOD_ONE_YEAR
                 : layout_.six_months && controls_.checked(SixMonths) ? PERIOD_SIX_MONTHS
                                                                      : PERIOD_THREE_MONTHS;
        return true;
    }
    ledra::Date from_date, to_date;
    // The second field is not read once the first is refused, so only one message appears.
    if (!ReadDate(From, from_date) || !ReadDate(layout_.to, to_date)) return false;
    int from = 0, to = 0;
    if (from_date) {
        // The start rounds back and the end rounds forward, so a range that begins and ends on
        // days without trading widens to the trading days around it.
        from = calendar_.latest_on_or_before(from_date);
        // Before the oldest day (no position, or one holding no day): from the oldest day.
        if (from < 0 || !calendar_.date(from)) from = calendar_.oldest_position();
    }
    if (to_date) {
        to = calendar_.earliest_on_or_after(to_date);
        // After the newest day: to the newest day.
        if (to < 0 || !calendar_.date(to)) to = calendar_.newest_position();
    }
    // Both ends count: positions 935 to 999 make 65 days.
    const int days = to - from + 1;
    if (days < 0 || days > PERIOD_LONGEST) {
        Refuse(IDS_PERIOD_TOO_LONG, From);
        return false;
    }
    // Set only after the checks, so a refused range leaves the earlier period and start date in
    // place.
    period = days;
    // The date as entered, not the trading day it was rounded to.
    start_date = from_date;
    return true;
}

FramePeriod ChosenPeriod(const ZoomRules& zoom) {
    // A fixed period passes no start date, since start_date may still hold one from an earlier
    // custom choice.
    return {zoom.period, zoom.custom() ? zoom.start_date : ledra::Date()};
}

} // namespace morvid
