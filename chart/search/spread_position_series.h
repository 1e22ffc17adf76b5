#pragma once
// The left chart of a spread ledger: the current date's closes by delivery month, one column per
// month (at most 24), one line per leg. SpreadPositionColumns decides the columns (merging the two
// legs' months); a SpreadPositionSeries draws one leg's line with a square at each point.
#include "model/polyline_chart.h"
#include "spread_doc.h"

#include <ledra/date.h>

#include <array>
#include <ostream>

namespace chart {

class SpreadPositionSeries : public PolylineChart {
public:
    static constexpr int MaxColumns = 24;

    SpreadPositionSeries(const SpreadDoc& document, int leg);

    // Always drawn: its values are read from the document as each column is drawn.
    bool IsBuilt() const override { return true; }
    bool ValueAt(double& value, int column) const override;
    int MarkerKind() const override { return 1; }
    // Over the positions around the current date at which each active rank held the same month.
    bool GetRange(double& min, double& max, int fromColumn, int toColumn) override;

    int leg() const { return leg_; }
    // Per column the rank index of the leg's contract shown there, -1 for none.
    std::array<int, MaxColumns> columnContract;

private:
    const SpreadDoc& document_;
    int leg_;
};

class SpreadPositionColumns {
public:
    static constexpr int MaxColumns = SpreadPositionSeries::MaxColumns;
    // No further contract: later than every real delivery month, never labelled.
    static const ledra::Month Sentinel;

    // Rebuilds the columns from the document's current date; series1 is null with one leg.
    void Rebuild(const SpreadDoc& document, SpreadPositionSeries& series0, SpreadPositionSeries* series1);
    // The month number of a column, nothing for the sentinel; the grid line through the centre.
    int WriteAxisLabel(std::ostream& out, int column) const;

    int count() const { return count_; }
    ledra::Month month(int column) const { return months_[column]; }

private:
    std::array<ledra::Month, MaxColumns> months_{};
    int count_ = 0;
};

} // namespace chart
