/*
 * Answers the charts' questions about bars, prices and texts from the two documents. Most calls
 * pass straight through; the rest add bounds checks, choose how a range is counted or convert
 * stored values to whole prices. Where a bar is checked here, one outside the document gives an
 * empty date, a zero price or false instead of an out-of-range read.
 */
#include "doc_chart_sources.h"

#include "core/data/code_tables.h"
#include "core/docs/hiashi4_doc.h"
#include "core/docs/morvid_doc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvid {

// NaN and infinities give 0 and the rest is clamped first, because converting a double outside the
// 32-bit range is undefined. The cast drops the fraction towards zero: 1234.9 becomes 1234.
std::int32_t WholePrice(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<std::int32_t>(std::clamp(value, -2147483647.0, 2147483647.0));
}

int MorvidDocChart::BarCount() const {
    return document_.bar_count();
}

ledra::Date MorvidDocChart::BarDate(int bar) const {
    return bar >= 0 && bar < document_.bar_count() ? document_.dates()[bar] : ledra::Date();
}

int MorvidDocChart::BarsBefore(ledra::Date date) const {
    return document_.FindRowOfDate(date);
}

std::string MorvidDocChart::ValueLabel(double value) const {
    return document_.FormatPriceText(WholePrice(value));
}

std::string MorvidDocChart::CursorText(int bar) const {
    return document_.RowText(bar);
}

std::string MorvidDocChart::Title() const {
    return document_.title();
}

void MorvidDocChart::AttachChart(ChartCursor* chart) {
    document_.AttachChart(chart);
}

void MorvidDocChart::DetachChart(ChartCursor* chart) {
    document_.DetachChart(chart);
}

int MorvidDocChart::SeriesCount() const {
    return document_.line_count();
}

void MorvidDocChart::RangeLowHigh(int first, int last, std::int32_t& low, std::int32_t& high) const {
    low = high = 0;
    // An empty or out-of-range span leaves both results at 0. The dates of both ends are read
    // below, so this test must come first.
    if (first < 0 || last < first || last >= document_.bar_count()) return;
    // A futures code passes the bar indexes as they are; the call further down counts differently,
    // so the arguments of the two are not interchangeable.
    if (IsFuturesCode(OpenValueCode(document_.open_value))) {
        document_.GetRangeLowHigh(low, high, first, last);
        return;
    }
    // Other instruments count their range in trading-day positions of the calendar.
    document_.GetRangeLowHigh(low, high, ledra::Stock::datepos(document_.dates()[first]),
                              ledra::Stock::datepos(document_.dates()[last]));
}

// Brings a stored line value to whole price units, a positive one rounded half up: 12345 at scale
// 10 is 1234.5, plus 0.5 is 1235. A scale of 0 or less counts as 1, which avoids a division by
// zero. A bar beyond the line's own length answers 0, which the method chart skips as no point.
std::int32_t MorvidDocChart::LineValue(const std::vector<double>& line, int bar) const {
    if (bar < 0 || bar >= static_cast<int>(line.size())) return 0;
    const double scale = document_.price_scale() > 0 ? document_.price_scale() : 1;
    return WholePrice(line[bar] / scale + 0.5);
}

std::int32_t MorvidDocChart::MainValue(int bar) const {
    return LineValue(document_.line0, bar);
}

std::int32_t MorvidDocChart::SecondValue(int bar) const {
    return LineValue(document_.line1, bar);
}

bool MorvidDocChart::StartsContractMonth(int bar) const {
    return document_.IsOldLineStart(bar);
}

int MorvidDocChart::LineKind(int bar) const {
    return document_.GetBarState(bar);
}

bool MorvidDocChart::IsExRightsBar(int bar) const {
    const auto& exrights = document_.exrights;
    // An entry of 100 marks an ordinary bar and any other value an ex-rights one; a bar beyond the
    // entries counts as ordinary.
    return bar >= 0 && bar < static_cast<int>(exrights.size()) && exrights[bar] != 100;
}

void MorvidDocChart::RefreshReport() {
    document_.RefreshReport();
}

// Counts only bars that have both a close and a date, so the shorter list decides, and a document
// without a source has none. BarDate depends on this: with no source its bounds test fails before
// source() is dereferenced.
int Hiashi4DocChart::BarCount() const {
    const PStockHiashiData* source = document_.source();
    const std::size_t dates = source ? source->dates().size() : 0;
    return static_cast<int>(std::min(document_.closes.size(), dates));
}

ledra::Date Hiashi4DocChart::BarDate(int bar) const {
    return bar >= 0 && bar < BarCount() ? document_.source()->dates()[bar] : ledra::Date();
}

std::string Hiashi4DocChart::ValueLabel(double value) const {
    return document_.FormatPriceText(WholePrice(value));
}

std::string Hiashi4DocChart::CursorText(int bar) const {
    return document_.RowText(bar);
}

std::string Hiashi4DocChart::Title() const {
    return document_.title();
}

void Hiashi4DocChart::AttachChart(ChartCursor* chart) {
    document_.AttachChart(chart);
}

void Hiashi4DocChart::DetachChart(ChartCursor* chart) {
    document_.DetachChart(chart);
}

// The bounds test covers the closes and dates only, so the opens, highs and lows must be at least
// as long as the closes.
void Hiashi4DocChart::GetOHLC(int bar, double& open, double& high, double& low, double& close) const {
    open = high = low = close = 0;
    if (bar < 0 || bar >= BarCount()) return;
    open = document_.opens[bar];
    high = document_.highs[bar];
    low = document_.lows[bar];
    close = document_.closes[bar];
}

void Hiashi4DocChart::RangeLowHigh(int first, int last, double& low, double& high) const {
    // Days without a trade carry 0: the lowest low is the lowest above 0.
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    std::int32_t highest = 0;
    // The span is cut to the existing bars at both ends: -3 to 10 over 8 bars reads bars 0 to 7.
    for (int bar = std::max(first, 0); bar <= last && bar < BarCount(); ++bar) {
        if (document_.lows[bar] > 0) lowest = std::min(lowest, document_.lows[bar]);
        highest = std::max(highest, document_.highs[bar]);
    }
    low = lowest;
    high = highest;
}

} // namespace morvid
