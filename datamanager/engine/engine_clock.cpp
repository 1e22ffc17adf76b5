/*
 * Supplies the engine's current day: the one fixed by set_today(), or the real one while the
 * stored value is zero.
 */
#include "engine/engine_clock.h"

#include <atomic>

namespace datamanager {

namespace {
std::atomic<std::uint16_t> fixed_today{0};
}

ledra::Date EngineClock::today() {
    if (std::uint16_t v = fixed_today.load()) return ledra::Date::from_value(v);
    return ledra::Date::today();
}

void EngineClock::set_today(ledra::Date date) {
    fixed_today.store(date.value());
}

} // namespace datamanager
