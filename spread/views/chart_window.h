#pragma once
// ChartWindow: the scrolling base view of every chart of the spread program. Equal-width columns,
// one per item (a trading day, or a contract month), a value grid at rounded steps labelled on both
// sides, date labels and lines under and across the plot, a frame, the series the derived chart
// draws and a cursor line whose read-out goes to the status bar. The derived charts answer the
// virtual operations; in a two-pane frame scrolling, the cursor and printing go through the frame.
//
// GTK 3 has no XOR drawing: moving the cursor repaints the strips of the old and the new cursor
// and every paint draws the cursor last.
#include "engine/chart_pens.h"
#include "views/chart_frame.h"

#include <platform/settings_store.h>
#include <platform/ui/view.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>

namespace corspr {

class ChartWindow : public platform::ui::View {
public:
    // The text that sizes the labels and the margins.
    static constexpr const char* LabelSample = "00000000";
    static constexpr int ScreenColumnWidth = 8;
    static constexpr int PageColumns = 25;
    // The scroll width of a chart without series.
    static constexpr int EmptyWidth = 32767;

    // The frame is shared by the panes of a two-pane frame and outlives either of them.
    ChartWindow(const platform::Profile& profile, std::shared_ptr<ChartFrame> frame);
    ~ChartWindow() override;

    // The font of every chart on screen; answers the previous one (none: the window's own).
    static const platform::ui::Font* set_font(const platform::ui::Font* font);

    // Draws the columns first..last with everything around them.
    void draw_columns(platform::ui::Canvas& dc, int first, int last);
    // Moves the cursor; `origin` is whoever asked (null: the user). Answers the cursor column.
    virtual int set_cursor(int column, const void* origin = nullptr);
    virtual void cursor_text(std::ostream&, int) {}
    virtual void cursor_date_text(std::ostream&, int) {}
    // Scrolls horizontally by pixels and repaints at once.
    void scroll_by(int pixels);

    // Printing steps, also run per pane by a two-pane frame.
    void begin_printing(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info);
    void end_printing();
    // The height of one printed row: plot height + 2 x text height.
    int print_row_height() const { return plot_height_ + 2 * text_height_; }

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
    bool OnCommand(int id) override;

    bool ready() const { return ready_; }
    const std::shared_ptr<ChartFrame>& frame_link() const { return frame_; }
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
    int value_y(double value) const;

protected:
    // The operations the concrete charts answer, in slot order.
    virtual void get_range(int& series, int& columns, double& minimum, double& maximum) = 0;
    virtual void adjust_layout(int& column_width, int& extra_bottom, int& plot_top, platform::ui::Size text);
    virtual void initial_cursor(int& shown, int& column);
    // Writes a scale value's label; nonzero: draw its grid line.
    virtual int value_label(std::ostream& text, double value);
    // Writes a column's label; 0 no line, 1 a line through its centre, else along its left edge.
    virtual int date_label(std::ostream& text, int column);
    // Selects the pen of an index (-4 cursor ... 9 the tenth series) and, for a series, its brush.
    virtual void make_pen(platform::ui::Canvas& dc, int index, bool printing);
    virtual void draw_column(platform::ui::Canvas& dc, int series, int column) = 0;
    virtual void begin_series(platform::ui::Canvas&, int, int) {}
    virtual void end_series(platform::ui::Canvas&, int, int) {}

    // Layout, range and cursor again; the scrolling set up again when `reset`.
    void update_chart(bool reset);
    const platform::Profile& profile() const { return profile_; }
    ChartFrame& frame() const { return *frame_; }
    int first_drawn() const { return first_drawn_; }

private:
    struct Layout {
        int column_width, plot_height, left_margin, bottom_margin, label_width, text_height;
    };

    void measure_text();
    void apply_size();
    void set_up_scrolling();
    void update_bars();
    void scroll_to(platform::ui::Point position);
    void scroll_columns(int n);
    void invalidate_cursor(int column);
    void draw_grid(platform::ui::Canvas& dc, int right);
    void draw_date_labels(platform::ui::Canvas& dc, int first, int last);
    void draw_frame(platform::ui::Canvas& dc, int right);
    void draw_series(platform::ui::Canvas& dc, int first, int last);
    void draw_cursor(platform::ui::Canvas& dc, int first, int last);

    const platform::Profile& profile_;
    std::shared_ptr<ChartFrame> frame_;
    int column_width_ = ScreenColumnWidth;
    int extra_bottom_ = 0;
    int plot_top_ = 0;
    int plot_height_ = 0;
    int column_count_ = 0;
    int first_drawn_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    int series_count_ = 0;
    double step_ = 1;
    int label_width_ = 0;
    int text_height_ = 0;
    int left_margin_ = 2;
    int bottom_margin_ = 2;
    std::optional<Layout> saved_;
    std::map<int, ChartPen> pens_;
    int columns_per_row_ = 1;
    int rows_per_page_ = 1;
    bool cursor_shown_ = true;
    int cursor_column_ = -1;
    bool ready_ = false;
    platform::ui::Point scroll_;
    platform::ui::Size total_{EmptyWidth, 100};
};

} // namespace corspr
