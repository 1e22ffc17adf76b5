#pragma once
// What the stock edition's batch runs need of the program's settings: each code's step setting,
// the favourite codes, the tax method of the options and the code table.
#include "core/engine/pkizami.h"
#include "stock/data/stock_code_tables.h"

#include <memory>
#include <string>
#include <vector>

namespace morvid::stock {

class StockSettings {
public:
    virtual ~StockSettings() = default;
    virtual PKizami GetKizami(const std::string& code) const = 0;
    virtual void SetKizami(const std::string& code, const PKizami& record) = 0;
    // Every code back to its default step.
    virtual void ResetAllKizami() = 0;
    virtual std::vector<std::string> Favourites() const = 0;
    // 0 withholding, 1 declared, 2 none.
    virtual int TaxMethod() const = 0;
    // The code table the program loaded; a batch or document keeps the one it started with.
    virtual std::shared_ptr<const StockCodeTables> CodeTable() const = 0;
};

// Selections of a batch's item list.
inline constexpr int SELECT_ALL_CODES = -1;
inline constexpr int SELECT_FAVOURITES = 0;

// The codes of a batch: every listed code (-1), the favourites (0), or the one code text given
// by any other selection.
std::vector<std::string> BuildItemList(int selection, const StockSettings& settings, const std::string& single = {});

} // namespace morvid::stock
