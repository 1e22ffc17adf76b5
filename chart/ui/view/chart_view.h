#pragma once
// The window in which a chart becomes visible: its panes stacked over one horizontal axis of
// equal-width date columns, the value-scale strip, the grid, the cursor and a selected range.
// It scrolls by whole columns and by pixels, and takes its pens from the profile. A derived
// view says what the columns are (GetLayout, WriteAxisLabel, WriteValues). No toolkit types:
// it draws on a Canvas and reaches its window through the view host and the chart host.
#include "view/chart_pane.h"
#include "view/chart_pens.h"
#include "view/chart_view_services.h"

#include <platform/ui/view.h>

#include <optional>
#include <ostream>

namespace chart {

struct ChartLayout {
    int columnCount = 0; // 0 after GetLayout: 1000
    int columnWidth = 0; // 0: the profile's "Chart" / "ColumnWidth"
    int topMargin = 0;   // the view sets half the text height
    bool scaleOnRight = false;
    bool cursorShown = true;
    int initialCursor = -1; // -1: the last column with the scale on the right, else 0
};

class ChartView : public platform::ui::View {
public:
    static constexpr int DefaultColumnWidth = 8;
    static constexpr int ColumnCountWhenUnknown = 1000;

    ChartView() = default;
    ~ChartView() override;
    ChartView(const ChartView&) = delete;
    ChartView& operator=(const ChartView&) = delete;

    // The chart window, the profile, and when there are, the document and the property tree of
    // a chart frame.
    void AttachChart(ChartHost* host, ChartProfile* profile, ChartViewDocument* document = nullptr,
                     ChartTree* tree = nullptr) {
        chartHost_ = host;
        profile_ = profile;
        chartDocument_ = document;
        tree_ = tree;
    }
    ChartHost* GetChartHost() const { return chartHost_; }
    ChartTree* GetTree() const { return tree_; }
    ChartViewDocument* GetChartDocument() const { return chartDocument_; }

    virtual int SetCursorColumn(int column, bool extend);
    virtual void GetLayout(ChartLayout& layout) = 0;
    virtual void GetPens(SeriesPen& pen, SeriesBrush& brush, int index, bool printing);
    // The date-axis label of a column; returns 0 no grid line, 1 one through the centre, 2 one at
    // the left edge.
    virtual int WriteAxisLabel(std::ostream& out, int column) = 0;
    virtual void WriteValues(std::ostream& out, int column);

    void OnInitialUpdate() override;
    void OnUpdate(platform::ui::View* sender, long hint) override;
    void OnDraw(platform::ui::Canvas& dc) override;
    void OnSize(int cx, int cy) override;

