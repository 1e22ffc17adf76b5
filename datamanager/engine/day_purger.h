#pragma once
// Removes the newest trading day through the library's writer.
#include "engine/background_progress_dialog.h"

#include <ledra/date.h>

namespace datamanager {

class DayPurger : public BackgroundProgressDialog {
public:
    explicit DayPurger(ProgressSink& sink) : BackgroundProgressDialog(sink) {}
    ~DayPurger() override { wait_worker(); }
    // It must be the newest calendar day.
    void set_date(ledra::Date date) { date_ = date; }

protected:
    // 0, or 1 when the writer refused.
    unsigned run() override;

private:
    ledra::Date date_;
};

} // namespace datamanager
