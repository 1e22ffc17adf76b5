#include "engine/wave_scan.h"

#include "engine/code_order.h"
#include "engine/rate_histogram.h"
#include "engine/wave_turning_points.h"

#include <algorithm>

namespace swellmark {

WaveScan::WaveScan(SwellState& state, DbIo& db, ScanHooks hooks) : AllStockScan(state, db, std::move(hooks)) {}

namespace {

// One stock of the scan on a state: loaded, adjusted, its turning points found over all its days.
void pass_stock(SwellState& s, DbIo& db, const TurningPointTable& table) {
    db.LoadPrices(s);
    s.WaveFirstDay = 1;
    s.WaveLastDay = s.DayCount;
    AdjustForExRights(s);
    s.WaveFirstDay = FindWaveTurningPoints(s, table, s.WaveFirstDay, s.WaveLastDay);
}

// The same for a stock whose days nobody reads after the scan: only its adjusted closes are read.
void pass_closes(SwellState& s, ScanReader& reader, const TurningPointTable& table) {
    reader.LoadAdjustedCloses(s);
    s.WaveFirstDay = 1;
    s.WaveLastDay = s.DayCount;
    s.WaveFirstDay = find_wave_turning_points(s, table, s.WaveFirstDay, s.WaveLastDay, 0, false);
}

} // namespace

ScanOutcome WaveScan::run() {
    SwellState& s = state_;
    s.ScanBinOffset = AllStockBinOffset;
    s.ScanBinPeak = 0;
    std::fill(s.ScanBins.begin(), s.ScanBins.begin() + 2 * AllStockBinOffset + 1, 0);
    RateStatistics statistics;
    scanned_ = 0;
    auto publish = [&] {
        s.ScanCount = statistics.count;
        s.ScanMin = statistics.min;
        s.ScanMax = statistics.max;
        s.ScanMean = statistics.mean();
        s.ScanDeviation = statistics.deviation();
    };
    auto count = [&](float r) {
        statistics.add(r);
        ++s.ScanBins[rate_bin(r, s.ScanBinOffset)];
    };

    // The stocks the scan takes; on several workers all but the last are loaded and passed ahead
    // of it, and it folds their rates in list order. The last it passes itself, as it passes any
    // stock it stops at, with every day array loaded, so that the state holds that stock and its
    // turning points as a scan of one stock after the other leaves them; of the others only the
    // closes are read.
    std::vector<int> stocks;
    for (int k = 1; k <= s.listed_count(); ++k)
        if (scan_takes_code(s.ListCodes[k], WaveScanPassesOver)) stocks.push_back(k);
    std::unique_ptr<StockPipeline> ahead;
    if (workers() > 1 && stocks.size() > 2) {
        std::vector<int> passed(stocks.begin(), stocks.end() - 1);
        // The list stays as it is while the scan runs; the workers read their codes from it.
        const std::vector<std::string>* codes = &s.ListCodes;
        ahead = std::make_unique<StockPipeline>(
            db_, workers(), std::move(passed),
            [codes, rate = s.WaveRate](SwellState& own, ScanReader& reader, int k, std::vector<double>& rates) {
                own.WaveRate = rate;
                own.ChosenCode = (*codes)[static_cast<std::size_t>(k)];
                TurningPointTable own_table = own.scan_turning_points();
                pass_closes(own, reader, own_table);
                rates.reserve(static_cast<std::size_t>(std::max(0, own.WaveTurnCount - 1)));
                for (int j = 2; j <= own.WaveTurnCount; ++j)
                    rates.push_back(turning_point_rate(own_table, j));
            });
    }
    std::size_t taken = 0;
    std::vector<double> rates;
    TurningPointTable table = s.scan_turning_points();
    ScanReader reader(db_);
    for (int k = 1; k <= s.listed_count(); ++k) {
        s.ChosenCode = s.ListCodes[k];
        s.set_chosen_name(s.ListNames[k]);
        if (!scan_takes_code(s.ChosenCode, WaveScanPassesOver) || stop_asked()) continue;
        ++scanned_;
        yield();
        const std::size_t i = taken++;
        const bool kept = i + 1 >= stocks.size() || stop_asked(); // the stock the state is left with
        if (!kept && ahead && take(*ahead, i, rates)) {
            for (double r : rates)
                if (static_cast<float>(r) != NoValue) count(static_cast<float>(r));
        } else {
            if (kept)
                pass_stock(s, db_, table);
            else
                pass_closes(s, reader, table);
            for (int j = 2; j <= s.WaveTurnCount; ++j) {
                float r = turning_point_rate(table, j);
                if (r == NoValue) continue;
                count(r);
            }
        }
        progress(k);
    }
    ahead.reset();
    publish();
    if (stop_asked()) return ScanOutcome::Stopped;
    s.ScanBinPeak = *std::max_element(s.ScanBins.begin(), s.ScanBins.begin() + 2 * AllStockBinOffset + 1);
    s.ListCount = static_cast<std::int16_t>(scanned_);
    return ScanOutcome::Completed;
}

} // namespace swellmark
