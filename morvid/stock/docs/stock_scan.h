#pragma once
// The stock edition's signal scan: for one trading day, the method's signal of every code of
// a list on that day, one line per code that has a signal there.
#include "stock/data/stock_hiashi_data.h"
#include "stock/docs/stock_settings.h"
#include "stock/engine/cmorvid.h"

#include <ledra/date.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvid::stock {

// Commands of the batch dialog.
inline constexpr int COMMAND_SCAN_FAVOURITES = 1029;
inline constexpr int COMMAND_SCAN_ALL = 1031;

struct ScanLine {
    std::string code;
    std::string text; // "code  name  signal"
    bool red = false; // the long state on that day
};

// "全銘柄について2005年3月1日の法示を表示" (all codes) or its favourites form.
std::string ScanTitle(int command, ledra::Date date);
// "bc050301".
std::string ScanFileName(ledra::Date date);

// What the scan runs the method over: the closes in whole currency units and the ex-rights
// values of every row of the source, as the batches' series read them.
struct ScanSeries {
    std::vector<std::int32_t> closes, exrights;
};
// Into series, whose buffers are reused from one code to the next.
void ReadScanSeries(PStockHiashiData& source, ScanSeries& series);

// Scans code after code: the price source, the series and the method runner are kept from one
// code to the next (each code read and run afresh into them), so that a code costs no allocation.
class CodeScanner {
public:
    // The code's line on the trading-day position, run with its step setting; none when the code
    // has no record there, its run fails or that bar carries no signal.
    std::optional<ScanLine> Scan(const StockCodeTables& codes, const std::string& code, int scanPosition,
                                 const PKizami& record);

private:
    PStockHiashiData source_;
    ScanSeries series_;
    CMorvid runner_;
};

// Scans every item; stop() is asked before each item (true: abort). False when aborted.
bool RunScan(const std::vector<std::string>& items, ledra::Date date, const StockSettings& settings,
             std::vector<ScanLine>& lines, const std::function<bool(int item)>& stop = {});

// The code of a scan line: its text up to the first blank.
std::string CodeOfScanLine(const std::string& line);

} // namespace morvid::stock
