#pragma once
// PolylineChart: a chart whose series are connected lines through one value a bar, optionally
// with a small square on every point.
#include "chart_window.h"

namespace morvid {

class PolylineChart : public ChartWindow {
public:
    using ChartWindow::ChartWindow;

protected:
    // The value of a series at a bar; false when the bar has none.
    virtual bool GetSeriesValue(int series, int bar, double& value);
    // 0 a plain line, 1 a square on every point.
    virtual int GetSeriesMark(int series);

    void BeginSeries(platform::ui::Canvas& dc, int series, int first) override;
    void DrawSeriesPoint(platform::ui::Canvas& dc, int series, int bar) override;

    int mark_kind_ = 0;
    bool new_line_ = true;
};

} // namespace morvid
