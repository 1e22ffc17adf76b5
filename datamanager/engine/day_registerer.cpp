/*
 * Runs one of the library's calendar writers behind the progress dialog, announcing it first and
 * turning a negative return into calendar_refused. DayRegisterer supplies new_date as the writer.
 */
#include "engine/day_registerer.h"

#include <ledra/stock_modify.h>

namespace datamanager {

unsigned run_calendar_writer(BackgroundProgressDialog& dialog, ledra::Date date, CalendarWriter writer,
                             const char* doing, const char* failed) {
    dialog.enable_cancel(false);
    std::ostringstream text;
    text << date << doing;
    dialog.log_line(text.str());
    dialog.show_progress(text, -1);
    int rc = writer(date, &BackgroundProgressDialog::progress_callback, &dialog);
    // Restored before the result is examined, so a refusal also leaves Cancel enabled.
    dialog.enable_cancel(true);
    if (rc < 0) {
        std::ostringstream failure;
        failure << date << failed;
        dialog.log_and_show(failure.str());
        return calendar_refused;
    }
    return BackgroundProgressDialog::ok;
}

unsigned DayRegisterer::run() {
    return run_calendar_writer(*this, date_, &ledra::StockModify::new_date,
                               " を登録しています。登録中は中断できません。", " の登録に失敗しました。");
}

} // namespace datamanager
