#pragma once
// PStockHiashiData: the daily bars of one instrument between its first and last traded day,
// with the days without futures trading left out, as integers in the instrument's units.
#include "code_tables.h"

#include <ledra/spare_stock.h>
#include <ledra/stock.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

namespace morvid {

// One day: prices in the instrument's price unit, volume in its volume unit, ex-rights value
// + 100.
struct DailyBar {
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t close = 0;
    std::int32_t volume = 0;
    std::int32_t exrights = 100;
};

// Series of FillValues.
enum ValueKind { VALUE_OPEN, VALUE_HIGH, VALUE_LOW, VALUE_CLOSE, VALUE_VOLUME, VALUE_EXRIGHTS };

// What morvid's sources do with an instrument of their own: read one after another into a
// spare ledra::Stock (ledra::SpareStock), which then holds what a fresh one would.
class ReusableStock {
public:
    explicit ReusableStock(ledra::Stock& stock) : stock_(&stock) {}

    const ledra::Stock& view() const { return *stock_; }
    explicit operator bool() const { return static_cast<bool>(*stock_); }
    bool operator!() const { return !*stock_; }
    // Selects the instrument and reads the positions from..to of its term; false when invalid.
    bool ReadDays(const ledra::StockProperty& property, int from, int to);
    // The index record of the instrument ReadDays selects, found without reading; none without one.
    ledra::StockIndexRec* Find(const ledra::StockProperty& property);
    // ReadDays of the instrument of a record Find gave.
    bool ReadFound(ledra::StockIndexRec* record, int from, int to);
    void Invalidate() { stock_->invalidate(); }
    void InitPos(int from, int to) { stock_->init_pos(from, to); }
    // Back to what a fresh ledra::Stock(from, to) holds.
    void Renew(int from, int to) { stock_->renew(from, to); }

private:
    // The code's position in the library's name table, as ledra::StockNames::select answers.
    int NamePosition(const ledra::StockCode& code);

    ledra::Stock* stock_;
    // The name position found last: readers go through the codes in order, a code's contracts one
    // after another, so the next is mostly the same or a few after.
    int name_hint_ = -1;
};

// A spare instrument of the process (a fresh one when none is spare), given back when the holder
// ends.
class StockHolder {
public:
    StockHolder() : reader_(*spare_) {}
    StockHolder(StockHolder&& other) noexcept : spare_(std::move(other.spare_)), reader_(*spare_) {}
    StockHolder& operator=(StockHolder&&) = delete;

    ReusableStock& operator*() const { return reader_; }
    ReusableStock* operator->() const { return &reader_; }

private:
    ledra::SpareStock spare_;
    mutable ReusableStock reader_;
};

class PStockHiashiData {
public:
    // Without an open value nothing is read. The tables give the days left out; without them
    // none is.
    explicit PStockHiashiData(std::shared_ptr<const CodeTables> tables);
    // Reads at once, with dates.
    PStockHiashiData(std::shared_ptr<const CodeTables> tables, std::int32_t open_value);
    PStockHiashiData(const PStockHiashiData&) = delete;
    PStockHiashiData& operator=(const PStockHiashiData&) = delete;

