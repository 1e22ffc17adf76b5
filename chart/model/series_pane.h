#pragma once
// What a series asks of the pane that holds it and of the pane's view while it draws: the y of a
// value, the column width, the scale ends, the default pens for its place in the pane, the view's
// end and base columns and the width of the value-scale strip. The chart panes implement it;
// tests use a fake.
#include <platform/ui/canvas.h>

#include <optional>

namespace chart {

class ChartSeries;

struct SeriesPen {
    platform::ui::PenStyle style = platform::ui::PenStyle::Solid;
    int width = 1;
    platform::ui::Colorref color = 0;
    bool operator==(const SeriesPen&) const = default;
};

struct SeriesBrush {
    std::optional<platform::ui::Colorref> color; // nothing: hollow
    bool operator==(const SeriesBrush&) const = default;
};

class SeriesPane {
public:
    virtual ~SeriesPane() = default;

    // The y of a value in the pane, logarithmic when the pane is.
    virtual int ValueToY(double value) const = 0;
    virtual int GetColumnWidth() const = 0;
    virtual double GetMinimum() const = 0;
    virtual double GetMaximum() const = 0;
    virtual bool IsLogarithmic() const = 0;
    // The series' place in the pane's list, which picks its default pens.
    virtual int IndexOfSeries(const ChartSeries* series) const = 0;
    virtual void GetPens(SeriesPen& pen, SeriesBrush& brush, int index, bool printing) const = 0;
    // One past the last visible column.
    virtual int GetEndColumn() const = 0;
    virtual int GetScaleWidth() const = 0;
    // The column differences are taken against; -1 when none.
    virtual int GetBaseColumn() const = 0;
    // A block a series drew in the value-scale strip (the volume-at-price histogram): the
    // scale's labels keep clear of it.
    virtual void MarkScaleStrip(const platform::ui::Rect& /*mark*/) {}
};

} // namespace chart