    // Input.
    void OnHScroll(int code, int pos) override;
    void OnVScroll(int code, int pos) override;
    bool OnMouseWheel(int delta) override;
    bool OnKeyDown(const platform::ui::KeyEvent& key) override;
    void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
    virtual void OnMouseMove(unsigned flags, platform::ui::Point point);
    virtual void OnLButtonUp(unsigned flags, platform::ui::Point point);
    // The capture was taken away: tracking ends as on a button-up.
    virtual void OnCaptureLost();
    void OnTimer(int id);
    // The cursor shape at the last hit test.
    virtual ChartCursor GetCursorShape() const;
    // A keyboard-invoked menu comes without a point.
    void OnContextMenu(std::optional<platform::ui::Point> client);
    // The state of a context-menu command the view serves.
    virtual bool IsCommandEnabled(int id) const;
    virtual bool IsCommandChecked(int id) const;
    // Printing in strips of columns: the range question, the plan, the pages, the restore.
    bool OnPrintCommand() override;
    bool OnPreparePrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnBeginPrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnPrint(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnEndPrinting(platform::ui::PrintInfo& info) override;
    struct PrintPlan {
        int first = 0; // the printed columns [first, end)
        int end = 0;
        bool summary = false;
        int summaryHeight = 0;
        int stripColumns = 1;
        int stripsPerPage = 1;
        int pages = 1;
    };
    const PrintPlan& GetPrintPlan() const { return plan_; }

    bool IsTracking() const { return tracking_; }
    int GetHitKind() const { return hitKind_; }
    int GetAutoScrollInterval() const { return autoScrollInterval_; }
    static constexpr int AutoScrollTimer = 1;
    // Keyboard repeat speed 31 of 0..31.
    static constexpr int AutoScrollMilliseconds = 1000 / (31 + 2);

    // The font of every chart view (null: the device's); returns the previous one.
    static const platform::ui::Font* SetFont(const platform::ui::Font* font);
    static const platform::ui::Font* GetFont();

    void InsertPane(ChartPane* before, ChartPane* pane);
    void AppendPane(ChartPane* pane) { InsertPane(nullptr, pane); }
    void RemovePane(ChartPane* pane);
    void MovePaneDown(ChartPane* pane, bool select);
    bool RescalePanes();
    void SetColumnWidth(int pixels);

    void ScrollColumns(int n);
    void EnsureVisible(int column);
    void ScrollVertically(int dy);
    void UpdateStatusText();

    // Draws the columns [from, to) (the screen's visible range, or a printed strip).
    void DrawColumns(platform::ui::Canvas& dc, int from, int to);

    ChartPane* GetFirstPane() const { return firstPane_; }
    ChartPane* GetLastPane() const { return lastPane_; }
    int GetPaneCount() const { return paneCount_; }
    int GetColumnWidth() const { return columnWidth_; }
    int GetScaleWidth() const { return scaleWidth_; }
    int GetTextHeight() const { return textHeight_; }
    int GetColumnCount() const { return layout_.columnCount; }
    int GetFirstColumn() const { return firstColumn_; }
    int GetEndColumn() const { return endColumn_; }
    int GetCursorColumn() const { return cursorColumn_; }
    int GetBaseColumn() const { return anchorColumn_; }
    int GetVerticalOffset() const { return verticalOffset_; }
    int GetVisibleHeight() const { return visibleHeight_; }
    int GetTotalHeight() const { return totalHeight_; }
    int GetChartTop() const { return chartTop_; }
    int GetChartBottom() const { return chartTop_ + visibleHeight_; }
    bool IsScaleOnRight() const { return layout_.scaleOnRight; }
    int GetColumnLeft() const { return layout_.scaleOnRight ? 0 : scaleWidth_; }
    int GetHandleLeft() const { return handleLeft_; }
    int GetHandleRight() const { return handleRight_; }
    int ColumnToX(int column) const { return (column - firstColumn_) * columnWidth_ + GetColumnLeft(); }
    int XToColumn(int x) const;
    double XToPosition(int x) const;
    int PositionToX(double position) const;

protected:
    // The horizontal layout for a client size (also lays out the panes).
    void LayoutColumns(int width, int height);
    void LayoutPanes(int height);
    void MeasureFont(platform::ui::Canvas& dc);
    void InvalidateAll();
    void InvalidateSpan(int a, int b);
    platform::ui::Size ClientSize() const;
    void HitTest(platform::ui::Point point);
    void EndTracking();
    // A pane leaves the view: whatever input state points at it is forgotten.
    virtual void ForgetPane(ChartPane* pane);

    ChartPane* firstPane_ = nullptr;
    ChartPane* lastPane_ = nullptr;
    int paneCount_ = 0;
    ChartLayout layout_{-1, 0, 0, false, true, -1};
    int scaleWidth_ = 0;
    int textHeight_ = 0;
    int columnWidth_ = DefaultColumnWidth;
    int visibleHeight_ = 0;
    int totalHeight_ = 0;
    int chartTop_ = 0;
    int firstColumn_ = 0;
    int endColumn_ = 0;
    int verticalOffset_ = 0;
    int cursorColumn_ = -1;
    int anchorColumn_ = -1;
    bool tracking_ = false;
    int autoScrollInterval_ = 0;
    bool autoScrollBackward_ = false;
    int hitKind_ = 0;
    ChartPane* draggedPane_ = nullptr;
    int lastDragY_ = 0;
    int handleLeft_ = 0;
    int handleRight_ = 0;

private:
    ListLinks<ChartPane> PaneLinks();
    struct Metrics {
        int scaleWidth, textHeight, columnWidth, visibleHeight, totalHeight, chartTop, firstColumn, endColumn,
            verticalOffset;
    };
    // Puts the printer's metrics in place and plans the strips; RestoreMetrics undoes it.
    void ApplyPrinterMetrics(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info);
    void RestoreMetrics();
    std::optional<Metrics> saved_;
    PrintPlan plan_;
    bool printRangeChosen_ = false;

    ChartHost* chartHost_ = nullptr;
    ChartProfile* profile_ = nullptr;
    ChartViewDocument* chartDocument_ = nullptr;
    ChartTree* tree_ = nullptr;
};

} // namespace chart
