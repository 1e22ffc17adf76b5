#pragma once
// Series of four prices per column, drawn as candles or as bars with open and close ticks, with a
// histogram of the volume traded at each price level over the last columns, drawn in the
// value-scale strip beside the last column.
#include "model/chart_series.h"
#include "model/series_preferences.h"

#include <cstdint>

namespace chart {

class OHLCChart : public ChartSeries {
public:
    static constexpr int MaxBoundaries = 75;
    static constexpr int MaxBuckets = 74;

    explicit OHLCChart(const SeriesPreferences& preferences) : preferences_(preferences) {}

    void Draw(platform::ui::Canvas& dc, int column, int x) override;
    void BeginDraw(platform::ui::Canvas& dc, int firstColumn, int x) override;
    void EndDraw(platform::ui::Canvas& dc, int lastColumn, int x) override;
    void WriteValue(std::ostream& out, int column) override;

    virtual void DrawGlyph(platform::ui::Canvas& dc, int x, double open, double high, double low, double close) = 0;
    virtual bool GetOHLCV(double& open, double& high, double& low, double& close, double& volume, int column) const = 0;

    // The histogram as the last run left it.
    int BoundaryCount() const { return boundaryCount_; }
    float Boundary(int i) const { return boundaries_[i]; }
    float BucketVolume(int i) const { return volumes_[i]; }
    float LargestVolume() const { return largestVolume_; }

private:
    const SeriesPreferences& preferences_;
    float boundaries_[MaxBoundaries] = {};
    std::int32_t boundaryCount_ = 0;
    float volumes_[MaxBuckets] = {};
    float largestVolume_ = 0;
    std::int32_t firstCountedColumn_ = 0;
};

class OHLCBarChart : public OHLCChart {
public:
    using OHLCChart::OHLCChart;
    void DrawGlyph(platform::ui::Canvas& dc, int x, double open, double high, double low, double close) override;
};

class OHLCCandleChart : public OHLCChart {
public:
    using OHLCChart::OHLCChart;
    void DrawGlyph(platform::ui::Canvas& dc, int x, double open, double high, double low, double close) override;
};

} // namespace chart
