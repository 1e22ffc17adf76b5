#pragma once
// The display-period dialog (dialog 143, "表示期間設定") without its window: three fixed periods
// (70, 128 and 256 bars) and a custom one from a date to a date, counted in trading days of the
// calendar. A from date before the oldest day counts from the oldest day and a to date after the
// newest to the newest, so such a range takes every day between.
#include "common/instrument/dialog_controls.h"

#include <ledra/date.h>

#include <string>

namespace morvid {

namespace zoom_ids {
inline constexpr int Dialog = 143;
inline constexpr int ThreeMonths = 1020, SixMonths = 1024, OneYear = 1021, Custom = 1022;
inline constexpr int From = 1023, To = 1025;
} // namespace zoom_ids

// How an edition lays the dialog out: the futures edition offers six months and has its to date
// at 1025; the stock edition offers three choices with the to date at 1024 (where the futures
// edition has six months).
struct ZoomLayout {
    bool six_months = true;
    int to = zoom_ids::To;
    const char* custom_label = "指定(&U)：";
};
inline constexpr ZoomLayout STOCK_ZOOM_LAYOUT{false, 1024, "指定(&U):"};

// The fixed periods, in bars, and the longest custom one.
inline constexpr int PERIOD_THREE_MONTHS = 70;
inline constexpr int PERIOD_SIX_MONTHS = 128;
inline constexpr int PERIOD_ONE_YEAR = 256;
inline constexpr int PERIOD_LONGEST = 2560;

// The trading-day calendar the dialog counts in: positions up to the newest.
class TradingCalendar {
public:
    virtual ~TradingCalendar() = default;
    virtual int newest_position() const = 0;
    // The oldest position holding a day; -1 when the calendar is empty.
    virtual int oldest_position() const = 0;
    virtual ledra::Date date(int position) const = 0;
    // -1 when there is none.
    virtual int latest_on_or_before(ledra::Date date) const = 0;
    virtual int earliest_on_or_after(ledra::Date date) const = 0;
};

// The database's calendar.
const TradingCalendar& DatabaseCalendar();

class ZoomRules {
public:
    ZoomRules(common::instrument::DialogControls& controls, const TradingCalendar& calendar, std::string box_caption,
              ZoomLayout layout = {})
        : controls_(controls), calendar_(calendar), caption_(std::move(box_caption)), layout_(layout) {}

    // Set by the owner before the dialog opens: the frame's period and start date.
    int period = PERIOD_THREE_MONTHS;
    ledra::Date start_date;

    void OnInitDialog();
    void OnClick(int id);
    // A date field got the focus: the custom choice is selected.
    void OnDateFocused(int id);
    // False keeps the dialog open (with the reason shown). True sets period, start_date (the from
    // date) and custom.
    bool OnOK();
    bool custom() const { return custom_; }

private:
    void ShowCustomFields(bool custom);
    // Reads a date field: true with the date (none for an empty field), false after the message.
    bool ReadDate(int id, ledra::Date& date);
    void Refuse(int message, int id);

    common::instrument::DialogControls& controls_;
    const TradingCalendar& calendar_;
    std::string caption_;
    ZoomLayout layout_;
    bool custom_ = false;
};

// A child frame's display period: the bars shown and the first day (none: the period ends at the
// newest bar).
struct FramePeriod {
    int period = PERIOD_THREE_MONTHS;
    ledra::Date start;
    bool operator==(const FramePeriod&) const = default;
};

// What the dialog's OK gives a frame: the start date only with the custom choice.
FramePeriod ChosenPeriod(const ZoomRules& zoom);

} // namespace morvid
