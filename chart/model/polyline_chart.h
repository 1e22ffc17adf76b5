#pragma once
// Series drawn as a line through the values of consecutive columns, with an optional square
// marker at each point. Missing values (and values not above 0 in a logarithmic pane) do not
// break the line: the next value joins the previous point.
#include "model/chart_series.h"

namespace chart {

// The value text of a line or bar value: whole numbers from 10000 away from 0, else four
// significant digits.
void WriteLineValueText(std::ostream& out, double value);

// The value text of a column of a line or bar series: its value, or its difference to the view's
// base column; "*" when a value is missing.
template <class Chart> void WriteColumnValue(std::ostream& out, const Chart& chart, int column) {
    int base = chart.pane ? chart.pane->GetBaseColumn() : -1;
    double value = 0;
    double baseValue = 0;
    if (!chart.ValueAt(value, column) || (base >= 0 && !chart.ValueAt(baseValue, base))) {
        out << '*';
        return;
    }
    WriteLineValueText(out, value - baseValue);
}

class PolylineChart : public ChartSeries {
public:
    void Draw(platform::ui::Canvas& dc, int column, int x) override;
    void BeginDraw(platform::ui::Canvas& dc, int firstColumn, int x) override;
    void EndDraw(platform::ui::Canvas& dc, int lastColumn, int x) override;
    void WriteValue(std::ostream& out, int column) override;

    virtual bool ValueAt(double& value, int column) const = 0;
    // 0 no marker, 1 a square at each point.
    virtual int MarkerKind() const { return 0; }

private:
    int markerKind_ = 0;
    bool penDown_ = false;
    platform::ui::Point last_;
};

} // namespace chart
