#pragma once
// ChartWindow: the scrolling base view of the position-method programs' price charts: a band
// of daily bars, one column of `day width` pixels a bar, a value scale on both sides, month
// lines and labels along the bottom, a frame around the plot, the series the derived class
// draws, a cursor bar, and printing over as many pages as the bars need. It knows nothing of
// documents: the derived views answer its virtual operations.
//
// GTK 3 has no XOR drawing: the cursor is drawn last in every paint, and moving it repaints
// the strips of the old and the new cursor.
#include "chart_pens.h"
#include "view_frame.h"

#include "core/data/app_profile.h"

#include <platform/ui/view.h>

#include <iosfwd>
#include <map>
#include <optional>

namespace morvid {

class ChartWindow : public platform::ui::View {
public:
    // The text whose extent sizes the labels and the margins.
    static constexpr const char* LABEL_SAMPLE = "00000000";
    // Day width on screen, and the page of a horizontal page scroll in day widths.
    static constexpr int SCREEN_DAY_WIDTH = 8;
    static constexpr int PAGE_DAYS = 25;
    // The scroll width of a chart without series.
    static constexpr int EMPTY_WIDTH = 32767;

    ChartWindow(PAppProfile& profile, ViewFrame& frame);

    // The font of the labels of every chart window on screen; answers the previous one. None:
    // the window's own font.
    static std::optional<platform::ui::Font> SetLabelFont(std::optional<platform::ui::Font> font);

    // Draws everything of the bars first..last (the screen's scroll view clips).
    void DrawRange(platform::ui::Canvas& dc, int first, int last);
    // Scroll sizes for the bars, scrolled to the right end, the cursor shown again.
    void ResetScrolling();
    // Scrolls horizontally by n day widths and repaints at once.
    void ScrollBars(int n);
    // Scrolls horizontally just enough to bring the bar's column into the client area.
    void EnsureVisible(int bar);
    // Moves the cursor: the old and the new cursor strips repaint, the bar's text goes to the
    // status bar and the bar is brought into view. Answers the new cursor bar.
    virtual int SetCursorBar(int bar, bool show = true);

    // The view's own say on the state of a menu command; nothing when it has none.
    virtual std::optional<bool> CommandEnabled(int) const { return std::nullopt; }

    void OnInitialUpdate() override;
    void OnUpdate(platform::ui::View* sender, long hint) override;
    void OnDraw(platform::ui::Canvas& canvas) override;
    bool OnPreparePrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnPrint(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnEndPrinting(platform::ui::PrintInfo& info) override;
    void OnSize(int cx, int cy) override;
    void OnHScroll(int code, int pos) override;
    void OnVScroll(int code, int pos) override;
    void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
    bool OnKeyDown(const platform::ui::KeyEvent& key) override;

    int day_width() const { return day_width_; }
    int plot_height() const { return plot_height_; }
    int top_margin() const { return top_margin_; }
    int left_margin() const { return left_margin_; }
    int bottom_margin() const { return bottom_margin_; }
    platform::ui::Size label_size() const { return {label_width_, label_height_}; }
    int bar_count() const { return bar_count_; }
    int series_count() const { return series_count_; }
    double value_minimum() const { return minimum_; }
    double value_maximum() const { return maximum_; }
    double grid_step() const { return grid_step_; }
    bool cursor_enabled() const { return cursor_enabled_; }
    int cursor_bar() const { return cursor_bar_; }
    int bars_per_row() const { return bars_per_row_; }
    int rows_per_page() const { return rows_per_page_; }
    platform::ui::Point scroll_position() const { return scroll_; }
    platform::ui::Size total_size() const { return total_; }

    // Where a bar's column starts and where a value lies, for the bar range being drawn.
    int BarX(int bar) const;
    int ValueY(double value) const;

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
    const ChartPenPair& Pen(int index);

    PAppProfile& profile_;
    ViewFrame& frame_;

    int day_width_ = SCREEN_DAY_WIDTH;
    int extra_bottom_ = 0;
    int top_margin_ = 0;
    int plot_height_ = 0;
    int bar_count_ = 0;
    int first_bar_ = 0; // of the drawing pass
    double minimum_ = 0;
    double maximum_ = 1;
    int series_count_ = 0;
    double grid_step_ = 1;
    int label_width_ = 0;
    int label_height_ = 0;
    int left_margin_ = 2;
    int bottom_margin_ = 2;

private:
    struct ScreenMetrics {
        int day_width, plot_height, left_margin, bottom_margin, label_width, label_height;
    };

    void MeasureLabels();
    void ComputeRange();
    void UpdatePlotHeight();
    // The scroll bars for the total size and the client; positions kept inside.
    void UpdateBars();
    void ScrollTo(platform::ui::Point position);
    void FitFrame(platform::ui::Size total);
    void InvalidateCursor(int bar);
    // Printer metrics in place of the screen's (saved), until RestoreScreenMetrics.
    void ApplyPrintMetrics(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info);
    void RestoreScreenMetrics();
    void DrawScale(platform::ui::Canvas& dc, int right);
    void DrawDateMarks(platform::ui::Canvas& dc, int first, int last);
    void DrawFrame(platform::ui::Canvas& dc, int right);
    void DrawSeries(platform::ui::Canvas& dc, int first, int last);
    void DrawCursor(platform::ui::Canvas& dc, int first, int last);

    std::optional<ScreenMetrics> saved_;
    int bars_per_row_ = 1;
    int rows_per_page_ = 1;
    bool cursor_enabled_ = true;
    int cursor_bar_ = -1;
    bool updated_ = false;
    platform::ui::Point scroll_;
    platform::ui::Size total_{EMPTY_WIDTH, 100};
    std::map<int, ChartPenPair> pens_;
};

} // namespace morvid