    virtual void Reload(bool without_dates = false);
    virtual void OnChanging();
    virtual void SetOpenValue(std::int32_t open_value, bool without_dates = false);
    virtual void Load(bool without_dates);
    virtual void BuildDates();
    virtual ~PStockHiashiData() = default;
    // Fills the values with one series; the row count.
    virtual int FillValues(int kind);
    // The open, high, low, close and volume series in one pass over the days, each as FillValues
    // fills it, with the scales FillValues takes; values() is left as it was. The row count.
    virtual int FillBarSeries(std::vector<std::int32_t>& open, std::vector<std::int32_t>& high,
                              std::vector<std::int32_t>& low, std::vector<std::int32_t>& close,
                              std::vector<std::int32_t>& volume);
    // Of a source set without dates (SetOpenValue(.., true)): FillBarSeries as it fills them with
    // the dates built, and those dates, in the same pass. The rows of a valid source only.
    // ForEachBar(true, ..) hands the same rows one by one.
    int FillDatedBarSeries(std::vector<ledra::Date>& dates, std::vector<std::int32_t>& open,
                           std::vector<std::int32_t>& high, std::vector<std::int32_t>& low,
                           std::vector<std::int32_t>& close, std::vector<std::int32_t>& volume);
    // The rows of the bar series from the first to the last day, the days without futures trading
    // left out when by_dates, handed to row(position, bar) in order (0s for a day not traded),
    // with the scales FillBarSeries takes, set first. The row count; 0 without an instrument.
    template <class Row> int ForEachBar(bool by_dates, Row&& row);
    // The last n values (all when n < 1 or beyond the rows), times the price scale; the index of
    // the first row copied.
    virtual int GetRealTail(std::vector<double>& out, int n);
    virtual int GetIntTail(std::vector<std::int32_t>& out, int n);
    virtual std::uint32_t GetMaxValue() {
        TakeExtremes();
        return maximum_;
    }
    virtual std::uint32_t GetMinValue() {
        TakeExtremes();
        return minimum_;
    }
    virtual int GetBegin() { return begin_; }
    virtual ledra::Date GetBeginDate() { return ledra::Stock::date(begin_); }
    virtual ledra::Date GetFirstDate() { return GetBeginDate(); }
    virtual int GetEnd() { return end_; }
    virtual ledra::Date GetEndDate() { return ledra::Stock::date(end_); }
    virtual ledra::Date GetLastDate() { return GetEndDate(); }
    virtual double GetVolumeScale() { return volume_scale_; }
    virtual double GetPriceScale() { return price_scale_; }
    virtual bool IsValid() { return static_cast<bool>(*stock_); }

    // Reads one instrument and gives its bar of the date (the last traded day's when the date
    // lies after it); the bar's open, or 0 when there is no bar.
    std::int32_t ReadDayBar(std::int32_t open_value, ledra::Date date, DailyBar& bar, double& price_scale,
                            double& volume_scale);

    // The index record of the open value's instrument, found without a read and leaving the source
    // as it is; none without one. A SetOpenValue of the same open value right after it reads the
    // instrument found.
    ledra::StockIndexRec* FindInstrument(std::int32_t open_value);
    // As if FindInstrument had just found the record for the open value (none: it is looked up
    // again), so that a chain's months found together are each read without a second search.
    void UseFound(std::int32_t open_value, ledra::StockIndexRec* found) {
        found_ = found;
        found_value_ = open_value;
    }

    std::int32_t open_value() const { return open_value_; }
    const std::vector<std::int32_t>& values() const { return values_; }
    const std::vector<ledra::Date>& dates() const { return dates_; }
    const ledra::Stock& stock() const { return stock_->view(); }
    const CodeTables& code_tables() const { return tables_ ? *tables_ : CodeTables::Empty(); }
    const std::shared_ptr<const CodeTables>& tables() const { return tables_; }

protected:
    // Selects and reads the instrument of an open value; false when it is not valid.
    bool ReadInstrument(std::int32_t open_value);
    // The bar of a position of the read instrument (0s and ex-rights 100 when not traded), and
    // the instrument's scales.
    void BarAt(int p, std::int32_t open_value, DailyBar& bar, double& price_scale, double& volume_scale) const;
    // The bar series of FillBarSeries, leaving out the days without futures trading when
    // by_dates; with dates, the dates of the rows filled.
    int FillSeries(bool by_dates, std::vector<ledra::Date>* dates, std::vector<std::int32_t>& open,
                   std::vector<std::int32_t>& high, std::vector<std::int32_t>& low, std::vector<std::int32_t>& close,
                   std::vector<std::int32_t>& volume);
    // The value of one kind at a traded position.
    std::int32_t ValueAt(int kind, int p) const;
    // The price and volume scales of the instrument read.
    void TakeScales();

