#pragma once
// One horizontal band of a chart view: an ordered list of series drawn over one value scale,
// automatic from the series' values over the visible columns or partly or wholly fixed by the
// user, linear or logarithmic. Derived panes add a name and stored settings; the virtual
// operations are a contract in their order.
#include "view/chart_view_services.h"
#include "view/linked_list.h"

#include <model/chart_series.h>
#include <model/pane_record.h>
#include <model/series_pane.h>

#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace chart {

class ChartView;

// What the scale dialog edits; the flags as the check boxes hold them.
struct PaneScaleForm {
    double maximum = 0;
    double minimum = 0;
    double step = 0;
    int logarithmic = 0;
    int maximumFixed = 0;
    int minimumFixed = 0;
    int stepFixed = 0;
};

// The scale dialog's edits and check boxes (the checks move the focus to them).
enum PaneScaleControl : int {
    ScaleMinimumEdit = 1001,
    ScaleMaximumEdit = 1003,
    ScaleStepEdit = 1005,
    ScaleLogarithmicCheck = 1006,
    ScaleMinimumFixedCheck = 1009,
    ScaleMaximumFixedCheck = 1010,
    ScaleStepFixedCheck = 1012,
};

struct PaneScaleRefusal {
    const char* message;
    int focus;
};

class ChartPane : public SeriesPane {
public:
    ChartPane() = default;
    ChartPane(const ChartPane&) = delete;
    ChartPane& operator=(const ChartPane&) = delete;

    // Frees the series first to last.
    ~ChartPane() override;
    // Runs the scale dialog.
    virtual void Settings();
    // The settings a derived pane keeps; untouched when it keeps none.
    virtual void GetStoredScale(PaneScaleSettings& settings) = 0;
    // Every series' value text at the column, each followed by a blank.
    virtual void WriteValues(std::ostream& out, int column);
    // The label of a grid value.
    virtual void WriteScaleValue(std::ostream& out, double value);
    virtual std::string GetName() const;
    virtual void SetName(const std::string& name);
    // The series over the columns [from, to).
    virtual void Draw(platform::ui::Canvas& dc, int from, int to);

    void ResetScale();
    void ComputeSpan();
    // The padded value range of the series over [from, to); false when none has one.
    bool GetRange(double& minimum, double& maximum, int from, int to);
    // Fits the ends that are not fixed; true when the scale changed.
    bool AutoRange(int from, int to);
    void Refresh();
    // Horizontal grid lines; the caller has the scale pen selected. Their value labels are drawn
    // once the series have drawn (DrawScaleLabels), so that they keep clear of what a series drew
    // in the scale strip.
    void DrawScale(platform::ui::Canvas& dc, int left, int right);
    void DrawScaleLabels(platform::ui::Canvas& dc, int left, int right);
    void MarkScaleStrip(const platform::ui::Rect& mark) override;

    // The pane takes the series, placed before `before` (at the end when null or not of this pane).
    ChartSeries& InsertSeries(ChartSeries* before, std::unique_ptr<ChartSeries> series);
    ChartSeries& AppendSeries(std::unique_ptr<ChartSeries> series) { return InsertSeries(nullptr, std::move(series)); }
    // Frees the series.
    void RemoveSeries(ChartSeries* series);
    void MoveSeriesDown(ChartSeries* series, bool select);
    // The replacement takes the old series' place and tree item; the old one is freed.
    void ReplaceSeries(ChartSeries* old, std::unique_ptr<ChartSeries> replacement);

    // Whether the scale can place anything: a span of 0 or not finite draws no grid and no series.
    bool HasUsableSpan() const;
    // The first of the dialog's checks the form fails, if any.
    std::optional<PaneScaleRefusal> CheckScaleForm(const PaneScaleForm& form);
    PaneScaleForm GetScaleForm() const;
    void ApplyScaleForm(const PaneScaleForm& form);

    // SeriesPane
    int ValueToY(double value) const override;
    int GetColumnWidth() const override;
    double GetMinimum() const override { return scale_.minimum; }
    double GetMaximum() const override { return scale_.maximum; }
    bool IsLogarithmic() const override { return scale_.logarithmic; }
    int IndexOfSeries(const ChartSeries* series) const override;
    void GetPens(SeriesPen& pen, SeriesBrush& brush, int index, bool printing) const override;
    int GetEndColumn() const override;
    int GetScaleWidth() const override;
    int GetBaseColumn() const override;

    double YToValue(int y) const;

    ChartView* GetView() const { return view_; }
    ChartPane* GetNext() const { return next_; }
    ChartPane* GetPrevious() const { return previous_; }
    ChartSeries* GetFirstSeries() const { return firstSeries_; }
    ChartSeries* GetLastSeries() const { return lastSeries_; }
    int GetSeriesCount() const { return static_cast<int>(series_.size()); }
    const PaneScaleSettings& GetScale() const { return scale_; }
    double GetSpan() const { return span_; }
    int GetTop() const { return top_; }
    int GetHeight() const { return height_; }
    void SetTop(int top) { top_ = top; }
    void SetHeight(int height) { height_ = height; }

    // The pane's item in the property tree, when there is one.
    void* treeItem = nullptr;

private:
    friend class ChartView;
    template <typename T> friend struct ListLinks;
    using SeriesList = std::list<std::unique_ptr<ChartSeries>>;
    SeriesList::iterator Find(const ChartSeries* series);
    // Sets the series' previous and next links and the first and last pointers from the list.
    void Relink();

    // The grid values of the scale, bottom to top.
    std::vector<double> ScaleValues() const;

    ChartView* view_ = nullptr;
    // What the series drew in the value-scale strip during the last drawing.
    std::vector<platform::ui::Rect> scaleMarks_;
    ChartPane* previous_ = nullptr;
    ChartPane* next_ = nullptr;
    // The series in their order, owned here; the links mirror this order for walking the pane.
    SeriesList series_;
    ChartSeries* firstSeries_ = nullptr;
    ChartSeries* lastSeries_ = nullptr;
    PaneScaleSettings scale_;
    double span_ = 0;
    int top_ = 0;
    int height_ = 0;
    int savedTop_ = 0;
    int savedHeight_ = 0;
};

} // namespace chart
