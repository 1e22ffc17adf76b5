/*
 * Lets a view with its panes and series run against recorders in place of a window, settings, a
 * tree and a document. Tests attach the view to the host, then hand the host and the recorders to
 * the chart, act on the view and compare what was recorded. The text size given by the host
 * decides the expected pixels: strip width, line height and the gaps between panes all follow from
 * it. The recorders only note calls and send nothing back, so a test passes on by hand whatever
 * the document would have told the view.
 */
#pragma once
// Headless stand-ins for the chart view tests: a host that records what the view asks of its
// window, a map profile, a recording tree and document, a series over a table of values and a
// view whose columns are plain numbers.
#include "view/chart_view.h"

#include <testing/fake_view_host.h>

#include <map>
#include <string>
#include <vector>

namespace chart_test {

using namespace platform::ui;

// One repaint request. No rectangle means the whole window; the flag tells whether the background
// is erased first. Comparison is by value, so tests can check whole lists of requests.
struct Invalidation {
    std::optional<Rect> rect;
    bool erase;
    bool operator==(const Invalidation&) const = default;
};

struct RectScroll {
    int dx, dy;
    Rect rect;
    bool operator==(const RectScroll&) const = default;
};

class FakeChartHost : public testing_support::FakeViewHost, public chart::ChartHost {
public:
    FakeChartHost() {
        // "0" is 7 x 14: the scale strip is 56 wide, a text line 14 high.
        measure = [](std::string_view text, const Font*) { return Size{7 * static_cast<int>(text.size()), 14}; };
    }
    std::vector<Invalidation> invalidations;
    std::vector<RectScroll> rect_scrolls;
    std::vector<std::string> status;
    std::optional<chart::PaneScaleForm> dialog_answer; // nothing: Cancel

