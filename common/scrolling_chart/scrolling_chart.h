#pragma once
// ScrollingChart: what the scrolling chart views of the position-method programs and of the
// spread program share. Equal-width columns, one per item (a trading day, a contract month), a
// value grid labelled on both sides, date labels and lines under and across the plot, a frame,
// the series of the derived chart and a cursor line; scroll bars over the columns, stepping the
// cursor by keys and clicks, and printing the columns in rows down a page.
//
// The programs keep their own value scales, pens, fonts, cursor read-outs and page counts and
// answer the hooks below; the geometry lives here under one set of names.
//
// GTK 3 has no XOR drawing: moving the cursor repaints the strips of the old and the new cursor
// and every paint draws the cursor last.
#include "common/chart_pens/chart_pen_values.h"

#include <platform/ui/view.h>

#include <iosfwd>
#include <map>
#include <optional>
#include <vector>

namespace common {

class ScrollingChart : public platform::ui::View {
public:
    // The text whose extent sizes the labels and the margins.
    static constexpr const char* LabelSample = "00000000";
    // The column width on screen, and the page of a horizontal page scroll in columns.
    static constexpr int ScreenColumnWidth = 8;
    static constexpr int PageColumns = 25;
    // The scroll width of a chart without series.
    static constexpr int EmptyWidth = 32767;

    // Pen indexes below 0; series use their number.
    static constexpr int CursorPenIndex = -4;
    static constexpr int LabelPenIndex = -3;
    static constexpr int ScalePenIndex = -2;
    static constexpr int AxisPenIndex = -1;

    // How a column's date label marks the plot.
    enum class DateLine { None, Centre, LeftEdge };

    // Draws the columns first..last with everything around them (the screen's scroll view clips).
    void draw_columns(platform::ui::Canvas& dc, int first, int last);
    // Scrolls horizontally by pixels and repaints at once.
    void scroll_by(int pixels);

    // The printer's layout in place of the screen's (kept), until end_printing.
    void begin_printing(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info);
    void end_printing();
    // The height of one printed row: plot height + 2 x text height.
    int print_row_height() const { return plot_height_ + 2 * text_height_; }

    void OnDraw(platform::ui::Canvas& canvas) override;
    void OnSize(int cx, int cy) override;
    void OnHScroll(int code, int pos) override;
    void OnVScroll(int code, int pos) override;
    void OnLButtonDown(unsigned flags, platform::ui::Point point) override;
    bool OnKeyDown(const platform::ui::KeyEvent& key) override;

