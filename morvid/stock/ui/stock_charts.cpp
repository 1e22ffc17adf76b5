/*
 * Answers what a chart or a period dialog asks about one code's daily bars: their count, dates,
 * prices, texts and price range. The two chart classes keep only a reference to their document and
 * read it again on each call, so the document must outlive them and a change in it shows at the
 * next call. The calendar works in the same way on the data itself. Bars and positions are row
 * indexes from 0, and the date, price and cursor calls check them before reading a row.
 */
#include "stock_charts.h"

#include "core/docs/text_sink.h"
#include "core/ui/views/doc_chart_sources.h"
#include "stock/data/stock_hiashi_data.h"
#include "stock/docs/stock_documents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvid::stock {

namespace {

std::string DateText(ledra::Date date) {
    return date ? ShortDateText(date.year(), date.month(), date.day()) : std::string();
}

// A null source or a row outside 0 to rows - 1 gives an empty date, which DateText then turns into
// an empty text.
ledra::Date RowDate(const PStockHiashiData* source, int row, int rows) {
    return source && row >= 0 && row < rows ? source->DateOfRow(row) : ledra::Date();
}

// Rounds half away from zero: 1234.5 becomes "1235".
std::string Whole(double value) {
    return std::to_string(static_cast<long long>(std::llround(value)));
}

} // namespace

int StockMethodChart::BarCount() const {
    return document_.row_count();
}

ledra::Date StockMethodChart::BarDate(int bar) const {
    return RowDate(document_.source(), bar, BarCount());
}

std::string StockMethodChart::ValueLabel(double value) const {
    return std::to_string(WholePrice(value));
}

std::string StockMethodChart::CursorText(int bar) const {
    if (bar < 0 || bar >= BarCount()) return {};
    // The check above covers the row count only, so closes and volumes must each hold an entry for
    // every row.
    const auto i = static_cast<std::size_t>(bar);
    std::string text = "日付 " + DateText(BarDate(bar)) + " 終値 " + std::to_string(document_.closes()[i]);
    text += IsExRightsBar(bar) ? " (権利落) " : " ";
    text += "出来高 " + Whole(document_.volumes()[i] * document_.volume_scale());
    text += "  法示  " + document_.RowSignal(bar);
    return text;
}

std::string StockMethodChart::Title() const {
    return document_.title();
}

// A close of 0 or less is no price and is passed over. With closes 0, 510, 498, 505 and the range
// -2 to 3, bars 0 to 3 are read and the answer is 498 and 510. Both stay 0 when no bar has a
// price.
void StockMethodChart::RangeLowHigh(int first, int last, std::int32_t& low, std::int32_t& high) const {
    low = high = 0;
    bool any = false;
    for (int bar = std::max(first, 0); bar <= last && bar < BarCount(); ++bar) {
        const std::int32_t close = document_.closes()[static_cast<std::size_t>(bar)];
        if (close <= 0) continue;
        // The first price found sets both ends; taking the minimum with the starting 0 would hold
        // low at 0.
        low = any ? std::min(low, close) : close;
        high = any ? std::max(high, close) : close;
        any = true;
    }
}

// Gives 0 both for a bar out of range and for a close below 0, the values that RangeLowHigh leaves
// out.
std::int32_t StockMethodChart::MainValue(int bar) const {
    return bar >= 0 && bar < BarCount() ? std::max(document_.closes()[static_cast<std::size_t>(bar)], 0) : 0;
}

int StockMethodChart::LineKind(int bar) const {
    return document_.RowState(bar);
}

void StockMethodChart::RefreshReport() {
    if (StockReportDocument* report = document_.report()) report->Fill(nullptr);
}

// The limit is the length of the ex-rights list and not the row count, so bars past the end of a
// shorter list count as unmarked.
bool StockMethodChart::IsExRightsBar(int bar) const {
    const auto& exrights = document_.exrights();
    return bar >= 0 && bar < static_cast<int>(exrights.size()) &&
           exrights[static_cast<std::size_t>(bar)] != EXRIGHTS_NONE;
}

int StockCandleChart::BarCount() const {
    return document_.row_count();
}

ledra::Date StockCandleChart::BarDate(int bar) const {
    return RowDate(document_.source(), bar, BarCount());
}

std::string StockCandleChart::ValueLabel(double value) const {
    return std::to_string(WholePrice(value));
}

// The limit is the length of the column passed in. A bar outside it reads as 0, the same as a day
// without a trade.
double StockCandleChart::Price(const std::vector<std::int32_t>& prices, int bar) const {
    return bar >= 0 && bar < static_cast<int>(prices.size()) ? prices[static_cast<std::size_t>(bar)] * document_.price_scale()
                                                             : 0;
}

std::string StockCandleChart::CursorText(int bar) const {
    if (bar < 0 || bar >= BarCount()) return {};
    double open, high, low, close;
    GetOHLC(bar, open, high, low, close);
    return DateText(BarDate(bar)) + " " + Whole(open) + "," + Whole(high) + "," + Whole(low) + "," + Whole(close) +
           " 出来高 " +
           Whole(document_.volumes()[static_cast<std::size_t>(bar)] * document_.volume_scale());
}

std::string StockCandleChart::Title() const {
    return document_.title();
}

void StockCandleChart::GetOHLC(int bar, double& open, double& high, double& low, double& close) const {
    open = Price(document_.opens(), bar);
    high = Price(document_.highs(), bar);
    low = Price(document_.lows(), bar);
    close = Price(document_.closes(), bar);
}

void StockCandleChart::RangeLowHigh(int first, int last, double& low, double& high) const {
    // Days without a trade carry 0: the lowest low is the lowest above 0.
    double lowest = std::numeric_limits<double>::max();
    double highest = 0;
    for (int bar = std::max(first, 0); bar <= last && bar < BarCount(); ++bar) {
        if (const double l = Price(document_.lows(), bar); l > 0) lowest = std::min(lowest, l);
        highest = std::max(highest, Price(document_.highs(), bar));
    }
    // The starting maximum is still there when no low was above 0, and it must not reach the
    // chart's scale. Lows 0, 480, 495 at a scale of 1 give 480.
    low = lowest == std::numeric_limits<double>::max() ? 0 : lowest;
    high = highest;
}

int StockBarCalendar::rows() const {
    return static_cast<int>(data_.rows().size());
}

// Without rows this is -1, the same answer as oldest_position gives.
int StockBarCalendar::newest_position() const {
    return rows() - 1;
}

int StockBarCalendar::oldest_position() const {
    return rows() > 0 ? 0 : -1;
}

ledra::Date StockBarCalendar::date(int position) const {
    return position >= 0 && position < rows() ? data_.DateOfRow(position) : ledra::Date();
}

int StockBarCalendar::latest_on_or_before(ledra::Date day) const {
    const int row = data_.FindRowOfDate(day);
    if (row < 0) return rows() - 1; // every bar lies before the date
    // The row found is the first on or after the day, so a row with a later date means the bar
    // before it. With bars on the 5th, 6th and 9th, the 7th finds row 2 and answers 1, while the
    // 6th finds row 1 and answers 1.
    return date(row) == day ? row : row - 1;
}

int StockBarCalendar::earliest_on_or_after(ledra::Date day) const {
    return data_.FindRowOfDate(day);
}

} // namespace morvid::stock
