#include "stock/data/stock_hiashi_data.h"

#include "stock/data/stock_code_tables.h"

#include "core/engine/number_format.h"

#include <algorithm>
#include <array>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvid::stock {

PStockHiashiData::PStockHiashiData() {
    stock_->Invalidate();
}

PStockHiashiData::PStockHiashiData(const std::string& code) : PStockHiashiData() {
    code_ = code;
    if (!Read(code)) return;
    CollectRows();
}

PStockHiashiData::PStockHiashiData(const std::string& code, int lastRows) : PStockHiashiData() {
    code_ = code;
    if (lastRows > 0 && lastRows < ledra::Stock::Days / 2) {
        // Twice as many days up to the calendar's last hold them unless the code lacks records
        // on many of those days or ended before.
        const int end = ledra::Stock::datepos_eq_or_prev(ledra::Stock::latest_date()) + 1;
        const int from = end - 2 * lastRows;
        if (from > 0) {
            if (ReadDays(code, from, ledra::Stock::Days)) {
                CollectRows();
                if (rows_.size() >= static_cast<std::size_t>(lastRows)) return;
                rows_.clear();
            }
        }
    }
    if (!Read(code)) return;
    CollectRows();
}

void PStockHiashiData::ReadCode(const std::string& code, int to) {
    extremes_due_ = false;
    maximum_ = minimum_ = 0;
    scale_ = 1;
    values_.clear();
    code_ = code;
    // The rows' buffer keeps its length until the rows are collected over it: a code as long as
    // the last one is written without the buffer being blanked first.
    if (!ReadDays(code, 0, to)) {
        rows_.clear();
        return;
    }
    CollectRows();
}

void PStockHiashiData::CollectRows() {
    const ledra::Stock& s = stock();
    const int begin = s.begin(), end = std::max(s.end(), begin);
    rows_.resize(static_cast<std::size_t>(end - begin));
    // Most codes have a record on every day read: a pass that only looks for a closed day (four
    // days a step, without a branch each) finds none, and the rows are the positions in turn.
    bool closed = false;
    int p = begin;
    for (; p + 4 <= end; p += 4)
        closed |= (s.is_closed(p) | s.is_closed(p + 1)) | (s.is_closed(p + 2) | s.is_closed(p + 3));
    for (; p < end; ++p)
        closed |= s.is_closed(p);
    if (!closed) {
        std::uint16_t* rows = rows_.data();
        for (int i = 0; i < end - begin; ++i)
            rows[i] = static_cast<std::uint16_t>(begin + i);
        return;
    }
    // Every position written, the next row's place taken only after an open day.
    std::size_t row = 0;
    for (p = begin; p < end; ++p) {
        rows_[row] = static_cast<std::uint16_t>(p);
        row += s.is_closed(p) ? 0 : 1;
    }
    rows_.resize(row);
}

PStockHiashiData::~PStockHiashiData() = default;

bool PStockHiashiData::Read(const std::string& code) {
    return ReadDays(code, 0, ledra::Stock::Days);
}

bool PStockHiashiData::ReadDays(const std::string& code, int from, int to) {
    TakeExtremes();
    stock_->Invalidate();
    if (code.empty() || code.size() >= sizeof(ledra::StockCode)) return false;
    if (!stock_->ReadDays(MakeStockProperty(code), from, to)) return false;
    if (stock().end() <= 0) stock_->Invalidate();
    return static_cast<bool>(*stock_);
}

// A code without any price record cannot be opened.
bool PStockHiashiData::IsValid() {
    return static_cast<bool>(*stock_) && !rows_.empty();
}

double PStockHiashiData::PriceScale() const {
    return ScaleOfPowerCode(stock().index_rec()->pexp);
}

double PStockHiashiData::VolumeScale() const {
    return ScaleOfPowerCode(stock().index_rec()->vexp);
}

int PStockHiashiData::FillValues(int kind) {
    if (code_.empty() || !*stock_) return 0;
    if (kind < VALUE_OPEN || kind > VALUE_EXRIGHTS) {
        values_.clear();
        return 0;
    }
    FillRows(kind, 0);
    return static_cast<int>(values_.size());
}

bool PStockHiashiData::FillTailValues(int kind, int n, int& first) {
    if (code_.empty() || !*stock_ || kind < VALUE_OPEN || kind > VALUE_EXRIGHTS) return false;
    const int count = static_cast<int>(rows_.size());
    first = n < 1 || n > count ? 0 : count - n;
    FillRows(kind, static_cast<std::size_t>(first));
    return true;
}

namespace {

// The closes and ex-rights values of rows 0..n-1 of the instrument, record(i) the record of row i.
template <class Record>
void ConvertClosesAndExrights(const ledra::Stock& s, Record record, std::size_t n, std::int32_t* close,
                              std::int32_t* exr) {
    const float punit = s.price_unit();
    std::size_t i = 0;
#if defined(__SSE2__)
    // The powers of ten of every byte a record's price code may hold, 0 past the last, as
    // spow10 gives them: looked up without a range check.
    static const std::array<float, 256> scales = [] {
        std::array<float, 256> table{};
        for (int code = 0; code < 256; ++code)
            table[static_cast<std::size_t>(code)] = ledra::Stock::spow10(code);
        return table;
    }();
    // Four rows at once: each record's fields read where they lie, the float steps of int_c
    // side by side (one instruction each, rounded as one at a time).
    const __m128 unit = _mm_set1_ps(punit), half = _mm_set1_ps(0.5f);
    const __m128i none = _mm_setzero_si128(), closed = _mm_set1_epi32(0xFFFF), hundred = _mm_set1_epi32(100);
    for (; i + 4 <= n; i += 4) {
        const ledra::P4VE& a = record(i);
        const ledra::P4VE& b = record(i + 1);
        const ledra::P4VE& c = record(i + 2);
        const ledra::P4VE& d = record(i + 3);
        const __m128i mantissas = _mm_setr_epi32(a.close, b.close, c.close, d.close);
        const __m128 scale =
            _mm_setr_ps(scales[static_cast<std::size_t>(a.pcode())], scales[static_cast<std::size_t>(b.pcode())],
                        scales[static_cast<std::size_t>(c.pcode())], scales[static_cast<std::size_t>(d.pcode())]);
        const __m128i ratios = _mm_setr_epi32(a.exr, b.exr, c.exr, d.exr);
        const __m128 price = _mm_mul_ps(_mm_cvtepi32_ps(mantissas), scale);
        const __m128i value = _mm_cvttps_epi32(_mm_add_ps(_mm_div_ps(price, unit), half));
        const __m128i untraded = _mm_or_si128(_mm_cmpeq_epi32(mantissas, none), _mm_cmpeq_epi32(mantissas, closed));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(close + i), _mm_andnot_si128(untraded, value));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(exr + i),
                         _mm_add_epi32(_mm_andnot_si128(untraded, ratios), hundred));
    }
