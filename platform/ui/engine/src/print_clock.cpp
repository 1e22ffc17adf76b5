/*
 * Supplies the print time from the system clock; test builds may fix it through a non-empty
 * environment variable.
 */
#include <platform/ui/print_clock.h>

#ifdef CORVANE_TEST_HOOKS
#include <cstdlib>
#endif

namespace platform::ui {

std::time_t print_time() {
#ifdef CORVANE_TEST_HOOKS
    if (const char* fixed = std::getenv("CORVANE_PRINT_TIME"); fixed && *fixed)
        return static_cast<std::time_t>(std::strtoll(fixed, nullptr, 10));
#endif
    return std::time(nullptr);
}

} // namespace platform::ui
