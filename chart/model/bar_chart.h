#pragma once
// Series drawn as one bar per column from a base level: the pane's minimum when it is 0 or more,
// its maximum when that is 0 or less, else 0. Values beyond the base are not drawn.
#include "model/chart_series.h"

namespace chart {

class BarChart : public ChartSeries {
public:
    void Draw(platform::ui::Canvas& dc, int column, int x) override;
    void WriteValue(std::ostream& out, int column) override;

    virtual bool ValueAt(double& value, int column) const = 0;
};

} // namespace chart
