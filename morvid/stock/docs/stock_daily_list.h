#pragma once
// The stock edition's daily list: one chosen day of every listed code, or of the favourites,
// as sheet rows.
#include "stock/data/stock_code_tables.h"

#include <ledra/date.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace morvid::stock {

inline constexpr int FIRST_COLUMN_WIDTH = 16;

// "日足  2005/03/01".
std::string DailyListTitle(ledra::Date date);
// "20050301".
std::string DailyListFileName(ledra::Date date);
// The header: every column, the ex-rights column included.
std::string DailyListHeader();

// label, open, high, low and close at the price scale, the volume as it is, and the ex-rights
// ratio when there is one: "label\to\th\tl\tc\tv\t[  1:x.xx]".
std::string PriceRow(const std::string& label, double priceScale, std::int32_t open, std::int32_t high,
                     std::int32_t low, std::int32_t close, std::int32_t volume, std::int32_t exrights);
// PriceRow of a code labelled "code  name" from its name as found, as CodeLabel writes it.
std::string CodePriceRow(const std::string& code, const std::string& name, double priceScale, std::int32_t open,
                         std::int32_t high, std::int32_t low, std::int32_t close, std::int32_t volume,
                         std::int32_t exrights);
// The price row of a code, labelled "code  name".
std::string DailySheetRow(const StockCodeTables& codes, const std::string& code, double priceScale, std::int32_t open,
                          std::int32_t high, std::int32_t low, std::int32_t close, std::int32_t volume,
                          std::int32_t exrights);

struct DailyListRow {
    std::string code;
    std::string text;
};

// A row for every code the source gives on the day (source 0: all codes, 1: the favourites
// given); stop() is asked before each item. False when aborted.
bool BuildDailyList(const StockCodeTables& codes, int source, const std::vector<std::string>& favourites,
                    ledra::Date date, std::vector<DailyListRow>& rows, const std::function<bool(int item)>& stop = {});

} // namespace morvid::stock
