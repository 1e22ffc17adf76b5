#pragma once
// A chart document as a table: one row per date column of the chart, the date first, then one
// column per sequence of the chart's series in the property tree's order. Its selected cell, the
// chart's cursor and the tree's selection follow each other without notifying back.
#include "frame/property_tree.h"

#include <ledra/sequence_set.h>
#include <platform/ui/grid/selection_table.h>

#include <vector>

namespace chart {

// What the table reads of its chart document.
class IndicatorTableLinks {
public:
    virtual ~IndicatorTableLinks() = default;
    virtual ledra::SequenceSet* GetSequenceSet() = 0;
    virtual ChartView* GetChartView() = 0;
    virtual PropertyTree* GetPropertyTree() = 0;
    // Whether Shift is down now (the chart's selection is extended).
    virtual bool IsShiftDown() = 0;
    // Brings the chart frame of the document to the front.
    virtual void ActivateChartFrame() = 0;
};

class IndicatorTable : public platform::ui::SelectionTable {
public:
    static constexpr int IdShowChart = 32794;

    explicit IndicatorTable(IndicatorTableLinks& links) : links_(links) {}

    int SeriesColumn();
    void FollowTreeSelection();
    void FollowCursor(int row);

    bool OnCommand(int id) override;

    const std::vector<ChartSeries*>& GetOwners() const { return owners_; }

protected:
    void GetSize(int& rows, int& columns) override;
    void WriteCell(std::ostream& out, platform::ui::Colorref& color, int row, int column) override;
    void GetExportRange(int& firstRow, int& endRow, int& firstColumn, int& endColumn) override;
    void GetInitialSelection(int& row, int& column) override;
    bool IsSelectable(int /*row*/, int column) override { return column != 0; }
    void Activate(int /*row*/, int /*column*/, unsigned /*flags*/) override {}
    void OnSelectionChanged(int row, int column) override;

private:
    IndicatorTableLinks& links_;
    std::vector<ledra::RealSequence*> sequences_;
    std::vector<ChartSeries*> owners_;
};

} // namespace chart
