#pragma once
// What the chart views read of their documents. The futures edition answers them from its
// method and daily-bar documents (doc_chart_sources.h); the stock edition from its own.
#include "core/docs/base_document.h"

#include <ledra/date.h>

#include <cstdint>
#include <string>

namespace morvid {

// The common part: the bars, their dates, their labels and texts, and the link that lets the
// document reach the chart's cursor.
class ChartSource {
public:
    virtual ~ChartSource() = default;
    virtual int BarCount() const = 0;
    virtual ledra::Date BarDate(int bar) const = 0;
    // The number of bars dated before the date.
    virtual int BarsBefore(ledra::Date date) const;
    // The label of a scale value.
    virtual std::string ValueLabel(double value) const = 0;
    // The status text of a bar.
    virtual std::string CursorText(int bar) const = 0;
    // The document's title (the printed page's header).
    virtual std::string Title() const = 0;
    // Links the document to the chart showing it (none: unlinks).
    virtual void AttachChart(ChartCursor*) {}
    virtual void DetachChart(ChartCursor*) {}
};

// The method chart's document: a main line (the price the method follows) and, in a futures
// run over a chain, a second line while an expiring contract is shown beside the new one.
class MethodChartSource : public ChartSource {
public:
    // The stock edition's form: one close line with the state's pens, broken on ex-rights bars.
    virtual bool OneSeries() const { return false; }
    // The document's series count (1, or 3 with the second line).
    virtual int SeriesCount() const = 0;
    // The lowest and highest price of the bars first..last, in whole price units.
    virtual void RangeLowHigh(int first, int last, std::int32_t& low, std::int32_t& high) const = 0;
    // The main and the second line at a bar, in whole price units; 0 where there is none.
    virtual std::int32_t MainValue(int bar) const = 0;
    virtual std::int32_t SecondValue(int) const { return 0; }
    // The bar starts a new contract month (the expiring contract begins to be shown beside it).
    virtual bool StartsContractMonth(int) const { return false; }
    // The line kind of a bar: the engine state 0, 1 or 2; negative for none.
    virtual int LineKind(int bar) const = 0;
    virtual bool IsExRightsBar(int) const { return false; }
    // Has the linked signal list refill itself.
    virtual void RefreshReport() {}
};

// The candle chart's document: the daily prices of one code.
class CandleChartSource : public ChartSource {
public:
    virtual void GetOHLC(int bar, double& open, double& high, double& low, double& close) const = 0;
    // The lowest and highest price over the bars first..last (the lowest above 0).
    virtual void RangeLowHigh(int first, int last, double& low, double& high) const = 0;
};

} // namespace morvid
