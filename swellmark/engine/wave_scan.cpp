#include "engine/wave_scan.h"

#include "engine/code_order.h"
#include "engine/rate_histogram.h"
#include "engine/wave_turning_points.h"

#include <algorithm>

namespace swellmark {

WaveScan::WaveScan(SwellState& state, DbIo& db, ScanHooks hooks) : AllStockScan(state, db, std::move(hooks)) {}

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

    TurningPointTable table = s.scan_turning_points();
    for (int k = 1; k <= s.listed_count(); ++k) {
        s.ChosenCode = s.ListCodes[k];
        s.set_chosen_name(s.ListNames[k]);
        if (!scan_takes_code(s.ChosenCode, WaveScanPassesOver) || stop_asked()) continue;
        ++scanned_;
        yield();
        db_.LoadPrices(s);
        s.WaveFirstDay = 1;
        s.WaveLastDay = s.DayCount;
        AdjustForExRights(s);
        s.WaveFirstDay = FindWaveTurningPoints(s, table, s.WaveFirstDay, s.WaveLastDay);
        for (int j = 2; j <= s.WaveTurnCount; ++j) {
            float r = turning_point_rate(table, j);
            if (r == NoValue) continue;
            statistics.add(r);
            ++s.ScanBins[rate_bin(r, s.ScanBinOffset)];
        }
        progress(k);
    }
    publish();
    if (stop_asked()) return ScanOutcome::Stopped;
    s.ScanBinPeak = *std::max_element(s.ScanBins.begin(), s.ScanBins.begin() + 2 * AllStockBinOffset + 1);
    s.ListCount = static_cast<std::int16_t>(scanned_);
    return ScanOutcome::Completed;
}

} // namespace swellmark
