#pragma once
// The step optimiser's run of the stock method: for one code's bars, several step records at a
// time, the profit that CMorvid::CalcMorvidWithoutTexts followed by CMorvid::ProfitRun gives,
// without the per-bar flags, state bytes and lines the charts read. The bars and everything of
// the valuation that does not depend on the step are taken once per code; the runs of up to
// LANES steps share one walk over the bars.
#include "core/engine/pkizami.h"
#include "stock/engine/pmorvid.h"

#include <ledra/date.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace morvid::stock {

class StepScorer {
public:
    static constexpr int LANES = 8;

    // The caller's bars and valuation as CMorvid::SetPrices (closes, exrights) and
    // CMorvid::ProfitRun (code, tax method, first bar, dates, trade prices, the same exrights,
    // last price) take them.
    void Prepare(const std::string& code, int taxMethod, std::span<const std::int32_t> closes,
                 std::span<const std::int32_t> exrights, int firstBar, std::span<const ledra::Date> dates,
                 std::span<const std::int32_t> tradePrices, std::int32_t lastPrice);

    // For each record (at most LANES): ran[k], whether the engine took the run, and profits[k],
    // the profit of the run (the largest double without a result).
    void Score(std::span<const PKizami> records, std::span<double> profits, std::span<bool> ran);

    int count() const { return bars_; }

    // How many lanes the processor's registers hold side by side: 8, 4, 2 or 1.
    static int processor_lanes();

    // A scorer that runs up to `lanes` side by side (the widest power of two that both the
    // processor and the number allow); the results are the same whatever the width.
    explicit StepScorer(int lanes = processor_lanes());
    int lanes() const { return lanes_; }

private:
    int lanes_ = 1;
    std::string code_;
    int tax_method_ = 0;
    bool index_ = false;
    // The valuation has a result at all (enough bars, prices for every bar).
    bool valued_ = false;
    int bars_ = 0; // engine bars
    // Per engine bar, then the last price again for the bars the walk makes levels ahead of past
    // the end (a walk makes them without testing for the end).
    std::vector<double> prices_;
    std::vector<std::int8_t> marks_;         // per engine bar: 0 ordinary, 1 re-base
    std::vector<std::int32_t> trade_prices_; // per engine bar, with the factor of its day
    std::int32_t last_price_ = 0;            // with the factor of the last day
    double factor_ = 1;                      // of the last day
    std::vector<double> levels_;             // LANES per engine bar and per bar of the tail
    // Per engine bar, what the walk does on it besides the move: the re-base and new-year bits of
    // the code, and while a group's walk runs, a bit for each of its lanes leaving neutral on it.
    std::vector<std::uint16_t> events_;
};

} // namespace morvid::stock
