#pragma once
// Appends a trading day to the calendar through the library's writer.
#include "engine/background_progress_dialog.h"

#include <ledra/date.h>

namespace datamanager {

// A change of the calendar's newest end (append or purge): the writer cannot be interrupted,
// so Cancel is off while it works; a refusal is one log line and result calendar_refused.
using CalendarWriter = int (*)(ledra::Date, void (*)(int, void*), void*);
inline constexpr unsigned calendar_refused = 1;
unsigned run_calendar_writer(BackgroundProgressDialog& dialog, ledra::Date date, CalendarWriter writer,
                             const char* doing, const char* failed);

class DayRegisterer : public BackgroundProgressDialog {
public:
    explicit DayRegisterer(ProgressSink& sink) : BackgroundProgressDialog(sink) {}
    ~DayRegisterer() override { wait_worker(); }
    void set_date(ledra::Date date) { date_ = date; }
    ledra::Date date() const { return date_; }

protected:
    // ok, or calendar_refused.
    unsigned run() override;

    ledra::Date date_;
};

} // namespace datamanager
