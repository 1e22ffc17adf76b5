#pragma once
// The stock edition's chart sources: the method document of a code for the method chart (one
// close line in whole currency units, the method's state as its pen, ex-rights bars marked) and
// the daily sheet's document for the candle chart.
#include "core/ui/views/chart_sources.h"
#include "rules/zoom_rules.h"

#include <memory>

namespace morvid::stock {

class PStockHiashiData;
class StockMethodDocument;
class StockDailySheet;

class StockMethodChart : public MethodChartSource {
public:
    explicit StockMethodChart(StockMethodDocument& document) : document_(document) {}

    int BarCount() const override;
    ledra::Date BarDate(int bar) const override;
    std::string ValueLabel(double value) const override;
    // "日付 yy/mm/dd 終値 c" then " (権利落) " on an ex-rights day (else " "), "出来高 v",
    // "  法示  " and the bar's signal.
    std::string CursorText(int bar) const override;
    std::string Title() const override;

    bool OneSeries() const override { return true; }
    int SeriesCount() const override { return 1; }
    void RangeLowHigh(int first, int last, std::int32_t& low, std::int32_t& high) const override;
    std::int32_t MainValue(int bar) const override;
    int LineKind(int bar) const override;
    bool IsExRightsBar(int bar) const override;
    // The chart's open signal list lists the chart's period again.
    void RefreshReport() override;

private:
    StockMethodDocument& document_;
};

class StockCandleChart : public CandleChartSource {
public:
    explicit StockCandleChart(StockDailySheet& document) : document_(document) {}

    int BarCount() const override;
    ledra::Date BarDate(int bar) const override;
    std::string ValueLabel(double value) const override;
    // The date, " ", open, high, low and close joined by ",", " 出来高 " and the volume.
    std::string CursorText(int bar) const override;
    std::string Title() const override;

    void GetOHLC(int bar, double& open, double& high, double& low, double& close) const override;
    void RangeLowHigh(int first, int last, double& low, double& high) const override;

private:
    double Price(const std::vector<std::int32_t>& prices, int bar) const;

    StockDailySheet& document_;
};

// A code's own bars as the display-period dialog counts them: a date before the first bar counts
// as the first, one after the last as the last.
class StockBarCalendar : public TradingCalendar {
public:
    explicit StockBarCalendar(const PStockHiashiData& data) : data_(data) {}
    int newest_position() const override;
    int oldest_position() const override;
    ledra::Date date(int position) const override;
    int latest_on_or_before(ledra::Date date) const override;
    int earliest_on_or_after(ledra::Date date) const override;

private:
    int rows() const;
    const PStockHiashiData& data_;
};

} // namespace morvid::stock
