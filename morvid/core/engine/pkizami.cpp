#include "core/engine/pkizami.h"

#include <algorithm>

namespace morvid {

void PKizami::SetCount(int n) {
    kind = KIZAMI_STANDARD;
    value = 1;
    mode = 0;
    if (n == 7)
        steps = {1, 5, 10, 50, 100, 1000, 10000};
    else
        steps.assign(static_cast<std::size_t>(std::max(n, 0)), 1);
}

void PKizami::FromOldRecord(std::int32_t price, std::uint16_t stepA, std::uint16_t stepB) {
    SetCount(7);
    const std::int32_t a = stepA, b = stepB;
    // The older record gave two steps around its reference price; the bands below and above
    // it scale them by tens.
    if (price <= 2000)
        steps = {b, (a + b) / 2, a, 5 * a, 10 * a, 100 * a, 1000 * a};
    else if (price <= 30000)
        steps = {b / 10, b / 2, b, (a + b) / 2, a, 10 * a, 100 * a};
    else if (price <= 200000)
        steps = {b / 100, b / 20, b / 10, b / 2, b, a, 10 * a};
    else
        steps = {b / 1000, b / 200, b / 100, b / 20, b / 10, b, a};
    for (auto& step : steps)
        step = std::max(step, 1);
}

} // namespace morvid
