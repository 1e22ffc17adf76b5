/*
 * Builds the rows of one day's price list and reads a row's bar on demand. SetDate turns the date
 * into a position, collects the codes and expands them into open values. GetBarAt indexes those by
 * row, so it finds nothing until SetDate has succeeded.
 */
#include "stock_list_data.h"

#include "app_profile.h"
#include "delivery_time_list.h"

namespace morvid {

PStockListData::PStockListData(std::shared_ptr<const CodeTables> tables, int source)
    : PStockHiashiData(std::move(tables)), source_(source) {}

void PStockListData::SetDate(ledra::Date date) {
    const int p = ledra::Stock::datepos(date);
    if (p < 0) return;
    chosen_ = p;
    stock_->InitPos(p, p + 1);
    std::vector<std::uint16_t> codes;
    if (source_ == LIST_ALL_CODES) {
        codes = code_tables().CollectCodes(kind_mask_);
    } else if (source_ == LIST_FAVOURITES) {
        if (const PAppProfile* profile = CurrentAppProfile()) codes = profile->favourites();
    }
    open_values_.clear();
    PDeliveryTimeList months(tables_);
    // Two plain codes and one futures code with three months give five rows.
    for (std::uint16_t code : codes) {
        if (IsFuturesCode(code)) {
            months.SetCodeForDate(code, date);
            for (ledra::Date month : months.months())
                open_values_.push_back(ContractOpenValue(code, month));
        } else {
            open_values_.push_back(code);
        }
    }
    // Row data goes back to 0 even when the number of rows stays the same.
    row_data_.assign(open_values_.size(), 0);
}

std::int32_t PStockListData::GetBarAt(int row, DailyBar& bar) {
    if (row < 0 || row >= static_cast<int>(open_values_.size())) return 0;
    const std::int32_t ov = open_values_[row];
    if (!ReadInstrument(ov)) return 0;
    BarAt(chosen_, ov, bar, price_scale_, volume_scale_);
    return ov;
}

} // namespace morvid
