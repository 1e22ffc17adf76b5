/*
 * Turns daily prices into tab-separated sheet rows and builds the date texts that go with them.
 * WritePriceFigures writes the figures of every row and JoinRow sets the label in front, so
 * PriceRow and CodePriceRow differ only in how the label is given. BuildDailyList walks the codes
 * of a PStockListData for one date and appends a row for each code that has a bar.
 */
#include "stock/docs/stock_daily_list.h"

#include "core/docs/list_figures.h"
#include "core/engine/number_format.h"
#include "stock/data/stock_code_tables.h"
#include "stock/data/stock_hiashi_data.h"
#include "stock/data/stock_strings.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace morvid::stock {

std::string DailyListTitle(ledra::Date date) {
    char day[32], text[64];
    std::snprintf(day, sizeof day, "%04d/%02d/%02d", date.year(), date.month(), date.day());
    // The loaded text is itself the format and takes the day as a string. The std::string gives it
    // a closing null and lasts until snprintf returns; a result over 63 bytes is cut.
    std::snprintf(text, sizeof text, std::string(LoadStockString(IDS_DAILY_TITLE)).c_str(), day);
    return text;
}

std::string DailyListFileName(ledra::Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year(), date.month(), date.day());
    return text;
}

std::string DailyListHeader() {
    return std::string(LoadStockString(IDS_DAILY_HEADER));
}

std::string DailySheetRow(const StockCodeTables& codes, const std::string& code, double priceScale, std::int32_t open,
                          std::int32_t high, std::int32_t low, std::int32_t close, std::int32_t volume,
                          std::int32_t exrights) {
    return PriceRow(codes.FormatCodeLabel(code), priceScale, open, high, low, close, volume, exrights);
}

namespace {

// A price row's figures after its label.
void WritePriceFigures(RowFigures& figures, double priceScale, std::int32_t open, std::int32_t high, std::int32_t low,
                       std::int32_t close, std::int32_t volume, std::int32_t exrights) {
    // Each cell gets its tab even when no figure follows, so the columns keep their places. The
    // cast turns a negative price into a huge one: -1 becomes 4294967295.
    for (std::int32_t price : {open, high, low, close}) {
        figures.Tab();
        figures.Scaled(static_cast<std::uint32_t>(price), priceScale); // nothing when out of range
    }
    figures.Tab();
    figures.Integer(volume);
    // This tab is written without an ex-rights ratio too, so the last column exists in each row.
    figures.Tab();
    if (exrights > 0) figures.Ratio(static_cast<unsigned>(exrights));
}

// The label's pieces and the figures copied into a row made at its length at once: the row is
// not grown cell by cell.
std::string JoinRow(std::initializer_list<std::string_view> pieces) {
    // The first pass adds up the lengths and the second copies: pieces of 4, 2, 6 and 30 bytes
    // make a row of 42, with copies starting at 0, 4, 6 and 12.
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::string row(size, '\0');
    char* at = row.data();
    for (std::string_view piece : pieces) {
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    }
    return row;
}

} // namespace

std::string PriceRow(const std::string& label, double priceScale, std::int32_t open, std::int32_t high,
                     std::int32_t low, std::int32_t close, std::int32_t volume, std::int32_t exrights) {
    RowFigures figures;
    WritePriceFigures(figures, priceScale, open, high, low, close, volume, exrights);
    return JoinRow({label, figures.text()});
}

std::string CodePriceRow(const std::string& code, const std::string& name, double priceScale, std::int32_t open,
                         std::int32_t high, std::int32_t low, std::int32_t close, std::int32_t volume,
                         std::int32_t exrights) {
    RowFigures figures;
    WritePriceFigures(figures, priceScale, open, high, low, close, volume, exrights);
    return JoinRow({code, "  ", name, figures.text()});
}

bool BuildDailyList(const StockCodeTables& codes, int source, const std::vector<std::string>& favourites,
                    ledra::Date date, std::vector<DailyListRow>& rows, const std::function<bool(int item)>& stop) {
    PStockListData day(codes, source, favourites);
    day.SetDate(date);
    for (int i = 0; i < static_cast<int>(day.codes().size()); ++i) {
        // On a stop the rows already appended stay in rows, which is not emptied at the start
        // either.
        if (stop && stop(i)) return false;
        DailyBar bar;
        double scale = 1;
        const std::string code = day.GetBarAt(i, bar, scale);
        if (code.empty()) continue;
        rows.push_back({code, DailySheetRow(codes, code, scale, bar.open, bar.high, bar.low, bar.close, bar.volume,
                                            bar.exrights)});
    }
    return true;
}

} // namespace morvid::stock
