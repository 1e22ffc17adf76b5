#include "stock/data/stock_hiashi_data.h"

#include "stock/data/stock_code_tables.h"

#include "core/engine/number_format.h"

#include <algorithm>
#include <limits>

namespace morvid::stock {

PStockHiashiData::PStockHiashiData() : stock_(std::make_unique<ledra::Stock>(0, ledra::Stock::Days)) {
    stock_->invalidate();
}

PStockHiashiData::PStockHiashiData(const std::string& code) : PStockHiashiData() {
    code_ = code;
    if (!Read(code)) return;
    for (int p = stock_->begin(); p < stock_->end(); ++p)
        if (!stock_->is_closed(p)) rows_.push_back(static_cast<std::uint16_t>(p));
}

PStockHiashiData::~PStockHiashiData() = default;

bool PStockHiashiData::Read(const std::string& code) {
    return ReadDays(code, 0, ledra::Stock::Days);
}

bool PStockHiashiData::ReadDays(const std::string& code, int from, int to) {
    // The range a fill asked for is of the code read before.
    ReadRange();
    stock_->invalidate();
    if (code.empty() || code.size() >= sizeof(ledra::StockCode)) return false;
    stock_->select(MakeStockProperty(code));
    if (!*stock_) return false;
    stock_->read(from, to);
    if (stock_->end() <= 0) stock_->invalidate();
    return static_cast<bool>(*stock_);
}

// A code without any price record cannot be opened.
bool PStockHiashiData::IsValid() {
    return static_cast<bool>(*stock_) && !rows_.empty();
}

double PStockHiashiData::PriceScale() const {
    return ScaleOfPowerCode(stock_->index_rec()->pexp);
}

double PStockHiashiData::VolumeScale() const {
    return ScaleOfPowerCode(stock_->index_rec()->vexp);
}

int PStockHiashiData::FillValues(int kind) {
    if (code_.empty() || !*stock_) return 0;
    values_.clear();
    if (kind < VALUE_OPEN || kind > VALUE_EXRIGHTS) return 0;
    const ledra::Stock& s = *stock_;
    for (std::uint16_t p : rows_) {
        const bool traded = s.is_traded(p);
        std::int32_t value = 0;
        switch (kind) {
        case VALUE_OPEN:
            value = traded ? s.int_o(p) : 0;
            break;
        case VALUE_HIGH:
            value = traded ? s.int_h(p) : 0;
            break;
        case VALUE_LOW:
            value = traded ? s.int_l(p) : 0;
            break;
        case VALUE_CLOSE:
            value = traded ? s.int_c(p) : 0;
            break;
        case VALUE_VOLUME:
            value = traded ? s.int_v(p) : 0;
            break;
        default:
            value = traded ? s.int_exr(p) + 100 : 100;
            break;
        }
        values_.push_back(value);
    }
    scale_ = kind <= VALUE_CLOSE ? PriceScale() : kind == VALUE_VOLUME ? VolumeScale() : 1.0;
    range_pending_ = true;
    return static_cast<int>(values_.size());
}

void PStockHiashiData::ReadRange() {
    if (!range_pending_) return;
    range_pending_ = false;
    const ledra::Stock& s = *stock_;
    maximum_ = s.int_max_price(0, ledra::Stock::Days);
    minimum_ = maximum_ == 0 ? 0 : s.int_min_price(0, ledra::Stock::Days);
}

int PStockHiashiData::GetIntTail(std::vector<std::int32_t>& out, int n) {
    const int count = static_cast<int>(values_.size());
    const int first = n < 1 || n > count ? 0 : count - n;
    out.assign(values_.begin() + first, values_.end());
    return first;
}

ledra::Date PStockHiashiData::DateOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    return ledra::Stock::date(rows_[static_cast<std::size_t>(row)]);
}

ledra::Date PStockHiashiData::GetFirstDate() {
    return rows_.empty() ? ledra::Stock::earliest_date() : DateOfRow(0);
}

ledra::Date PStockHiashiData::GetLastDate() {
    return rows_.empty() ? ledra::Stock::date(ledra::Stock::Days - 1) : DateOfRow(static_cast<int>(rows_.size()) - 1);
}

int PStockHiashiData::FindRowOfPosition(int position) const {
    auto it = std::lower_bound(rows_.begin(), rows_.end(), position);
    return it != rows_.end() && *it == position ? static_cast<int>(it - rows_.begin()) : -1;
}

int PStockHiashiData::FindRowOfDate(ledra::Date date) const {
    const int position = ledra::Stock::datepos_eq_or_next(date);
    if (position < 0) return -1;
    auto it = std::lower_bound(rows_.begin(), rows_.end(), position);
    return it != rows_.end() ? static_cast<int>(it - rows_.begin()) : -1;
}

void PStockHiashiData::BarAt(int p, DailyBar& bar) const {
    const ledra::Stock& s = *stock_;
    bar = DailyBar();
    if (!s.is_traded(p)) return;
    bar.open = s.int_o(p);
    bar.high = s.int_h(p);
    bar.low = s.int_l(p);
    bar.close = s.int_c(p);
    bar.volume = s.int_v(p);
    bar.exrights = s.int_exr(p) + 100;
}

PStockListData::PStockListData(const StockCodeTables& codes, int source, const std::vector<std::string>& favourites) {
    if (source == LIST_ALL_CODES)
        codes_ = codes.CollectCodes(CODE_KIND_SPOT);
    else if (source == LIST_FAVOURITES)
        codes_ = favourites;
}

void PStockListData::SetDate(ledra::Date date) {
    const int p = ledra::Stock::datepos(date);
    if (p < 0) return;
    chosen_ = p;
    ReadRange();
    stock_ = std::make_unique<ledra::Stock>(p, p + 1);
    stock_->invalidate();
}

std::string PStockListData::GetBarAt(int row, DailyBar& bar, double& scale) {
    if (row < 0 || row >= static_cast<int>(codes_.size()) || chosen_ < 0) return {};
    const std::string& code = codes_[static_cast<std::size_t>(row)];
    if (!Read(code) || !stock_->is_inbound(chosen_)) return {};
    BarAt(chosen_, bar);
    scale = stock_->is_traded(chosen_) ? PriceScale() : 1.0;
    return code;
}

void GetLowHigh(const std::string& code, int first, int last, std::int32_t& low, std::int32_t& high) {
    low = high = 0;
    PStockHiashiData source(code);
    if (!source.IsValid() || source.rows().empty()) return;
    const int rows = static_cast<int>(source.rows().size());
    first = std::max(first, 0);
    last = std::min(last, rows - 1);
    const ledra::Stock& s = source.stock();
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    for (int row = first; row <= last; ++row) {
        const int p = source.rows()[static_cast<std::size_t>(row)];
        if (!s.is_inbound(p) || !s.is_traded(p)) continue;
        if (s.int_l(p) > 0) lowest = std::min<std::int32_t>(lowest, s.int_l(p));
        high = std::max<std::int32_t>(high, s.int_h(p));
    }
    low = lowest == std::numeric_limits<std::int32_t>::max() ? 0 : lowest;
}

} // namespace morvid::stock
