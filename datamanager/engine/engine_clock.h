#pragma once
// "Today" of the data manager: the local date, or a fixed date for tests and the driver.
#include <ledra/date.h>

namespace datamanager {

class EngineClock {
public:
    // The date set_today gave, else the local date.
    static ledra::Date today();
    // A zero date goes back to the rule above.
    static void set_today(ledra::Date date);
};

} // namespace datamanager
