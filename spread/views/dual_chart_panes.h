#pragma once
// The two panes of a two-pane chart frame, without the window: the one period both panes show,
// the panes' common bounds, scrolling both together, one cursor day with one read-out, and
// printing both panes one under the other.
#include "views/chart_frame.h"

#include <ledra/date.h>
#include <platform/ui/view.h>

#include <functional>
#include <string>

namespace corspr {

class ChartWindow;

class DualChartPanes {
public:
    using StatusText = std::function<void(const std::string&)>;
    explicit DualChartPanes(StatusText status) : status_(std::move(status)) {}

    // The panes, upper (0) and lower (1); a pane may be missing.
    void set_pane(int index, ChartWindow* pane) { panes_[index] = pane; }
    ChartWindow* pane(int index) const { return panes_[index]; }
    void forget(const ChartWindow* pane) {
        for (ChartWindow*& held : panes_)
            if (held == pane) held = nullptr;
    }

    // The period a pane of the document shows, given its own positions [begin, end): the first
    // pane that asks fixes it to its last year (all of it when shorter).
    void clip_period(platform::ui::ViewDocument* document, int& begin, int& end);
    // A chosen period: from the first trading day on or after `start` to the last on or before
    // `last`, kept within the panes' common bounds; both panes recompute and scroll to the end.
    void set_period(ledra::Date start, ledra::Date last);
    int period_begin() const { return periodBegin_; }
    int period_end() const { return periodEnd_; }
    int common_begin() const { return commonBegin_; }
    int common_end() const { return commonEnd_; }

    // Scrolls both panes to the position `pixels` right of the view's (left of it when negative),
    // within what both can show; answers 2.
    int scroll_panes(ChartWindow* view, int pixels);
    int scroll_x() const { return scrollX_; }
    // Moves the other pane's cursor and shows one read-out: the date, then each pane's text.
    void sync_cursor(int column, ChartWindow* origin);

    bool prepare_printing(platform::ui::Canvas& printer, platform::ui::PrintInfo& info);
    void print_page(platform::ui::Canvas& printer, platform::ui::PrintInfo& info);
    int rows_per_page() const { return rowsPerPage_; }

private:
    void begin_printing(platform::ui::Canvas& printer, const platform::ui::PrintInfo& info);
    void end_printing();
    void print_row(platform::ui::Canvas& printer, int first, int last, platform::ui::Point& origin);

    StatusText status_;
    ChartWindow* panes_[2] = {nullptr, nullptr};
    platform::ui::ViewDocument* document_ = nullptr;
    int periodBegin_ = -1;
    int periodEnd_ = 0;
    int commonBegin_ = 0;
    int commonEnd_ = 8192;
    int rowsPerPage_ = 1;
    int scrollX_ = 0;
};

} // namespace corspr

namespace corspr {

// The frame two panes share: its status read-out and the panes' common rules.
class DualPaneFrame : public ChartFrame {
public:
    explicit DualPaneFrame(DualChartPanes::StatusText status) : status_(status), panes(std::move(status)) {}
    void SetStatusText(const std::string& text) override {
        if (status_) status_(text);
    }
    DualChartPanes* dual() override { return &panes; }

    DualChartPanes::StatusText status_;
    DualChartPanes panes;
};

} // namespace corspr