    void invalidate(std::optional<Rect> rect, bool erase) override { invalidations.push_back({rect, erase}); }
    void scroll_rect(int dx, int dy, const Rect& rect) override { rect_scrolls.push_back({dx, dy, rect}); }
    void set_status_text(const std::string& text) override { status.push_back(text); }
    bool edit_pane_scale(chart::ChartPane&, chart::PaneScaleForm& form) override {
        // Cancel leaves the form untouched. An answer is not used up, so it serves each later
        // dialog too until the test changes it.
        if (!dialog_answer) return false;
        form = *dialog_answer;
        return true;
    }
    void clear() {
        invalidations.clear();
        rect_scrolls.clear();
        // The base class keeps a record of its own under a similar name, so both are emptied. The
        // status texts and the dialog answer stay.
        FakeViewHost::invalidated.clear();
    }
};

class MapProfile : public chart::ChartProfile {
public:
    std::map<std::string, std::string, std::less<>> values;
    std::string GetString(std::string_view section, std::string_view entry) const override {
        // Section and entry are joined by a slash, the form in which tests set and read values,
        // such as Chart/ColumnWidth.
        auto it = values.find(std::string(section) + "/" + std::string(entry));
        return it == values.end() ? std::string() : it->second;
    }
    int GetInt(std::string_view section, std::string_view entry, int fallback) const override {
        const std::string s = GetString(section, entry);
        // An empty text counts as absent and gives the fallback. Any other text has to begin with
        // a number, or std::stoi throws.
        return s.empty() ? fallback : std::stoi(s);
    }
    void WriteString(std::string_view section, std::string_view entry, std::string_view value) override {
        values[std::string(section) + "/" + std::string(entry)] = std::string(value);
    }
    void WriteInt(std::string_view section, std::string_view entry, int value) override {
        // Numbers are stored as text, so tests find a column width of 4 as "4".
        WriteString(section, entry, std::to_string(value));
    }
};

// Records the calls in order as text.
class RecordingTree : public chart::ChartTree {
public:
    std::vector<std::string> calls;
    int items = 0;
    void InsertPaneItem(chart::ChartPane& pane, chart::ChartPane* above) override {
        // An item is just a running number in a pointer's clothing and is not to be dereferenced.
        // Panes and series share the counter, which starts at 1 and never goes back, so "delete 4"
        // names the fourth item ever inserted.
        pane.treeItem = reinterpret_cast<void*>(static_cast<std::intptr_t>(++items));
        calls.push_back("pane after " + std::string(above ? "pane" : "none"));
    }
    void InsertSeriesItem(chart::ChartSeries& series, chart::ChartSeries* previous) override {
        series.treeItem = reinterpret_cast<void*>(static_cast<std::intptr_t>(++items));
        calls.push_back("series after " + std::string(previous ? previous->GetName() : "none"));
    }
    void DeleteItem(void* item) override {
        calls.push_back("delete " + std::to_string(reinterpret_cast<std::intptr_t>(item)));
    }
    void MoveItemDown(void* item, bool select) override {
        calls.push_back("down " + std::to_string(reinterpret_cast<std::intptr_t>(item)) + (select ? " select" : ""));
    }
    void SetItemName(void* item, const std::string& name) override {
        calls.push_back("name " + std::to_string(reinterpret_cast<std::intptr_t>(item)) + " " + name);
    }
};

class RecordingDocument : public chart::ChartViewDocument {
public:
    std::vector<long> updates;
    int modified = 0;
    // Only the hint is noted: no view hears of it, so a test that wants the effect calls the
    // view's update itself.
    void UpdateAllViews(long hint) override { updates.push_back(hint); }
    void SetModifiedFlag() override { ++modified; }
};

// Values by column; NaN is a column without a value.
class TableSeries : public chart::ChartSeries {
public:
    explicit TableSeries(std::vector<double> values, std::string name = "s", bool built = true)
        : values_(std::move(values)), name_(std::move(name)), built_(built) {}
    std::vector<int> drawn;
    void Draw(Canvas& dc, int column, int x) override {
        // Noted before the table's size is looked at, so a column past the end counts as drawn
        // although it gets no line.
        drawn.push_back(column);
        if (column < static_cast<int>(values_.size()))
            dc.line({x, ValueToY(values_[column])}, {x + GetColumnWidth(), ValueToY(values_[column])});
    }
    bool IsBuilt() const override { return built_; }
    const std::string& GetName() const override { return name_; }
    void WriteValue(std::ostream& out, int column) override {
        if (column >= 0 && column < static_cast<int>(values_.size())) out << values_[column];
    }
    bool GetRange(double& min, double& max, int from, int to) override {
        bool any = false;
        for (int c = std::max(from, 0); c < to && c < static_cast<int>(values_.size()); ++c) {
            // True only for NaN, which differs from itself. The first real value sets both ends,
            // so the caller's old contents never enter the range; a stretch without values returns
            // false and leaves them alone. NaN, 3, 1 gives 1 to 3.
            if (values_[c] != values_[c]) continue;
            min = any ? std::min(min, values_[c]) : values_[c];
            max = any ? std::max(max, values_[c]) : values_[c];
            any = true;
        }
        return any;
    }

private:
    std::vector<double> values_;
    std::string name_;
    bool built_;
};

class TestPane : public chart::ChartPane {
public:
    chart::PaneScaleSettings stored;
    void GetStoredScale(chart::PaneScaleSettings& settings) override { settings = stored; }
};

// Column c is labelled with its number every tenth column, a line at its left edge.
class TestView : public chart::ChartView {
public:
    chart::ChartLayout wanted;
    void GetLayout(chart::ChartLayout& layout) override {
        // Copied one by one, so whatever else the layout holds keeps the values the view put
        // there.
        layout.columnCount = wanted.columnCount;
        layout.columnWidth = wanted.columnWidth;
        layout.scaleOnRight = wanted.scaleOnRight;
        layout.cursorShown = wanted.cursorShown;
        layout.initialCursor = wanted.initialCursor;
    }
    // Pane heights as a user's drag leaves them.
    void SetHeights(int top, int bottom) {
        firstPane_->SetHeight(top);
        lastPane_->SetHeight(bottom);
        // Keeps the total in agreement with the two heights: panes are separated by a gap of one
        // text height. This suits a stack of exactly two panes, and no layout runs until the test
        // asks for one.
        totalHeight_ = top + textHeight_ + bottom;
    }
    // The mouse over the separator above a pane.
    void Hover(chart::ChartPane* pane) {
        draggedPane_ = pane;
        hitKind_ = 2;
    }
    chart::ChartPane* Dragged() const { return draggedPane_; }
    int HitKind() const { return hitKind_; }
    int WriteAxisLabel(std::ostream& out, int column) override {
        // Zero means neither label nor line. Column 0 is a multiple of ten and is labelled too.
        if (column % 10 != 0) return 0;
        out << column;
        return 2;
    }
};

} // namespace chart_test
