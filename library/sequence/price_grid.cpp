/*
 * Draws the recent high-low ranges as a grid of marked cells, one row a day with the newest first
 * and columns on a logarithmic price scale. set first finds the lowest and highest price of the
 * days asked for, derives the scale from them, then walks back from pos filling rows. Printing
 * turns the grid: columns become lines with the highest price on top, and the oldest row stands at
 * the left.
 */
#include <ledra/price_grid.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace ledra {

namespace {

// A negative size becomes 0 before the conversion to size_t, where it would turn into a huge cell
// count; set then returns at once.
int clamp_size(int n) {
    return n > 0 ? n : 0;
}

} // namespace

PriceGrid::PriceGrid(RealSequence& high, RealSequence& low, int rows, int columns)
    : cells_(static_cast<std::size_t>(clamp_size(rows)) * clamp_size(columns)), rows_(clamp_size(rows)),
      columns_(clamp_size(columns)), high_(high), low_(low), mark_(low), with_mark_(false) {}

PriceGrid::PriceGrid(RealSequence& high, RealSequence& low, RealSequence& mark, int rows, int columns)
    : cells_(static_cast<std::size_t>(clamp_size(rows)) * clamp_size(columns)), rows_(clamp_size(rows)),
      columns_(clamp_size(columns)), high_(high), low_(low), mark_(mark), with_mark_(true) {}

// Only positive prices have a place on a logarithmic scale.
bool PriceGrid::has_price(const RealSequence& s, int pos) const {
    return pos >= 0 && pos < RealSequence::Size && s.is_inbound(pos) && s.is_valid(pos) && s.get(pos) > 0;
}

// Days before the first asked for may lie outside [lo, hi]: their columns are held to the grid,
// before the conversion to an integer, which is undefined for values out of its range.
int PriceGrid::column_of(float x, float base, float step) const {
    float c = (std::log(x) - base) / step;
    // The negated test also catches a NaN, which a plain c < 0 would let through to the
    // conversion.
    if (!(c >= 0)) return 0;
    if (c >= static_cast<float>(columns_ - 1)) return columns_ - 1;
    return static_cast<int>(c);
}

int PriceGrid::set(int pos, int days, bool skip_invalid) {
    std::fill(cells_.begin(), cells_.end(), 0.0f);
    if (rows_ == 0 || columns_ == 0) return 0;
    int first = std::max(pos - days + 1, low_.begin());

    float lo = 0, hi = 0;
    bool any = false;
    for (int p = std::max(first, 0); p <= pos && p < RealSequence::Size; ++p) {
        if (!has_price(low_, p) || !has_price(high_, p)) continue;
        float l = low_.get(p), h = high_.get(p);
        if (!any || l < lo) lo = l;
        if (!any || h > hi) hi = h;
        any = true;
    }
    if (!any) return 0;

    // With a single price the step would be 0 and column_of would divide by it, so the middle
    // column is marked in all rows instead.
    if (hi == lo) {
        for (int r = 0; r < rows_; ++r)
            mark(r, columns_ / 2);
        return rows_;
    }

    const float base = std::log(lo);
    // With lo 100, hi 400 and two columns the step is log 2: a price of 300 gives 1.58 and falls
    // in column 1, while 400 gives 2 and is held to column 1.
    const float step = (std::log(hi) - base) / static_cast<float>(columns_);
    int count = 0;
    int row = 0;
    bool mark_done = !with_mark_;
    int p = pos;
    while (row < rows_) {
        if (!has_price(low_, p) || !has_price(high_, p)) {
            if (--p < first) break;
            // With skip_invalid a day without prices leaves an empty row; without it the next
            // priced day takes that row.
            if (skip_invalid) ++row;
            continue;
        }
        if (!mark_done) {
            mark_done = true;
            if (has_price(mark_, p)) {
                mark(0, column_of(mark_.get(p), base, step));
                count = 1;
            }
            // The mark has row 0 to itself, even when it has no price that day, so the day's own
            // range goes into row 1.
            if (++row >= rows_) break;
        }
        int from = column_of(low_.get(p), base, step);
        int to = column_of(high_.get(p), base, step);
        for (int c = from; c <= to; ++c)
            mark(row, c);
        if (to >= from) count += to - from + 1;
        // Priced days older than first still fill rows that are left, down to the start of the low
        // series.
        if (--p < low_.begin()) break;
        ++row;
    }
    return count;
}

std::ostream& operator<<(std::ostream& os, const PriceGrid& grid) {
    const float* cells = grid.data();
    for (int c = grid.columns() - 1; c >= 0; --c) {
        for (int r = grid.rows() - 1; r >= 0; --r)
            os << (cells[static_cast<std::size_t>(r) * grid.columns() + c] != 0 ? '+' : ' ');
        os << '\n';
    }
    return os;
}

} // namespace ledra