    std::shared_ptr<const CodeTables> tables_;
    StockHolder stock_;
    std::int32_t open_value_ = 0;
    std::vector<std::int32_t> values_;
    std::uint32_t maximum_ = 0;
    std::uint32_t minimum_ = 0;
    // The extremes of the values filled, worked out once asked for: a method run never asks.
    void TakeExtremes();
    bool extremes_due_ = false;
    int begin_ = 0;
    int end_ = ledra::Stock::Days - 1;
    double volume_scale_ = 0;
    double price_scale_ = 0;
    std::vector<ledra::Date> dates_;
    // The open value FindInstrument was asked last and what it found, until the next read.
    std::int32_t found_value_ = 0;
    ledra::StockIndexRec* found_ = nullptr;
};

// The source of the method document, which fills the dates itself.
class PMorvidStockHiashiData : public PStockHiashiData {
public:
    using PStockHiashiData::PStockHiashiData;
    virtual std::vector<ledra::Date>& GetDates() { return dates_; }
};

// A single-instrument source for day lookups, which leave no day out.
class PStock1DayData : public PStockHiashiData {
public:
    PStock1DayData() : PStockHiashiData(nullptr) {}
};

namespace hiashi_rows {

// x + 0.5 truncated toward zero, as the library rounds; a value beyond 32 bits is held at the limit rather than
// wrapped.
inline std::int32_t Rounded(float x) {
    const double v = x + 0.5f;
    if (!(v > -2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    if (!(v < 2147483648.0)) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

#if defined(__SSE2__)
// Rounded(mantissa * scale / unit) of four mantissas at once. The float sums round as one at a
// time; a truncation out of range gives the lowest integer, as Rounded does below the range and
// for what is not a number, and the highest is put back where the sum reaches 2^31.
inline __m128i RoundedPrices(__m128 mantissas, float scale, float unit) {
    const __m128 x =
        _mm_add_ps(_mm_div_ps(_mm_mul_ps(mantissas, _mm_set1_ps(scale)), _mm_set1_ps(unit)), _mm_set1_ps(0.5f));
    const __m128i truncated = _mm_cvttps_epi32(x);
    const __m128i above = _mm_castps_si128(_mm_cmpge_ps(x, _mm_set1_ps(2147483648.0f)));
    const __m128i highest = _mm_set1_epi32(std::numeric_limits<std::int32_t>::max());
    return _mm_or_si128(_mm_andnot_si128(above, truncated), _mm_and_si128(above, highest));
}
#endif

// The bar of a traded day's record: each price is its mantissa times the day's power of ten, as
// the instrument's accessors give it, over the instrument's units.
inline void ReadBar(const ledra::P4VE& day, float punit, float vunit, DailyBar& bar) {
    const float pscale = ledra::Stock::spow10(day.pcode());
#if defined(__SSE2__)
    // The four prices side by side: the same float steps, one instruction each.
    // The record's first four fields are the close, low, high and open mantissas, the
    // bar's first four the open, high, low and close.
    static_assert(offsetof(ledra::P4VE, close) == 0 && offsetof(ledra::P4VE, low) == 2 &&
                  offsetof(ledra::P4VE, high) == 4 && offsetof(ledra::P4VE, open) == 6);
    static_assert(offsetof(DailyBar, open) == 0 && offsetof(DailyBar, high) == 4 && offsetof(DailyBar, low) == 8 &&
                  offsetof(DailyBar, close) == 12);
    const __m128i mantissas =
        _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&day)), _mm_setzero_si128());
    const __m128i prices = hiashi_rows::RoundedPrices(_mm_cvtepi32_ps(mantissas), pscale, punit);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&bar), _mm_shuffle_epi32(prices, _MM_SHUFFLE(0, 1, 2, 3)));
#else
    bar.open = hiashi_rows::Rounded(day.open * pscale / punit);
    bar.high = hiashi_rows::Rounded(day.high * pscale / punit);
    bar.low = hiashi_rows::Rounded(day.low * pscale / punit);
    bar.close = hiashi_rows::Rounded(day.close * pscale / punit);
#endif
    bar.volume = hiashi_rows::Rounded(day.volume_mantissa() * ledra::Stock::spow10(day.vcode()) / vunit);
}

#if defined(__GNUC__) && defined(__x86_64__)
// ledra::Stock::spow10 of every code a record's byte can hold, looked up without a range check.
inline const std::array<float, 256> POW10_OF_CODES = [] {
    std::array<float, 256> of{};
    for (int code = 0; code < 256; ++code)
        of[static_cast<std::size_t>(code)] = ledra::Stock::spow10(code);
    return of;
}();

