#include "calendar_object.h"

#include "error_report.h"

#include <ledra/activex_indicator.h>
#include <ledra/stock.h>

namespace qterra {

using ledra::ActiveXIndicator;
using ledra::Stock;

HRESULT CCalendar::Date(LONG DatePosition, DATE* Date) {
    if (!Date) return E_POINTER;
    if (static_cast<ULONG>(DatePosition) >= static_cast<ULONG>(Stock::Days)) return errors_.report(11);
    *Date = ActiveXIndicator::date_to_windate(Stock::date(DatePosition));
    // An empty calendar slot: the caller still gets 0.0.
    if (*Date == 0.0) return errors_.report(11);
    return S_OK;
}

HRESULT CCalendar::DatePosition(DATE Date, int Direction, LONG* DatePosition) {
    if (!DatePosition) return E_POINTER;
    const ledra::Date day = ActiveXIndicator::windate_to_date(Date);
    if (!day) return errors_.report(12);
    const int pos = Direction == 0  ? Stock::datepos(day)
                    : Direction > 0 ? Stock::datepos_eq_or_next(day)
                                    : Stock::datepos_eq_or_prev(day);
    // Stored also when there is no such day: the caller sees -1.
    *DatePosition = pos;
    if (pos < 0) return errors_.report(12);
    return S_OK;
}

} // namespace qterra