    bool ready() const { return ready_; }
    int column_width() const { return column_width_; }
    int plot_top() const { return plot_top_; }
    int plot_height() const { return plot_height_; }
    int left_margin() const { return left_margin_; }
    int bottom_margin() const { return bottom_margin_; }
    int label_width() const { return label_width_; }
    int text_height() const { return text_height_; }
    int column_count() const { return column_count_; }
    int series_count() const { return series_count_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double step() const { return step_; }
    bool cursor_shown() const { return cursor_shown_; }
    int cursor_column() const { return cursor_column_; }
    int columns_per_row() const { return columns_per_row_; }
    int rows_per_page() const { return rows_per_page_; }
    platform::ui::Point scroll_position() const { return scroll_; }
    platform::ui::Size total_size() const { return total_; }

    // x of a column's left edge and y of a value, in the drawing in progress.
    int column_x(int column) const { return (column - first_drawn_) * column_width_ + left_margin_; }
    virtual int value_y(double value) const = 0;

protected:
    // The program's answers.
    // The grid values of the current scale, lowest first.
    virtual std::vector<double> scale_values() const = 0;
    // Writes a scale value's label; answers whether its grid line is drawn.
    virtual bool scale_label(std::ostream& text, double value) = 0;
    // Writes a column's date label; answers the line it draws.
    virtual DateLine column_label(std::ostream& text, int column) = 0;
    // Selects the pen of an index and, for a series, its brush.
    virtual void select_pen(platform::ui::Canvas& dc, int index, bool printing) = 0;
    // Selects the label font on a screen canvas.
    virtual void select_label_font(platform::ui::Canvas& dc) const = 0;
    virtual void draw_series_column(platform::ui::Canvas& dc, int series, int column) = 0;
    virtual void begin_series_columns(platform::ui::Canvas&, int, int) {}
    virtual void end_series_columns(platform::ui::Canvas&, int, int) {}
    // Moves the cursor to a column, as a click or a cursor key does.
    virtual void step_cursor(int column) = 0;
    // Scrolls by whole columns (a cursor key at either end) and to a pixel position (the scroll
    // bar); a two-pane frame moves both panes.
    virtual void scroll_columns(int n) { scroll_by(n * column_width_); }
    virtual void scroll_horizontally_to(int x) { scroll_to({x, scroll_.y}); }
    // The stored pen of an index, read when no cache holds it.
    virtual ChartPenValue read_chart_pen(int index) = 0;
    // What a column draws in the date row under the plot (a signal's triangle), in the drawing's
    // coordinates: date labels keep clear of it.
    virtual std::optional<platform::ui::Rect> date_row_mark(int /*column*/) { return std::nullopt; }

    // The pens as the profile holds them, read once per update: a paint selects the scale and
    // label pens once a grid line.
    const ChartPenValue& chart_pen(int index);
    // Selects the stored pen of an index on the canvas, screen or print half.
    void apply_chart_pen(platform::ui::Canvas& dc, int index, bool printing);

    // An update's layout: pens read again, labels measured, the screen's column width and no
    // margins; then, after the program adjusted them, the margins around the labels.
    void start_layout();
    void finish_layout();
    // The plot height for the client height.
    void apply_size();
    // Scroll sizes for the columns, scrolled to the right end; a frame wider or taller than a
    // short chart (not maximized) shrinks to it.
    void reset_scrolling(bool frame_maximized);
    void update_bars();
    void scroll_to(platform::ui::Point position);
    // Repaints the cursor strip of a column, `half` pixels either side of its line.
    void invalidate_cursor(int column, int half = 2);
    // Draws a page's rows of columns from the page's top left corner inside the margins.
    void print_rows(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info);
    int first_drawn() const { return first_drawn_; }
    // The part of the drawing the window shows (on paper: all of it).
    platform::ui::Rect visible_area(const platform::ui::Canvas& dc) const;

    int column_width_ = ScreenColumnWidth;
    int extra_bottom_ = 0;
    int plot_top_ = 0;
    int plot_height_ = 0;
    int column_count_ = 0;
    int series_count_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    double step_ = 1;
    int label_width_ = 0;
    int text_height_ = 0;
    int left_margin_ = 2;
    int bottom_margin_ = 2;
    int columns_per_row_ = 1;
    int rows_per_page_ = 1;
    bool cursor_shown_ = true;
    int cursor_column_ = -1;
    bool ready_ = false;
    platform::ui::Point scroll_;
    platform::ui::Size total_{EmptyWidth, 100};

private:
    struct Layout {
        int column_width, plot_height, left_margin, bottom_margin, label_width, text_height;
    };

    void measure_labels();
    // The grid and its value labels; where the labels stand.
    std::vector<platform::ui::Rect> draw_grid(platform::ui::Canvas& dc, int right);
    void draw_date_labels(platform::ui::Canvas& dc, int first, int last,
                          const std::vector<platform::ui::Rect>& value_labels);
    void draw_frame(platform::ui::Canvas& dc, int right);
    void draw_series(platform::ui::Canvas& dc, int first, int last);
    void draw_cursor(platform::ui::Canvas& dc, int first, int last);

    int first_drawn_ = 0;
    std::optional<Layout> saved_;
    std::map<int, ChartPenValue> pens_;
};

} // namespace common