// ReadBar of two records at once, where the processor has the wider registers (AvxRows): the eight
// prices side by side and the two volumes, each lane with ReadBar's float steps and rounding.
__attribute__((target("avx"))) inline void ReadTwoBars(const ledra::P4VE& a, const ledra::P4VE& b, float punit,
                                                       float vunit, DailyBar& bar_a, DailyBar& bar_b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mantissas_a = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&a)), zero);
    const __m128i mantissas_b = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&b)), zero);
    const __m256 mantissas =
        _mm256_cvtepi32_ps(_mm256_insertf128_si256(_mm256_castsi128_si256(mantissas_a), mantissas_b, 1));
    const __m256 scales =
        _mm256_set_m128(_mm_set1_ps(POW10_OF_CODES[b.oi & 0xFF]), _mm_set1_ps(POW10_OF_CODES[a.oi & 0xFF]));
    const __m256 x =
        _mm256_add_ps(_mm256_div_ps(_mm256_mul_ps(mantissas, scales), _mm256_set1_ps(punit)), _mm256_set1_ps(0.5f));
    // As RoundedPrices: the truncation, or the highest integer where the sum reaches 2^31.
    const __m256 above = _mm256_cmp_ps(x, _mm256_set1_ps(2147483648.0f), _CMP_GE_OQ);
    const __m256 prices = _mm256_or_ps(
        _mm256_andnot_ps(above, _mm256_castsi256_ps(_mm256_cvttps_epi32(x))),
        _mm256_and_ps(above, _mm256_castsi256_ps(_mm256_set1_epi32(std::numeric_limits<std::int32_t>::max()))));
    // Each record's close, low, high and open turned into the bar's open, high, low and close.
    const __m256 turned = _mm256_permute_ps(prices, _MM_SHUFFLE(0, 1, 2, 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&bar_a), _mm_castps_si128(_mm256_castps256_ps128(turned)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&bar_b), _mm_castps_si128(_mm256_extractf128_ps(turned, 1)));
    // The volumes' mantissas have 24 bits: exact as floats, as ReadBar converts them.
    const __m128 volumes = _mm_cvtepi32_ps(_mm_set_epi32(0, 0, static_cast<std::int32_t>(b.volume_mantissa()),
                                                         static_cast<std::int32_t>(a.volume_mantissa())));
    const __m128 volume_scales = _mm_set_ps(0, 0, POW10_OF_CODES[b.volume & 0xFF], POW10_OF_CODES[a.volume & 0xFF]);
    const __m128 v = _mm_add_ps(_mm_div_ps(_mm_mul_ps(volumes, volume_scales), _mm_set1_ps(vunit)), _mm_set1_ps(0.5f));
    const __m128 v_above = _mm_cmp_ps(v, _mm_set1_ps(2147483648.0f), _CMP_GE_OQ);
    const __m128i highest = _mm_set1_epi32(std::numeric_limits<std::int32_t>::max());
    const __m128i rounded = _mm_or_si128(_mm_andnot_si128(_mm_castps_si128(v_above), _mm_cvttps_epi32(v)),
                                         _mm_and_si128(_mm_castps_si128(v_above), highest));
    bar_a.volume = _mm_cvtsi128_si32(rounded);
    bar_b.volume = _mm_extract_epi32(rounded, 1);
}
// The processor has the registers ReadTwoBars uses.
inline const bool AvxRows = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
#endif

} // namespace hiashi_rows

template <class Row> int PStockHiashiData::ForEachBar(bool by_dates, Row&& row) {
    if (OpenValueCode(open_value_) == 0 || !*stock_) return 0;
    TakeScales();
    const std::vector<std::uint16_t>& skipped = code_tables().no_trading_positions();
    const ledra::Stock& stock = this->stock();
    const float punit = stock.price_unit();
    const float vunit = stock.volume_unit();
    auto skip = std::lower_bound(skipped.begin(), skipped.end(), begin_);
    int rows = 0;
    DailyBar bar;
    for (int p = begin_; p <= end_; ++p) {
        if (by_dates) {
            while (skip != skipped.end() && *skip < p)
                ++skip;
            if (skip != skipped.end() && *skip == p) continue;
        }
        if (stock.is_inbound(p) && stock.is_traded(p)) {
            hiashi_rows::ReadBar(stock.day(p), punit, vunit, bar);
        } else {
            bar.open = bar.high = bar.low = bar.close = bar.volume = 0;
        }
        row(p, static_cast<const DailyBar&>(bar));
        ++rows;
    }
    return rows;
}

// The largest value and the smallest but 0, both compared as unsigned 32-bit numbers; the
// minimum starts at 0x7FFFFFF0 and is 0 when the maximum is.
void ValueExtremes(const std::vector<std::int32_t>& values, std::uint32_t& maximum, std::uint32_t& minimum);

// The lowest low above 0 and the highest high over the traded days of first..last; 0 and 0 when
// there is none.
void GetLowHigh(std::int32_t open_value, int first, int last, std::int32_t& low, std::int32_t& high);

} // namespace morvid
