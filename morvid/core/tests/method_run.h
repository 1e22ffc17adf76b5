#pragma once
// Runs the method over a short price series through the runner and keeps, per engine bar, the
// state byte, the flags and the line.
#include "core/engine/cmorvid.h"
#include "core/engine/pkizami.h"

#include <cstdint>
#include <string>
#include <vector>

namespace morvid::test {

struct BarResult {
    int state_byte = 0;
    std::uint32_t flags = 0;
    std::string text;
};

struct MethodRun {
    int result = 0;
    std::vector<BarResult> bars;
};

inline MethodRun run_method(const std::vector<double>& prices, const std::vector<std::int32_t>& markers = {},
                            const PKizami& record = PKizami()) {
    CMorvid runner;
    MethodRun run;
    run.result = runner.CalcMorvid(record, prices, markers);
    for (int i = 0; run.result && i < runner.count(); ++i)
        run.bars.push_back({runner.engine().GetStateByte(i), runner.engine().GetFlags(i),
                            runner.texts()[static_cast<std::size_t>(i)]});
    return run;
}

// A fixed-step record with the given step as a whole number.
inline PKizami fixed_step(std::int32_t step) {
    PKizami record;
    record.kind = KIZAMI_FIXED;
    record.steps = {step};
    return record;
}

// The example series: below 1000 the standard step makes every level 10000 + price.
inline const std::vector<double> SERIES_A = {100, 100, 100, 105, 110, 104, 100, 110, 121,
                                             125, 118, 112, 115, 110, 85,  95,  130};

// The first n bars of the example series followed by more prices.
inline std::vector<double> series_a_then(std::size_t n, const std::vector<double>& more) {
    std::vector<double> prices(SERIES_A.begin(), SERIES_A.begin() + static_cast<std::ptrdiff_t>(n));
    prices.insert(prices.end(), more.begin(), more.end());
    return prices;
}

} // namespace morvid::test
