#pragma once
// The charts of the two-pane frames: the candles of one contract above its volume bars, and the
// closes of two contracts (times their trade ratios) above their spread bars with the signals'
// triangles. Column c stands for trading-day position begin + c of the period the frame fixes.
#include "engine/dual_futures_doc.h"
#include "engine/single_futures_doc.h"
#include "views/chart_kinds.h"

namespace corspr {

// The columns' positions and the month labels every price chart shares.
class PeriodColumns {
public:
    int begin = 0;
    int end = 0;
    int position(int column) const { return begin + column; }
    int count() const { return end > begin ? end - begin : 0; }
    // A line on the left edge of a month's first column; the month's text where its middle is
    // crossed: on the 15th or later (`on_the_15th`) or after the 15th.
    int date_label(std::ostream& text, int column, bool on_the_15th) const;
};

class FourPricesChart : public CandleChart {
public:
    FourPricesChart(const platform::Profile& profile, std::shared_ptr<ChartFrame> frame, SingleFuturesDoc& doc)
        : CandleChart(profile, std::move(frame)), doc_(doc) {}
    void cursor_text(std::ostream& text, int column) override;
    void cursor_date_text(std::ostream& text, int column) override;

protected:
    void get_range(int& series, int& columns, double& minimum, double& maximum) override;
    int value_label(std::ostream& text, double value) override;
    int date_label(std::ostream& text, int column) override { return period_.date_label(text, column, true); }
    bool get_value(double&, int, int) override { return false; }
    bool get_four_prices(double& open, double& high, double& low, double& close, int column) override;

private:
    SingleFuturesDoc& doc_;
    PeriodColumns period_;
};

class VolumeChart : public BarChart {
public:
    VolumeChart(const platform::Profile& profile, std::shared_ptr<ChartFrame> frame, SingleFuturesDoc& doc)
        : BarChart(profile, std::move(frame)), doc_(doc) {}
    void cursor_text(std::ostream& text, int column) override;
    void cursor_date_text(std::ostream& text, int column) override;

protected:
    void get_range(int& series, int& columns, double& minimum, double& maximum) override;
    int date_label(std::ostream& text, int column) override { return period_.date_label(text, column, false); }
    bool get_value(double& value, int series, int column) override;

private:
    SingleFuturesDoc& doc_;
    PeriodColumns period_;
};

// The cursor on the marked day: the first column before the period, the last after it.
void marked_cursor(int markedPosition, const PeriodColumns& period, int& shown, int& column);

class DualClosesChart : public PolylineChart {
public:
    DualClosesChart(const platform::Profile& profile, std::shared_ptr<ChartFrame> frame, DualFuturesDoc& doc, int markedPosition)
        : PolylineChart(profile, std::move(frame)), doc_(doc), marked_(markedPosition) {}
    void cursor_text(std::ostream& text, int column) override;
    void cursor_date_text(std::ostream& text, int column) override;

protected:
    void get_range(int& series, int& columns, double& minimum, double& maximum) override;
    void initial_cursor(int& shown, int& column) override;
    int value_label(std::ostream& text, double value) override;
    int date_label(std::ostream& text, int column) override { return period_.date_label(text, column, false); }
    bool get_value(double& value, int series, int column) override;

private:
    DualFuturesDoc& dual() const { return doc_; }
    DualFuturesDoc& doc_;
    int marked_;
    PeriodColumns period_;
};

class DualSpreadChart : public BarChart {
public:
    // The triangles' fill.
    static constexpr platform::ui::Colorref SignalColour = 0x0000FF;

    DualSpreadChart(const platform::Profile& profile, std::shared_ptr<ChartFrame> frame, DualFuturesDoc& doc, int markedPosition)
        : BarChart(profile, std::move(frame)), doc_(doc), marked_(markedPosition) {}
    void cursor_text(std::ostream& text, int column) override;
    void cursor_date_text(std::ostream& text, int column) override;

protected:
    void get_range(int& series, int& columns, double& minimum, double& maximum) override;
    void initial_cursor(int& shown, int& column) override;
    int date_label(std::ostream& text, int column) override { return period_.date_label(text, column, false); }
    bool get_value(double& value, int series, int column) override;
    void draw_column(platform::ui::Canvas& dc, int series, int column) override;
    std::optional<platform::ui::Rect> date_row_mark(int column) override;

private:
    // The signal's triangle of a column, when the column has a signal: its tip up or down.
    std::optional<std::vector<platform::ui::Point>> signal_triangle(int column);

    DualFuturesDoc& doc_;
    int marked_;
    PeriodColumns period_;
};

} // namespace corspr
