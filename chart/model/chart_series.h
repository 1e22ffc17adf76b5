#pragma once
// Everything drawn in a chart pane is a ChartSeries: it knows its pane, its item in the property
// tree and its neighbours in the pane's list, draws itself column by column on a Canvas, writes
// its value for a column as text, reports its value range and hands out its definition and its
// sequences. The operations keep the order and base behaviour every derived class relies on.
#include "model/series_definition.h"
#include "model/series_pane.h"

#include <ledra/sequence.h>

#include <ostream>
#include <string>
#include <vector>

namespace chart {

// The series' item in the property tree, opaque to the model.
using SeriesTreeItem = void*;

class ChartSeries {
public:
    ChartSeries() = default;
    ChartSeries(const ChartSeries&) = delete;
    ChartSeries& operator=(const ChartSeries&) = delete;

    // Draws the column whose left edge is at x.
    virtual void Draw(platform::ui::Canvas& dc, int column, int x) = 0;
    // Called before and after a pane draws a run of columns.
    virtual void BeginDraw(platform::ui::Canvas& dc, int firstColumn, int x);
    virtual void EndDraw(platform::ui::Canvas& dc, int lastColumn, int x);
    // The view's pens for the series' place in its pane.
    virtual void SelectPens(SeriesPen& pen, SeriesBrush& brush, bool printing);
    virtual bool IsReserved() const { return false; }
    virtual bool Build(const SeriesDefinition& definition, int chartStep);
    virtual bool IsBuilt() const;
    virtual const std::string& GetName() const;
    virtual void SetName(const char* name);
    virtual void WriteValue(std::ostream& out, int column);
    // The range of the values over columns [fromColumn, toColumn).
    virtual bool GetRange(double& min, double& max, int fromColumn, int toColumn) = 0;
    virtual ~ChartSeries();
    // 1: appends the series' sequences to the list and returns how many; other values give 0.
    virtual int Query(int what, std::vector<ledra::RealSequence*>& sequences);
    virtual bool IsPercentage() const;
    // The definition the series was built from, which the chart file writer reads and updates;
    // null for a series without one.
    virtual SeriesDefinition* Definition();

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    int ValueToY(double value) const { return pane->ValueToY(value); }
    int GetColumnWidth() const { return pane->GetColumnWidth(); }

    // Read and written by the pane that holds the series.
    SeriesPane* pane = nullptr;
    SeriesTreeItem treeItem = nullptr;
    ChartSeries* next = nullptr;
    ChartSeries* previous = nullptr;

private:
    bool visible_ = true;
};

// The definition's own pen and brush: the print or the screen pen, solid in its colour; false for
// the automatic colour, which leaves the view's pens to the caller.
bool SelectDefinitionPens(const SeriesDefinition& definition, SeriesPen& pen, SeriesBrush& brush, bool printing);

} // namespace chart
