#pragma once
// The three drawing kinds between ChartWindow and the concrete charts: a line through one value
// per column with optional square markers, candles for series 0, and bars from the base line.
#include "views/chart_window.h"

namespace corspr {

class PolylineChart : public ChartWindow {
public:
    using ChartWindow::ChartWindow;

protected:
    // False: no value in that column (the line bridges it).
    virtual bool get_value(double& value, int series, int column) = 0;
    // 0 no marker, 1 a square at every point.
    virtual void marker_kind(int& kind, int) { kind = 0; }

    void begin_series(platform::ui::Canvas& dc, int series, int first) override;
    void draw_column(platform::ui::Canvas& dc, int series, int column) override;

private:
    int marker_ = 0;
    bool pen_up_ = true;
};

class CandleChart : public PolylineChart {
public:
    using PolylineChart::PolylineChart;

protected:
    virtual bool get_four_prices(double& open, double& high, double& low, double& close, int column) = 0;
    void draw_column(platform::ui::Canvas& dc, int series, int column) override;
};

class BarChart : public ChartWindow {
public:
    using ChartWindow::ChartWindow;

protected:
    virtual bool get_value(double& value, int series, int column) = 0;
    void draw_column(platform::ui::Canvas& dc, int series, int column) override;
};

} // namespace corspr
