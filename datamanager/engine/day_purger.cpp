/*
 * Passes the chosen date and the library's purge_last to run_calendar_writer(), which does the
 * reporting.
 */
#include "engine/day_purger.h"

#include "engine/day_registerer.h"

#include <ledra/stock_modify.h>

namespace datamanager {

unsigned DayPurger::run() {
    return run_calendar_writer(*this, date_, &ledra::StockModify::purge_last,
                               " を削除しています。削除中は中断できません。", " の削除に失敗しました。");
}

} // namespace datamanager
