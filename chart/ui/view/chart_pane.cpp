/*
 * Owns the series of one chart pane, draws them and converts between values and vertical
 * positions. The limits, fixed or taken from the visible columns, give a span, and the drawing and
 * conversion methods depend on that span being up to date. Series are owned by a list, while
 * drawing follows raw links between them that are rebuilt after each change of the list. The scale
 * lines are drawn first, then blocks may be marked in the scale strip, and the labels come last
 * because they avoid those marks. Most methods also work without a view, with fallback values or
 * by doing nothing.
 */
#include "view/chart_pane.h"

#include "view/chart_view.h"

#include <ledra/stock.h>
#include <platform/ui/drawn_labels.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <sstream>

namespace chart {

namespace {

// Coordinates from values and files stay this far from the pane.
constexpr double CoordinateLimit = 16777216.0;
// A fixed step giving more lines than this uses the automatic grid.
constexpr double MaximumFixedLines = 1000;

// Converting a double beyond the float range is undefined, so the float-based grid functions are
// called only after this check. NaN and infinity fail it as well.
bool FitsFloat(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

} // namespace

// Frees the series from the front, one by one, while the pane's other members still exist.
ChartPane::~ChartPane() {
    while (!series_.empty())
        series_.pop_front();
}

// Compares addresses and returns the end of the list for a series that is not here. Callers that
// dereference or erase the result check the series' pane first.
ChartPane::SeriesList::iterator ChartPane::Find(const ChartSeries* series) {
    return std::find_if(series_.begin(), series_.end(), [series](const auto& s) { return s.get() == series; });
}

// Rebuilds the previous and next links and the two end pointers from the list. It has to run after
// each change of the list, because drawing, ranges and indexes follow the links. An empty list
// leaves both ends null.
void ChartPane::Relink() {
    ChartSeries* previous = nullptr;
    for (const auto& series : series_) {
        series->previous = previous;
        series->next = nullptr;
        if (previous) previous->next = series.get();
        previous = series.get();
    }
    firstSeries_ = series_.empty() ? nullptr : series_.front().get();
    lastSeries_ = previous;
}

// The host edits a copy of the settings, so a dialog that is cancelled leaves the scale as it was.
void ChartPane::Settings() {
    PaneScaleForm form = GetScaleForm();
    ChartHost* host = view_ ? view_->GetChartHost() : nullptr;
    if (host && host->edit_pane_scale(*this, form)) {
        ApplyScaleForm(form);
        Refresh();
        if (ChartViewDocument* document = view_->GetChartDocument()) document->SetModifiedFlag();
    }
}

void ChartPane::WriteValues(std::ostream& out, int column) {
    for (ChartSeries* series = firstSeries_; series; series = series->next) {
        series->WriteValue(out, column);
        out << ' ';
    }
}

// From 100000 up, values are rounded to whole numbers, as a stream's default six digits would turn
// 1234567 into 1.23457e+06. So 123456.7 is written as 123457.
void ChartPane::WriteScaleValue(std::ostream& out, double value) {
    if (value >= 100000) {
        // Volume sums pass 2^31: rounded in 64 bits, beyond that as a whole number in any case.
        const double rounded = value + 0.5;
        // The bound lies just under 2^63, so the cast cannot overflow.
        if (rounded < 9.2e18) {
            out << static_cast<std::int64_t>(rounded);
        } else {
            // A stream of its own keeps the fixed format and zero precision from staying set on
            // the caller's stream.
            std::ostringstream text;
            text.precision(0);
            text << std::fixed << std::trunc(rounded);
            out << text.str();
        }
    } else {
        out << value;
    }
}

std::string ChartPane::GetName() const {
    return {};
}

void ChartPane::SetName(const std::string&) {}

// Draws columns from up to but not including to. A series that is not built still gets its
// BeginDraw and EndDraw calls, but no columns. The canvas gets its brush back at the end.
void ChartPane::Draw(platform::ui::Canvas& dc, int from, int to) {
    if (!view_ || !HasUsableSpan() || to <= from) return;
    const int width = view_->GetColumnWidth();
    const int x = view_->ColumnToX(from);
    const auto savedBrush = dc.brush();
    for (ChartSeries* series = firstSeries_; series; series = series->next) {
        if (!series->IsVisible()) continue;
        SeriesPen pen;
        SeriesBrush brush;
        series->SelectPens(pen, brush, dc.is_printing());
        dc.set_pen(pen.style, pen.width, pen.color);
        dc.set_brush(brush.color);
        series->BeginDraw(dc, from, x);
        int xc = x;
        const bool built = series->IsBuilt();
        for (int c = from; c < to; ++c, xc += width) {
            if (built) series->Draw(dc, c, xc);
        }
        series->EndDraw(dc, to - 1, view_->ColumnToX(to - 1));
    }
    dc.set_brush(savedBrush);
}

// Stored settings are laid over the defaults, and the span is computed last because it depends on
// both.
void ChartPane::ResetScale() {
    scale_ = PaneScaleSettings{};
    GetStoredScale(scale_);
    ComputeSpan();
}

// The span is the distance between the limits in scale units: 250 for 100 to 350, or 2 for a
// logarithmic 10 to 1000. A step that is not fixed is chosen anew from the limits, and becomes 0
// when they do not fit a float.
void ChartPane::ComputeSpan() {
    span_ = scale_.logarithmic ? std::log10(scale_.maximum / scale_.minimum) : scale_.maximum - scale_.minimum;
    if (!scale_.stepFixed) {
        scale_.step = FitsFloat(scale_.minimum) && FitsFloat(scale_.maximum)
                          ? ledra::Stock::proportional_step(8, static_cast<float>(scale_.minimum),
                                                            static_cast<float>(scale_.maximum), false)
                          : 0;
    }
}

// Equal limits give a span of 0, and a logarithmic scale with a zero limit or limits of opposite
// sign gives infinity or NaN. Nothing can be placed on such a scale. A negative span passes.
bool ChartPane::HasUsableSpan() const {
    return std::isfinite(span_) && span_ != 0;
}

// Joins the ranges of the built series and adds a margin of a fiftieth of the difference, or 1
// when all values are equal: 100 to 200 becomes 98 to 202. Without any range it returns false and
// leaves the outputs untouched.
bool ChartPane::GetRange(double& minimum, double& maximum, int from, int to) {
    bool found = false;
    double low = 0, high = 0;
    for (ChartSeries* series = firstSeries_; series; series = series->next) {
        double a = 0, b = 0;
        if (!series->IsBuilt() || !series->GetRange(a, b, from, to)) continue;
        if (!found) {
            low = a;
            high = b;
            found = true;
        } else {
            low = std::min(low, a);
            high = std::max(high, b);
        }
    }
    if (!found) return false;
    const double d = high - low;
    const double pad = d == 0 ? 1 : d / 50;
    // The lower limit moves only if it keeps its sign. For 1 to 101 the margin is 2, so the
    // minimum stays 1 and the maximum becomes 103. Positive data thus never gets a minimum that a
    // logarithmic scale cannot show.
    if ((low - pad) * low > 0) low -= pad;
    high += pad;
    minimum = low;
    maximum = high;
    return true;
}

// Fits the limits that are not fixed to the given columns. It returns true only when one of them
// really moved, and then the span is already recomputed.
bool ChartPane::AutoRange(int from, int to) {
    if ((scale_.minimumFixed && scale_.maximumFixed) || !firstSeries_) return false;
    double minimum = 0, maximum = 0;
    if (!GetRange(minimum, maximum, from, to)) return false;
    const bool minimumMoves = !scale_.minimumFixed && scale_.minimum != minimum;
    const bool maximumMoves = !scale_.maximumFixed && scale_.maximum != maximum;
    if (!minimumMoves && !maximumMoves) return false;
    if (!scale_.minimumFixed) scale_.minimum = minimum;
    if (!scale_.maximumFixed) scale_.maximum = maximum;
    ComputeSpan();
    return true;
}

void ChartPane::Refresh() {
    if (!view_) return;
    AutoRange(view_->GetFirstColumn(), view_->GetEndColumn());
    // Needed even when AutoRange changed nothing: with both limits fixed, a new limit or a switch
    // to logarithmic reaches the span only here.
    ComputeSpan();
    if (ChartHost* host = view_->GetChartHost()) host->invalidate({}, true);
}

// Measures down from the maximum at the top edge. With limits 0 and 100, top 10, height 200 and no
// offset, 75 is a quarter of the way down and gives 10 + 50 = 60. On a logarithmic 10 to 1000, the
// value 100 lies halfway.
int ChartPane::ValueToY(double value) const {
    const int offset = view_ ? view_->GetVerticalOffset() : 0;
    const double base = static_cast<double>(top_) - offset;
    double t;
    if (scale_.logarithmic) {
        // Values the scale cannot place lie just below the pane.
        if (!(value > 0)) return static_cast<int>(base + height_ + 1);
        t = std::log10(scale_.maximum / value);
    } else {
        t = scale_.maximum - value;
    }
    double d = static_cast<double>(height_) * t / span_;
    // A zero span with the value at the maximum is 0 divided by 0; such a value goes just below
    // the pane.
    if (std::isnan(d)) d = height_ + 1;
    // Without the clamp, an infinite or huge distance would not fit an int and the cast would be
    // undefined.
    d = std::clamp(std::trunc(d), -CoordinateLimit, CoordinateLimit + height_);
    return static_cast<int>(base + d);
}

// The inverse of ValueToY, apart from the fraction of a pixel cut off there: 60 in the example
// above gives 75 again. A pane without height answers the maximum instead of dividing by zero.
double ChartPane::YToValue(int y) const {
    const int offset = view_ ? view_->GetVerticalOffset() : 0;
    if (height_ == 0) return scale_.maximum;
    const double t = (static_cast<double>(y) + offset - top_) * span_ / height_;
    return scale_.logarithmic ? scale_.maximum / std::pow(10.0, t) : scale_.maximum - t;
}

// Gives the values of the grid lines. A fixed step is walked directly unless it would give too
// many lines; 0 to 5000 in steps of 1 falls back to the automatic grid.
std::vector<double> ChartPane::ScaleValues() const {
    std::vector<double> values;
    const double step = scale_.step;
    const bool fixedWalk = scale_.stepFixed && std::isfinite(step) && step > 0 && std::isfinite(scale_.minimum) &&
                           std::isfinite(scale_.maximum) &&
                           (scale_.maximum - scale_.minimum) / step <= MaximumFixedLines;
    if (fixedWalk) {
        // Starts from the multiple of the step at or below the minimum, and that multiple itself
        // gets no line. For 120 to 300 in steps of 50 the base is 100 and the lines are 150, 200,
        // 250 and 300.
        const double base = std::floor(scale_.minimum / step) * step;
        for (int i = 1;; ++i) {
            const double v = base + i * step;
            // The count ends the walk even if rounding should keep the value from passing the
            // maximum.
            if (v > scale_.maximum || i > MaximumFixedLines + 2) break;
            values.push_back(v);
        }
    } else if (FitsFloat(scale_.minimum) && FitsFloat(scale_.maximum)) {
        float table[8];
        const float low = static_cast<float>(scale_.minimum);
        const float high = static_cast<float>(scale_.maximum);
        const int count = scale_.logarithmic ? ledra::Stock::logarithmic_grids(table, 8, low, high, 1.0f, false)
                                             : ledra::Stock::proportional_grids(table, 8, low, high, false);
        // The first grid entry is left out, and the second bound keeps the index inside the table
        // whatever count is returned.
        for (int i = 1; i < count && i < 8; ++i)
            values.push_back(table[i]);
    }
    return values;
}

void ChartPane::DrawScale(platform::ui::Canvas& dc, int left, int right) {
    // Cleared before the early return, so marks from an earlier drawing cannot push labels aside.
    scaleMarks_.clear();
    if (!view_ || !HasUsableSpan()) return;
    const bool printing = dc.is_printing();
    for (double v : ScaleValues()) {
        const int y = ValueToY(v);
        SeriesPen pen;
        SeriesBrush brush;
        // The zero line gets the axis pen, and the scale pen is set again right after it for the
        // lines that follow. The other lines rely on the pen the caller has set.
        if (v == 0) {
            view_->GetPens(pen, brush, AxisPen, printing);
            dc.set_pen(pen.style, pen.width, pen.color);
        }
        dc.line({left, y}, {right, y});
        if (v == 0) {
            view_->GetPens(pen, brush, ScalePen, printing);
            dc.set_pen(pen.style, pen.width, pen.color);
        }
    }
}

void ChartPane::DrawScaleLabels(platform::ui::Canvas& dc, int left, int right) {
    if (!view_ || !HasUsableSpan()) return;
    // Grid values closer than a label's height would stack their labels on each other; the
    // volume-at-price histogram shares the strip, and a label beside one of its blocks gives way.
    platform::ui::DrawnLabels labels(dc);
    for (const platform::ui::Rect& mark : scaleMarks_)
        labels.add_mark(mark);
    const int textHeight = view_->GetTextHeight();
    const int scaleWidth = view_->GetScaleWidth();
    for (double v : ScaleValues()) {
        const int y = ValueToY(v);
        std::ostringstream label;
        WriteScaleValue(label, v);
        const std::string text = label.str();
        if (text.empty()) continue;
        platform::ui::Rect box{0, y - textHeight / 2, scaleWidth - 2, y + textHeight / 2};
        // A plot that starts at 0 has its scale strip on the right. With right at 500 and a strip
        // width of 60, the box runs from 503 to 561 and the text is left-aligned; otherwise it
        // runs from 0 to 58 and is right-aligned towards the plot.
        const bool scaleOnRight = left == 0;
        if (scaleOnRight) {
            box.left += right + 3;
            box.right += right + 3;
        }
        labels.draw(box, text, scaleOnRight ? platform::ui::DtLeft : platform::ui::DtRight);
    }
}

// Has to be called between DrawScale, which clears the marks, and DrawScaleLabels, which reads
// them.
void ChartPane::MarkScaleStrip(const platform::ui::Rect& mark) {
    scaleMarks_.push_back(mark);
}

// Takes ownership and inserts ahead of the given series, or at the end when that is null or not in
// this pane. The returned reference stays valid, since moving the pointer does not move the
// series.
ChartSeries& ChartPane::InsertSeries(ChartSeries* before, std::unique_ptr<ChartSeries> taken) {
    ChartSeries& series = *taken;
    series.pane = this;
    series_.insert(before ? Find(before) : series_.end(), std::move(taken));
    Relink();
    if (!view_) return series;
    // Comes after Relink, which sets the previous series that the tree uses to place the new item.
    if (ChartTree* tree = view_->GetTree()) tree->InsertSeriesItem(series, series.previous);
    if (view_->GetColumnCount() > 0) {
        if (ChartViewDocument* document = view_->GetChartDocument()) document->UpdateAllViews(0);
        Refresh();
    }
    return series;
}

// Ignores null and series of another pane. Otherwise the series is freed here, so the caller's
// pointer is dead afterwards.
void ChartPane::RemoveSeries(ChartSeries* series) {
    if (!series || series->pane != this) return;
    ChartTree* tree = view_ ? view_->GetTree() : nullptr;
    // Done before the erase, because the tree item is read from the series that the erase frees.
    if (tree && series->treeItem) tree->DeleteItem(series->treeItem);
    series_.erase(Find(series));
    Relink();
    if (!view_) return;
    if (ChartViewDocument* document = view_->GetChartDocument()) {
        document->UpdateAllViews(0);
        document->SetModifiedFlag();
    }
    Refresh();
}

void ChartPane::MoveSeriesDown(ChartSeries* series, bool select) {
    if (!series || series->pane != this || !series->next) return;
    ChartTree* tree = view_ ? view_->GetTree() : nullptr;
    if (tree && series->treeItem) tree->MoveItemDown(series->treeItem, select);
    const SeriesList::iterator at = Find(series);
    // Only the owning pointers change places, so both series keep their addresses. The check for a
    // next series above guarantees that the neighbour exists.
    std::iter_swap(at, std::next(at));
    Relink();
    if (!view_) return;
    if (ChartViewDocument* document = view_->GetChartDocument()) {
        document->UpdateAllViews(0);
        document->SetModifiedFlag();
    }
    Refresh();
}

// The new series takes over the slot and the tree item of the old one, so the tree keeps its order
// and only the item's name changes. If the call is refused, the series passed in is freed on
// return.
void ChartPane::ReplaceSeries(ChartSeries* old, std::unique_ptr<ChartSeries> taken) {
    if (!old || old->pane != this || !taken) return;
    ChartSeries* replacement = taken.get();
    replacement->pane = this;
    replacement->treeItem = old->treeItem;
    // The old series is freed when the slot's pointer is overwritten.
    *Find(old) = std::move(taken);
    Relink();
    if (!view_) return;
    if (ChartViewDocument* document = view_->GetChartDocument()) document->SetModifiedFlag();
    if (ChartTree* tree = view_->GetTree(); tree && replacement->treeItem)
        tree->SetItemName(replacement->treeItem, replacement->GetName());
}

// Counts along the links from 0 and returns -1 for a series that is not in this pane.
int ChartPane::IndexOfSeries(const ChartSeries* series) const {
    int index = 0;
    for (const ChartSeries* s = firstSeries_; s; s = s->next, ++index) {
        if (s == series) return index;
    }
    return -1;
}

int ChartPane::GetColumnWidth() const {
    return view_ ? view_->GetColumnWidth() : ChartView::DefaultColumnWidth;
}

// Without a view, the pen and brush keep the values the caller gave them.
void ChartPane::GetPens(SeriesPen& pen, SeriesBrush& brush, int index, bool printing) const {
    if (view_) view_->GetPens(pen, brush, index, printing);
}

int ChartPane::GetEndColumn() const {
    return view_ ? view_->GetEndColumn() : 0;
}

int ChartPane::GetScaleWidth() const {
    return view_ ? view_->GetScaleWidth() : 0;
}

// Without a view the answer is -1, as 0 would be a real column.
int ChartPane::GetBaseColumn() const {
    return view_ ? view_->GetBaseColumn() : -1;
}

PaneScaleForm ChartPane::GetScaleForm() const {
    PaneScaleForm form;
    form.minimum = scale_.minimum;
    form.maximum = scale_.maximum;
    form.step = scale_.step;
    form.logarithmic = scale_.logarithmic;
    form.minimumFixed = scale_.minimumFixed;
    form.maximumFixed = scale_.maximumFixed;
    form.stepFixed = scale_.stepFixed;
    return form;
}

// Copies the settings only. The span and the automatic limits are stale until Refresh runs, which
// Settings calls next.
void ChartPane::ApplyScaleForm(const PaneScaleForm& form) {
    scale_.minimum = form.minimum;
    scale_.maximum = form.maximum;
    scale_.step = form.step;
    scale_.logarithmic = form.logarithmic != 0;
    scale_.minimumFixed = form.minimumFixed != 0;
    scale_.maximumFixed = form.maximumFixed != 0;
    scale_.stepFixed = form.stepFixed != 0;
}

// Returns the first objection with the control it concerns, or nothing when the form is
// acceptable. It changes no settings.
std::optional<PaneScaleRefusal> ChartPane::CheckScaleForm(const PaneScaleForm& form) {
    if (form.minimum == form.maximum)
        return PaneScaleRefusal{"最小値と最大値は違う値でなければなりません。", ScaleMinimumEdit};
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(form.step > 0)) return PaneScaleRefusal{"目盛幅は正数でなければなりません。", ScaleStepEdit};
    if (form.logarithmic && !(form.minimum > 0))
        return PaneScaleRefusal{"対数チャートでは非正数を表示できません。", ScaleMinimumEdit};
    if (form.logarithmic) {
        double minimum = 0, maximum = 0;
        const int columns = view_ ? view_->GetColumnCount() : 0;
        // Looks at all columns, not just the visible ones, since scrolling could bring a
        // non-positive value into view. The margin added by GetRange never takes a positive
        // minimum to zero or below, so it cannot cause a false refusal.
        if (GetRange(minimum, maximum, 0, columns) && minimum <= 0)
            return PaneScaleRefusal{"この段は非正数を含むため、対数チャートでは表示できません。",
                                    ScaleLogarithmicCheck};
    }
    return std::nullopt;
}

} // namespace chart
