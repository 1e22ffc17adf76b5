#pragma once
// PriceGrid: the recent days of a high and a low series laid over a grid of logarithmic price
// steps (row 0 the newest day, column 0 the lowest step), printed as a character chart. The
// three-series form first marks the latest value of a mark series in row 0.
#include <ledra/sequence.h>

#include <iosfwd>
#include <vector>

namespace ledra {

class PriceGrid {
public:
    PriceGrid(RealSequence& high, RealSequence& low, int rows, int columns);
    PriceGrid(RealSequence& high, RealSequence& low, RealSequence& mark, int rows, int columns);
    PriceGrid(const PriceGrid&) = delete;
    PriceGrid& operator=(const PriceGrid&) = delete;
    ~PriceGrid() = default;

    // Row r, column c at index r x columns + c: 1 where marked, 0 elsewhere.
    const float* data() const { return cells_.data(); }
    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // Fills the grid for the days ending at pos; returns the number of cells marked.
    int set(int pos, int days, bool skip_invalid);

private:
    bool has_price(const RealSequence& s, int pos) const;
    int column_of(float x, float base, float step) const;
    void mark(int row, int column) { cells_[static_cast<std::size_t>(row) * columns_ + column] = 1; }

    std::vector<float> cells_;
    int rows_;
    int columns_;
    RealSequence& high_;
    RealSequence& low_;
    RealSequence& mark_;
    bool with_mark_;
};

std::ostream& operator<<(std::ostream& os, const PriceGrid& grid);

} // namespace ledra
