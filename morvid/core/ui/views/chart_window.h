#pragma once
// ChartWindow: the scrolling base view of the position-method programs' price charts, on the
// suite's chart base: a band of daily bars, one column of `day width` pixels a bar, a value scale
// on both sides, month lines and labels along the bottom, a frame around the plot, the series the
// derived class draws, a cursor bar, and printing over as many pages as the bars need. It knows
// nothing of documents: the derived views answer its virtual operations.
#include "chart_pens.h"
#include "view_frame.h"

#include "core/data/app_profile.h"

#include "common/scrolling_chart/scrolling_chart.h"

#include <iosfwd>
#include <optional>

namespace morvid {

class ChartWindow : public common::ScrollingChart {
public:
    // The text whose extent sizes the labels and the margins.
    static constexpr const char* LABEL_SAMPLE = LabelSample;
    // Day width on screen, and the page of a horizontal page scroll in day widths.
    static constexpr int SCREEN_DAY_WIDTH = ScreenColumnWidth;
    static constexpr int PAGE_DAYS = PageColumns;
    // The scroll width of a chart without series.
    static constexpr int EMPTY_WIDTH = EmptyWidth;

    ChartWindow(PAppProfile& profile, ViewFrame& frame);

    // The font of the labels of every chart window on screen; answers the previous one. None:
    // the window's own font.
    static std::optional<platform::ui::Font> SetLabelFont(std::optional<platform::ui::Font> font);

    // Draws everything of the bars first..last (the screen's scroll view clips).
    void DrawRange(platform::ui::Canvas& dc, int first, int last) { draw_columns(dc, first, last); }
    // Scroll sizes for the bars, scrolled to the right end, the cursor shown again.
    void ResetScrolling();
    // Scrolls horizontally by n day widths and repaints at once.
    void ScrollBars(int n) { scroll_by(n * column_width_); }
    // Scrolls horizontally just enough to bring the bar's column into the client area.
    void EnsureVisible(int bar);
    // Moves the cursor: the old and the new cursor strips repaint, the bar's text goes to the
    // status bar and the bar is brought into view. Answers the new cursor bar.
    virtual int SetCursorBar(int bar, bool show = true);

    // The view's own say on the state of a menu command; nothing when it has none.
    virtual std::optional<bool> CommandEnabled(int) const { return std::nullopt; }

    void OnInitialUpdate() override;
    void OnUpdate(platform::ui::View* sender, long hint) override;
    bool OnPreparePrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnPrint(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnEndPrinting(platform::ui::PrintInfo& info) override;
    // The part of a printed page the rows of bars take (its size as the page's, the place of its
    // top-left corner in `offset`): inside the margins, below the header and above the footer.
    static platform::ui::PrintInfo BodyOfPage(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info,
                                              platform::ui::Point& offset);

    int day_width() const { return column_width_; }
    int top_margin() const { return plot_top_; }
    platform::ui::Size label_size() const { return {label_width_, text_height_}; }
    int bar_count() const { return column_count_; }
    double value_minimum() const { return minimum_; }
    double value_maximum() const { return maximum_; }
    double grid_step() const { return step_; }
    bool cursor_enabled() const { return cursor_shown_; }
    int cursor_bar() const { return cursor_column_; }
    int bars_per_row() const { return columns_per_row_; }

    // Where a bar's column starts and where a value lies, for the bar range being drawn.
    int BarX(int bar) const { return column_x(bar); }
    int ValueY(double value) const;
    int value_y(double value) const override { return ValueY(value); }

protected:
    // The operations the derived charts answer, in slot order.
    virtual void GetSeriesInfo(int& series, int& bars, double& minimum, double& maximum) = 0;
    virtual void AdjustLayout(int& day_width, int& top_margin, int& extra_bottom, platform::ui::Size label);
    virtual void InitCursor(bool& enabled, int& bar);
    // Writes the label of a scale value; answers whether its grid line is drawn.
    virtual bool FormatValueLabel(std::ostream& text, double value);
    // Writes a bar's date label; answers 0 (no line), 1 (a line through the bar's centre) or
    // 2 (a line at its left edge).
    virtual int FormatDateMark(std::ostream& text, int bar);
    virtual void CreatePens(platform::ui::Canvas& dc, int index, bool printing);
    virtual void DrawSeriesPoint(platform::ui::Canvas&, int, int) {}
    virtual void BeginSeries(platform::ui::Canvas&, int, int) {}
    virtual void EndSeries(platform::ui::Canvas&, int, int) {}
    virtual void FormatCursorText(std::ostream&, int) {}

    // The framework's update: layout, range and cursor again, the scrolling reset when `reset`.
    void UpdateChart(bool reset);
    // The pens of an index as the profile holds them (read once per update).
    const ChartPenPair& Pen(int index) { return chart_pen(index); }

    PAppProfile& profile_;
    ViewFrame& frame_;

private:
    void ComputeRange();
    std::vector<double> scale_values() const override;
    bool scale_label(std::ostream& text, double value) override;
    DateLine column_label(std::ostream& text, int column) override;
    void select_pen(platform::ui::Canvas& dc, int index, bool printing) override;
    void select_label_font(platform::ui::Canvas& dc) const override;
    void draw_series_column(platform::ui::Canvas& dc, int series, int column) override;
    void begin_series_columns(platform::ui::Canvas& dc, int series, int column) override;
    void end_series_columns(platform::ui::Canvas& dc, int series, int column) override;
    void step_cursor(int column) override;
    common::ChartPenValue read_chart_pen(int index) override;
};

} // namespace morvid
