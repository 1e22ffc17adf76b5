#pragma once
// ChartWindow: the scrolling base view of every chart of the spread program, on the suite's chart
// base: equal-width columns, one per item (a trading day, or a contract month), a value grid at
// rounded steps labelled on both sides, date labels and lines under and across the plot, a frame,
// the series the derived chart draws and a cursor line whose read-out goes to the status bar. The
// derived charts answer the virtual operations; in a two-pane frame scrolling, the cursor and
// printing go through the frame.
#include "engine/chart_pens.h"
#include "views/chart_frame.h"

#include "common/scrolling_chart/scrolling_chart.h"

#include <platform/settings_store.h>

#include <memory>
#include <ostream>

namespace corspr {

class ChartWindow : public common::ScrollingChart {
public:
    // The frame is shared by the panes of a two-pane frame and outlives either of them.
    ChartWindow(const platform::Profile& profile, std::shared_ptr<ChartFrame> frame);
    ~ChartWindow() override;

    // The font of every chart on screen; answers the previous one (none: the window's own).
    static const platform::ui::Font* set_font(const platform::ui::Font* font);

    // Moves the cursor; `origin` is whoever asked (null: the user). Answers the cursor column.
    virtual int set_cursor(int column, const void* origin = nullptr);
    virtual void cursor_text(std::ostream&, int) {}
    virtual void cursor_date_text(std::ostream&, int) {}

    void OnInitialUpdate() override;
    void OnUpdate(platform::ui::View* sender, long hint) override;
    bool OnPreparePrinting(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnPrint(platform::ui::Canvas& printer, platform::ui::PrintInfo& info) override;
    void OnEndPrinting(platform::ui::PrintInfo& info) override;
    bool OnCommand(int id) override;

    const std::shared_ptr<ChartFrame>& frame_link() const { return frame_; }
    // The farthest the chart scrolls right: its width less the window's.
    int scroll_limit() const;
    // Writes the read-out of the cursor's day to the status bar again (its window came to the
    // front); false when the chart shows no cursor.
    bool show_read_out();
    int value_y(double value) const override;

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

private:
    std::vector<double> scale_values() const override;
    bool scale_label(std::ostream& text, double value) override;
    DateLine column_label(std::ostream& text, int column) override;
    void select_pen(platform::ui::Canvas& dc, int index, bool printing) override;
    void select_label_font(platform::ui::Canvas& dc) const override;
    void draw_series_column(platform::ui::Canvas& dc, int series, int column) override;
    void begin_series_columns(platform::ui::Canvas& dc, int series, int column) override;
    void end_series_columns(platform::ui::Canvas& dc, int series, int column) override;
    void step_cursor(int column) override;
    void scroll_columns(int n) override;
    void scroll_horizontally_to(int x) override;
    common::ChartPenValue read_chart_pen(int index) override;
    void set_up_scrolling();

    const platform::Profile& profile_;
    std::shared_ptr<ChartFrame> frame_;
};

} // namespace corspr