#endif
    for (; i < n; ++i) {
        const ledra::P4VE& day = record(i);
        const bool traded = day.traded();
        // The close as the instrument's int_c gives it, the same float steps.
        const float price = day.close * ledra::Stock::spow10(day.pcode());
        close[i] = traded ? static_cast<int>(price / punit + 0.5f) : 0;
        exr[i] = traded ? day.exr + 100 : 100;
    }
}

} // namespace

bool PStockHiashiData::FillClosesAndExrights(std::vector<std::int32_t>& closes, std::vector<std::int32_t>& exrights) {
    if (code_.empty() || !*stock_) return false;
    const ledra::Stock& s = stock();
    const std::size_t n = rows_.size();
    closes.resize(n);
    exrights.resize(n);
    std::int32_t* close = closes.data();
    std::int32_t* exr = exrights.data();
    // The record of row i: where the rows are every position from the first on (a code with a
    // record on every day read), the records follow each other and no row is looked up.
    const std::uint16_t* rows = rows_.data();
    const ledra::P4VE* first = n > 0 ? &s.day(rows[0]) : nullptr;
    if (n > 0 && rows[n - 1] - rows[0] + 1 == static_cast<int>(n))
        ConvertClosesAndExrights(s, [first](std::size_t i) -> const ledra::P4VE& { return first[i]; }, n, close, exr);
    else
        ConvertClosesAndExrights(s, [&s, rows](std::size_t i) -> const ledra::P4VE& { return s.day(rows[i]); }, n,
                                 close, exr);
    scale_ = PriceScale();
    extremes_due_ = true;
    return true;
}

void PStockHiashiData::FillRows(int kind, std::size_t first) {
    const ledra::Stock& s = stock();
    // The kind is chosen once, not per row.
    auto fill = [&](std::int32_t blank, auto value) {
        // Every value is written: the last fill's are not blanked first.
        values_.resize(rows_.size() - first);
        std::int32_t* out = values_.data();
        for (auto it = rows_.begin() + static_cast<std::ptrdiff_t>(first); it != rows_.end(); ++it) {
            const std::uint16_t p = *it;
            *out++ = s.is_traded(p) ? value(p) : blank;
        }
    };
    switch (kind) {
    case VALUE_OPEN:
        fill(0, [&](int p) { return s.int_o(p); });
        break;
    case VALUE_HIGH:
        fill(0, [&](int p) { return s.int_h(p); });
        break;
    case VALUE_LOW:
        fill(0, [&](int p) { return s.int_l(p); });
        break;
    case VALUE_CLOSE:
        fill(0, [&](int p) { return s.int_c(p); });
        break;
    case VALUE_VOLUME:
        fill(0, [&](int p) { return s.int_v(p); });
        break;
    default:
        fill(100, [&](int p) { return s.int_exr(p) + 100; });
        break;
    }
    scale_ = kind <= VALUE_CLOSE ? PriceScale() : kind == VALUE_VOLUME ? VolumeScale() : 1.0;
    extremes_due_ = true;
}

void PStockHiashiData::TakeExtremes() {
    if (!extremes_due_) return;
    extremes_due_ = false;
    const ledra::Stock& s = stock();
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
    const ledra::Stock& s = stock();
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
    if (source == LIST_ALL_CODES) {
        // The codes of CollectCodes, with the names beside them; room for every code at once.
        codes_.reserve(codes.names().size());
        names_.reserve(codes.names().size());
        for (const auto& [code, entry] : codes.names())
            if (entry.kinds & CODE_KIND_SPOT) {
                codes_.push_back(code);
                names_.push_back(entry.name);
            }
    } else if (source == LIST_FAVOURITES) {
        codes_ = favourites;
        names_.resize(codes_.size());
        for (std::size_t i = 0; i < codes_.size(); ++i)
            codes.LookupCodeName(codes_[i], names_[i], 0xFF);
    }
}

void PStockListData::SetDate(ledra::Date date) {
    const int p = ledra::Stock::datepos(date);
    if (p < 0) return;
    chosen_ = p;
    // As a fresh instrument limited to that day.
    TakeExtremes();
    stock_->Renew(p, p + 1);
}

std::string PStockListData::GetBarAt(int row, DailyBar& bar, double& scale) {
    if (row < 0 || row >= static_cast<int>(codes_.size()) || chosen_ < 0) return {};
    const std::string& code = codes_[static_cast<std::size_t>(row)];
    if (!Read(code) || !stock().is_inbound(chosen_)) return {};
    BarAt(chosen_, bar);
    scale = stock().is_traded(chosen_) ? PriceScale() : 1.0;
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
