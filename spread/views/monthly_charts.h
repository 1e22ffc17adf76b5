#pragma once
// The bar charts beside the all-months and block tables: the closes of every contract month on
// the document's current day, a square at each, one column per contract (one commodity) or per
// merged month of two commodities. The cursor is the document's current contract: moving it moves
// the table's selection.
#include "engine/monthly_chart.h"
#include "engine/multi_futures_doc.h"
#include "engine/multi_futures_doc2.h"
#include "views/chart_kinds.h"

namespace corspr {

class MonthlyChartBar : public PolylineChart {
public:
    MonthlyChartBar(const platform::Profile& profile, std::shared_ptr<ChartFrame> frame, MultiFuturesDoc& doc)
        : PolylineChart(profile, std::move(frame)), doc_(doc) {}

    int set_cursor(int column, const void* origin = nullptr) override;
    void cursor_text(std::ostream& text, int column) override;
    void OnDraw(platform::ui::Canvas& canvas) override;

protected:
    void adjust_layout(int& column_width, int& extra_bottom, int& plot_top, platform::ui::Size text) override;
    void get_range(int& series, int& columns, double& minimum, double& maximum) override;
    void initial_cursor(int& shown, int& column) override;
    int date_label(std::ostream& text, int column) override;
    bool get_value(double& value, int series, int column) override;
    void marker_kind(int& kind, int) override { kind = 1; }

    MultiFuturesDoc& doc_;
};

class MonthlyChartBar2 : public MonthlyChartBar {
public:
    MonthlyChartBar2(const platform::Profile& profile, std::shared_ptr<ChartFrame> frame, MultiFuturesDoc2& doc)
        : MonthlyChartBar(profile, std::move(frame), doc), doc2_(doc) {}

    void OnUpdate(platform::ui::View* sender, long hint) override;
    void OnInitialUpdate() override;
    void cursor_text(std::ostream& text, int column) override;
    const MergedMonths& merged() const { return merged_; }

protected:
    void get_range(int& series, int& columns, double& minimum, double& maximum) override;
    int date_label(std::ostream& text, int column) override;
    bool get_value(double& value, int series, int column) override;

private:
    void merge();
    MultiFuturesDoc2& doc2_;
    MergedMonths merged_;
};

} // namespace corspr
