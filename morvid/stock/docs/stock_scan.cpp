#include "stock/docs/stock_scan.h"

#include "core/data/string_table.h"
#include "stock/data/stock_code_tables.h"
#include "stock/data/stock_hiashi_data.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace morvid::stock {

std::string ScanTitle(int command, ledra::Date date) {
    // The shared titles, with the full year.
    const std::string format(morvid::LoadString(
        command == COMMAND_SCAN_FAVOURITES ? morvid::IDS_SIGNALS_FAVOURITES_TITLE : morvid::IDS_SIGNALS_ALL_TITLE));
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), date.year(), date.month(), date.day());
    return text;
}

std::string ScanFileName(ledra::Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "bc%02d%02d%02d", date.year() % 100, date.month(), date.day());
    return text;
}

void ReadScanSeries(PStockHiashiData& source, ScanSeries& series) {
    // A source without rows has no series (and no fill to move out of it).
    if (!source.IsValid()) {
        series.exrights.clear();
        series.closes.clear();
        return;
    }
    // Both series in one pass over the day records, into the series' own buffers.
    source.FillClosesAndExrights(series.closes, series.exrights);
    // Whole currency units, held at the upper limit, as every batch reads closes.
    const double scale = source.GetScale();
    if (scale != 1.0)
        for (std::int32_t& v : series.closes) {
            const double x = std::round(v * scale);
            v = x >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                              : static_cast<std::int32_t>(x);
        }
}

std::optional<ScanLine> CodeScanner::Scan(const StockCodeTables& codes, const std::string& code, int scanPosition,
                                          const PKizami& record) {
    // The method's bar of a day depends only on the days up to it: the days after the scan
    // position are not read.
    source_.ReadCode(code, scanPosition + 1);
    if (!source_.IsValid()) return std::nullopt;
    const int row = source_.FindRowOfPosition(scanPosition);
    if (row < 0) return std::nullopt;
    ReadScanSeries(source_, series_);
    // After a failed run (no close above 0) no bar exists to read.
    // Only the scan day's line is shown: the texts of the other bars are not written.
    if (!runner_.CalcMorvidWithoutTexts(record, series_.closes, series_.exrights)) return std::nullopt;
    const int bar = runner_.bar_map()[static_cast<std::size_t>(row)];
    if (bar < 0 || runner_.engine().GetFlags(bar) == 0) return std::nullopt;
    int state = 0, thirds = 0;
    runner_.engine().GetState(bar, state, thirds);
    std::string signal;
    runner_.engine().GetSignalText(bar, signal);
    return ScanLine{code, codes.FormatCodeLabel(code) + "  " + signal, state == STATE_YO};
}

bool RunScan(const std::vector<std::string>& items, ledra::Date date, const StockSettings& settings,
             std::vector<ScanLine>& lines, const std::function<bool(int item)>& stop) {
    const int position = ledra::Stock::datepos(date);
    const std::shared_ptr<const StockCodeTables> table = settings.CodeTable();
    CodeScanner scanner;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (stop && stop(static_cast<int>(i))) return false;
        if (position < 0) continue;
        if (auto line = scanner.Scan(*table, items[i], position, settings.GetKizami(items[i])))
            lines.push_back(std::move(*line));
    }
    return true;
}

std::string CodeOfScanLine(const std::string& line) {
    return line.substr(0, line.find(' '));
}

} // namespace morvid::stock
