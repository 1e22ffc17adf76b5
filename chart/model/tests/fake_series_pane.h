/*
 * Test doubles for the pane and the preferences that a chart series consults. Nearly every
 * override returns a public field, so a test changes the answer by assigning the field before it
 * calls the series. ValueToY and GetPens compute their results from those fields, and
 * IndexOfSeries gives the same index for any series.
 */
#pragma once
// A pane for series tests: y = top - value (or a log scale), fixed view services, pens recorded.
#include "model/chart_series.h"
#include "model/series_preferences.h"

#include <cmath>

namespace chart {

struct FakeSeriesPane : SeriesPane {
    int width = 8;
    double minimum = 0;
    double maximum = 200;
    bool logarithmic = false;
    int endColumn = 100;
    int scaleWidth = 56;
    int baseColumn = -1;
    int top = 300;
    SeriesPen viewPen{platform::ui::PenStyle::Dash, 3, 0x123456};

    // Larger values lie higher, and the cast truncates toward zero. With top 300, value 100 gives
    // y 200 on the linear scale and 300 - 100 * 2 = 100 on the log scale, which needs a value
    // above zero.
    int ValueToY(double value) const override {
        return logarithmic ? static_cast<int>(top - 100 * std::log10(value)) : static_cast<int>(top - value);
    }
    int GetColumnWidth() const override { return width; }
    double GetMinimum() const override { return minimum; }
    double GetMaximum() const override { return maximum; }
    bool IsLogarithmic() const override { return logarithmic; }
    int IndexOfSeries(const ChartSeries*) const override { return 2; }
    // The width carries the arguments back to the test: index 2 gives width 2 on screen and 12
    // when printing, and the width set in viewPen is overwritten.
    void GetPens(SeriesPen& pen, SeriesBrush& brush, int index, bool printing) const override {
        pen = viewPen;
        pen.width = index + (printing ? 10 : 0);
        brush.color = viewPen.color;
    }
    int GetEndColumn() const override { return endColumn; }
    int GetScaleWidth() const override { return scaleWidth; }
    int GetBaseColumn() const override { return baseColumn; }
};

struct FakeSeriesPreferences : SeriesPreferences {
    bool adjust = true;
    bool named = true;
    bool barchart = false;
    int histogramTerm = 250;
    bool AdjustExrights() const override { return adjust; }
    bool NameOnPropertyPane() const override { return named; }
    bool UseBarchart() const override { return barchart; }
    int MaxHistogramTerm() const override { return histogramTerm; }
};

} // namespace chart
