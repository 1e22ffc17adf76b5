#pragma once
// The chart view of a chart document: its columns are the dates of the document's SequenceSet,
// newest at the right. It labels the date axis by the chart's step, writes the cursor's date and
// values to the status bar, keeps the document's cursor position, and draws, selects and deletes
// straight lines on its panes.
#include "view/chart_view.h"
#include "view/indicator_pane.h"

#include <model/chart_doc.h>

#include <functional>

namespace chart {

// What the view needs of its chart document: the step, the date columns and the cursor position
// (a trading-day position, -1 for none). The chart document in the program, a stand-in in tests.
class IndicatorDocument {
public:
    virtual ~IndicatorDocument() = default;
    virtual int Step() const = 0;
    virtual int NumDates() const = 0;
    virtual ledra::Date DateOf(int column) const = 0;
    virtual int PositionOf(int column) const = 0;
    // The column of the position or of the last earlier one; -1 when there is none.
    virtual int ColumnOnOrBefore(int position) const = 0;
    virtual int CursorPosition() const = 0;
    virtual void SetCursorPosition(int position) = 0;
    virtual void MovePanesToView(ChartDocView& view) = 0;
};

// The chart document as the view's document.
class ChartDocColumns : public IndicatorDocument {
public:
    explicit ChartDocColumns(ChartDoc& doc) : doc_(doc) {}
    int Step() const override { return doc_.step(); }
    int NumDates() const override { return doc_.set().num_dates(); }
    ledra::Date DateOf(int column) const override { return doc_.set().date(column); }
    int PositionOf(int column) const override { return doc_.set().datepos(column); }
    int ColumnOnOrBefore(int position) const override { return doc_.set().mappos_eq_or_prev(position); }
    int CursorPosition() const override { return doc_.cursorPosition(); }
    void SetCursorPosition(int position) override { doc_.SetCursorPosition(position); }
    void MovePanesToView(ChartDocView& view) override { doc_.MovePanesToView(view); }

private:
    ChartDoc& doc_;
};

class IndicatorView : public ChartView, public ChartDocView {
public:
    enum Command : int { RangeMode = 32828, LineMode = 32829, DeleteLine = 32832, DeleteAll = 32833 };
    static constexpr Command LineCommands[] = {RangeMode, LineMode, DeleteLine, DeleteAll};
    // The menu text of a line command ("" for other ids).
    static const char* CommandText(int id);

    explicit IndicatorView(IndicatorDocument& doc) : doc_(doc) {}

    // The table view of the document follows the cursor: its row moves without notification.
    void SetTableRowMover(std::function<void(int row)> mover) { tableRow_ = std::move(mover); }

    void OnInitialUpdate() override;
    void GetLayout(ChartLayout& layout) override;
    int SetCursorColumn(int column, bool extend) override;
    int WriteAxisLabel(std::ostream& out, int column) override;
    void WriteValues(std::ostream& out, int column) override;

    void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
    void OnMouseMove(unsigned flags, platform::ui::Point point) override;
    void OnLButtonUp(unsigned flags, platform::ui::Point point) override;
    void OnCaptureLost() override;
    ChartCursor GetCursorShape() const override;
    bool OnCommand(int id) override;
    bool IsCommandEnabled(int id) const override;
    bool IsCommandChecked(int id) const override;

    void DeleteAllLines();
    int GetMouseMode() const { return mouseMode_; }
    IndicatorPane* GetPaneUnderMouse() const { return paneUnderMouse_; }

    using ChartView::AppendPane;
    // ChartDocView
    void AppendPane(std::unique_ptr<PaneRecord> record) override;
    void AppendSeries(std::unique_ptr<ChartSeries> series) override;
    int PaneCount() const override { return GetPaneCount(); }
    int SeriesCount(int pane) const override;
    ChartSeries& Series(int pane, int index) const override;
    PaneRecord Record(int pane) const override;

protected:
    void ForgetPane(ChartPane* pane) override;

private:
    ChartPane* PaneAt(int index) const;
    void FinishLine(platform::ui::Point point);
    void LinesChanged();

    IndicatorDocument& doc_;
    std::function<void(int)> tableRow_;
    int mouseMode_ = 0;
    IndicatorPane* paneUnderMouse_ = nullptr;
    bool drawing_ = false;
    platform::ui::Point lastPoint_;
};

} // namespace chart
