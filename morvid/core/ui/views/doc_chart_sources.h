#pragma once
// The futures edition's chart sources: the method document (CMorvidDoc) for the method chart and
// the daily-bar document (CHiashi4Doc) for the candle chart.
#include "chart_sources.h"

namespace morvid {

class CMorvidDoc;
class CHiashi4Doc;

class MorvidDocChart : public MethodChartSource {
public:
    explicit MorvidDocChart(CMorvidDoc& document) : document_(document) {}

    int BarCount() const override;
    ledra::Date BarDate(int bar) const override;
    int BarsBefore(ledra::Date date) const override;
    std::string ValueLabel(double value) const override;
    std::string CursorText(int bar) const override;
    std::string Title() const override;
    void AttachChart(ChartCursor* chart) override;
    void DetachChart(ChartCursor* chart) override;

    int SeriesCount() const override;
    void RangeLowHigh(int first, int last, std::int32_t& low, std::int32_t& high) const override;
    std::int32_t MainValue(int bar) const override;
    std::int32_t SecondValue(int bar) const override;
    bool StartsContractMonth(int bar) const override;
    int LineKind(int bar) const override;
    bool IsExRightsBar(int bar) const override;
    void RefreshReport() override;

private:
    std::int32_t LineValue(const std::vector<double>& line, int bar) const;

    CMorvidDoc& document_;
};

class Hiashi4DocChart : public CandleChartSource {
public:
    explicit Hiashi4DocChart(CHiashi4Doc& document) : document_(document) {}

    int BarCount() const override;
    ledra::Date BarDate(int bar) const override;
    std::string ValueLabel(double value) const override;
    std::string CursorText(int bar) const override;
    std::string Title() const override;
    void AttachChart(ChartCursor* chart) override;
    void DetachChart(ChartCursor* chart) override;

    void GetOHLC(int bar, double& open, double& high, double& low, double& close) const override;
    void RangeLowHigh(int first, int last, double& low, double& high) const override;

private:
    CHiashi4Doc& document_;
};

// A price as a whole number of the document's units (a scale label truncated), kept inside 32 bits.
std::int32_t WholePrice(double value);

} // namespace morvid
