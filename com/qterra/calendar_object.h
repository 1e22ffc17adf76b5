#pragma once
// CCalendar: trading-day positions of the database calendar and their dates.
#include "error_report.h"
#include "qterra.h"
#include "type_library.h"

namespace qterra {

class CCalendar final : public platform::com::DispatchObject<CCalendar, ICalendar, calendar_interface> {
public:
    HRESULT Date(LONG DatePosition, DATE* Date) override;
    HRESULT DatePosition(DATE Date, int Direction, LONG* DatePosition) override;

private:
    ErrorReporter errors_;
};

} // namespace qterra
