#pragma once
// PStockListData: one day of many codes (every listed code, or the favourites), one row per
// code, and per contract month for the futures codes.
#include "stock_hiashi_data.h"

#include <cstdint>
#include <vector>

namespace morvid {

// Sources of the codes.
inline constexpr int LIST_ALL_CODES = 0;
inline constexpr int LIST_FAVOURITES = 1;

class PStockListData : public PStockHiashiData {
public:
    PStockListData(std::shared_ptr<const CodeTables> tables, int source);

    // Chooses the day and lists its rows; a date that is no trading day changes nothing.
    void SetDate(ledra::Date date);
    // The bar of a row on the chosen day; the row's open value, or 0 (bar untouched) when there
    // is none.
    std::int32_t GetBarAt(int row, DailyBar& bar);

    int chosen_position() const { return chosen_; }
    const std::vector<std::int32_t>& open_values() const { return open_values_; }
    std::vector<std::int32_t>& row_data() { return row_data_; }

private:
    int chosen_ = -1;
    std::vector<std::int32_t> open_values_;
    int source_;
    std::uint16_t kind_mask_ = 2;
    std::vector<std::int32_t> row_data_;
};

} // namespace morvid
