#pragma once
// CMorvidView: the position method's line chart of one code. The line is drawn in the pen of
// each bar's engine state; in a futures run over a chain of contracts series 0 and 1 take turns
// as the main line while series 2 shows the expiring contract dashed, with a square where the
// second line starts; an ex-rights bar breaks the line with a "*". The stock edition's form
// draws its one close line in the state's pens.
#include "document_chart.h"
#include "polyline_chart.h"

#include <vector>

namespace morvid {

class CBaseDocument;

// The update hint of a child frame's period change made while a method document (not its
// signal list) is active: the chart then has its signal list refill itself.
inline constexpr long HINT_METHOD_DOCUMENT = 33001;
// The hint the frame's period change carries for the active document.
long PeriodUpdateHint(const CBaseDocument* active);

// Bits of the per-bar state array.
inline constexpr std::uint8_t STATE_SIDE = 0x01;         // which of series 0 and 1 carries the main line
inline constexpr std::uint8_t STATE_SECOND = 0x02;       // the document has a second value here
inline constexpr std::uint8_t STATE_SECOND_START = 0x04; // the second value begins here
inline constexpr std::uint8_t STATE_AFTER_START = 0x08;  // the first bar after such a start

class CMorvidView : public DocumentChart<PolylineChart, MethodChartSource> {
public:
    using DocumentChart::DocumentChart;

    void OnUpdate(platform::ui::View* sender, long hint) override;
    std::optional<bool> CommandEnabled(int id) const override;

    const std::vector<std::uint8_t>& states() const { return states_; }
    // The value of a series at a shown bar in whole price units; 0: no point.
    std::int32_t PointValue(int series, int bar) const;
    // Whether the segment of a series into a shown bar is drawn, and whether it gets a square.
    bool SegmentVisible(int series, int bar) const;
    bool SquareMark(int series, int bar) const;

protected:
    void GetSeriesInfo(int& series, int& bars, double& minimum, double& maximum) override;
    void BeginSeries(platform::ui::Canvas& dc, int series, int first) override;
    void DrawSeriesPoint(platform::ui::Canvas& dc, int series, int bar) override;

private:
    void ComputeStates();
    void DrawMethodPoint(platform::ui::Canvas& dc, int series, int bar, platform::ui::Point point);
    void DrawClosePoint(platform::ui::Canvas& dc, int bar, platform::ui::Point point);
    // The ex-rights mark "*" up and left of a point.
    void DrawExRightsMark(platform::ui::Canvas& dc, platform::ui::Point point);
    // Sets every second pixel (every first three of six in print) of a drawn line to the
    // window's colour.
    void DashLine(platform::ui::Canvas& dc, platform::ui::Point from, platform::ui::Point to);

    std::vector<std::uint8_t> states_;
    platform::ui::Point position_; // where the pen stands
};

} // namespace morvid
