/*
 * Lines up the legs' contracts by delivery month and serves each leg's closes and value range to
 * the chart. Rebuild fills months_ and the series' columnContract for the document's current date;
 * ValueAt then turns a column into a rank and reads the close from the document at that moment.
 * Rebuild has to run again after a date change, or the new date's closes would stand under the old
 * months.
 */
#include "spread_position_series.h"

#include <algorithm>

namespace chart {

namespace {

bool has_value(const ledra::RealSequence* s, int pos) {
    return s && pos >= 0 && s->is_inbound(pos) && s->is_valid(pos);
}

// The delivery month of a leg's rank at the current date, the sentinel when it has no value.
ledra::Month month_of(const SpreadDoc& document, int leg, int rank) {
    const int p = document.DataPosition();
    if (rank >= document.ActiveContracts(leg)) return SpreadPositionColumns::Sentinel;
    const auto* s = document.Contract(leg, rank);
    return has_value(s, p) ? s->delivery(p) : SpreadPositionColumns::Sentinel;
}

} // namespace

const ledra::Month SpreadPositionColumns::Sentinel(2027, 12);

SpreadPositionSeries::SpreadPositionSeries(const SpreadDoc& document, int leg) : document_(document), leg_(leg) {
    columnContract.fill(-1);
}

bool SpreadPositionSeries::ValueAt(double& value, int column) const {
    if (column < 0 || column >= MaxColumns || columnContract[column] < 0) return false;
    const auto* s = document_.Contract(leg_, columnContract[column]);
    const int p = document_.DataPosition();
    if (!has_value(s, p)) return false;
    value = s->get(p) * document_.Ratio(leg_);
    return true;
}

// The column arguments are ignored: the active ranks with a value at the current date decide the
// range. min and max are written only when the result is true.
bool SpreadPositionSeries::GetRange(double& min, double& max, int, int) {
    const int p = document_.DataPosition();
    const double ratio = document_.Ratio(leg_);
    bool found = false;
    for (int rank = 0; rank < document_.ActiveContracts(leg_); ++rank) {
        const auto* s = document_.Contract(leg_, rank);
        if (!has_value(s, p)) continue;
        const ledra::Month month = s->delivery(p);
        // The run of positions around p at which this rank held the same contract.
        int from = p;
        for (int pos = p - 1; pos >= s->begin(); --pos) {
            // An invalid position is passed over without ending the run; only another month ends
            // it. With p at 10, the same month at 8, 9 invalid and another month at 7, from
            // becomes 8.
            if (!s->is_valid(pos)) continue;
            if (s->delivery(pos) != month) break;
            from = pos;
        }
        int to = p + 1;
        for (int pos = p + 1; pos < s->end(); ++pos) {
            if (!s->is_valid(pos)) continue;
            if (s->delivery(pos) != month) break;
            to = pos + 1;
        }
        float low = 0, high = 0;
        if (!s->range(low, high, from, to)) continue;
        const double a = low * ratio, b = high * ratio;
        // A negative ratio swaps the ends: 100 and 120 times -1 give a = -100 and b = -120, so lo
        // has to be b.
        const double lo = std::min(a, b), hi = std::max(a, b);
        if (!found || lo < min) min = lo;
        if (!found || hi > max) max = hi;
        found = true;
    }
    return found;
}

void SpreadPositionColumns::Rebuild(const SpreadDoc& document, SpreadPositionSeries& series0,
                                    SpreadPositionSeries* series1) {
    series0.columnContract.fill(-1);
    if (series1) series1->columnContract.fill(-1);
    months_.fill(ledra::Month());
    count_ = 0;
    if (!series1 || document.legCount() < 2) {
        // One leg keeps a column for each rank up to the limit, even a rank without a value; its
        // month is then the sentinel and gets no label.
        for (int i = 0; i < std::min(document.ActiveContracts(0), MaxColumns); ++i) {
            months_[i] = month_of(document, 0, i);
            series0.columnContract[i] = i;
            count_ = i + 1;
        }
        return;
    }
    // Merges the legs in rank order: months 3 and 6 against 6 and 9 give the columns 3, 6 and 9,
    // with both legs in the middle one. next holds the rank each leg places next. A rank without a
    // value reads as the sentinel and is not stepped over, so that leg's later ranks get no column
    // either.
    int next[2] = {0, 0};
    while (count_ < MaxColumns) {
        const ledra::Month m0 = month_of(document, 0, next[0]);
        const ledra::Month m1 = month_of(document, 1, next[1]);
        if (m0 == Sentinel && m1 == Sentinel) break;
        if (m0 == m1) {
            months_[count_] = m0;
            series0.columnContract[count_] = next[0]++;
            series1->columnContract[count_] = next[1]++;
        } else if (m0 < m1) {
            months_[count_] = m0;
            series0.columnContract[count_] = next[0]++;
        } else {
            months_[count_] = m1;
            series1->columnContract[count_] = next[1]++;
        }
        ++count_;
    }
}

int SpreadPositionColumns::WriteAxisLabel(std::ostream& out, int column) const {
    if (column < 0 || column >= count_) return 0;
    if (months_[column] != Sentinel) out << months_[column].month();
    return 1;
}

} // namespace chart
