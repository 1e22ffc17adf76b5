/*
 * Reads an instrument's daily bars into a reused stock object and turns them into rows of
 * integers. Setting an open value runs OnChanging, Reload and Load in turn; Load reads the
 * instrument, narrows begin_ and end_ to its traded days and builds the dates, and the fill
 * methods then walk that span. They all look at the one instrument held in stock_, so reading
 * another there changes what they see. Whether dates_ is empty also tells FillValues and
 * FillBarSeries if days without trading are to be left out. FindInstrument leaves its record
 * behind for the next read, which saves a second search.
 */
#include "stock_hiashi_data.h"

#include "code_tables.h"
#include "core/engine/number_format.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

namespace morvid {

using hiashi_rows::Rounded;

// ReusableStock

int ReusableStock::NamePosition(const ledra::StockCode& code) {
    // The name table is sorted, empty codes last, and ledra::StockNames::select answers the
    // first position whose code does not sort before the one sought when it holds that code, -1
    // otherwise. Codes are mostly read in order: from a hint sorting before the code, the walk
    // forward meets that position within a few steps (a list's workers read every few codes).
    // Sixteen steps cost what the search's sixteen probes cost; beyond them, or from a hint
    // sorting after the code, the search answers.
    constexpr int Reach = 16;
    const ledra::StockNames& names = ledra::Stock::names;
    const ledra::StockCode::Key sought = code.key();
    auto order = [&](int p) { return ledra::StockCode::compare(names.get(p).code.key(), sought); };
    const int hint = name_hint_;
    // An empty code skips the walk, as does a hint that is unset or no longer names a valid entry;
    // the search below then answers.
    if (code && hint >= 0 && hint < ledra::StockNames::Capacity && names.is_valid(hint)) {
        const int at_hint = order(hint);
        // Several entries may carry the same code and the first is wanted, so the entry before the
        // hint must differ. If it does not, the search decides.
        if (at_hint == 0 && (hint == 0 || order(hint - 1) != 0)) return hint;
        if (at_hint < 0)
            for (int p = hint + 1; p <= hint + Reach && p < ledra::StockNames::Capacity; ++p) {
                // Empty entries come last, so the names have ended and the code is not in the
                // table.
                if (!names.is_valid(p)) return -1;
                const int at = order(p);
                // The walk began below the code and has now passed it without a match, so it is
                // absent. The hint stays where it was.
                if (at > 0) return -1;
                // Reached from entries that all sort before the code, this match is the first of
                // its kind, as the search would answer.
                if (at == 0) return name_hint_ = p;
            }
    }
    const int found = names.select(code);
    // A failed search keeps the old hint, which is still a good start for the next code.
    if (found >= 0) name_hint_ = found;
    return found;
}

bool ReusableStock::ReadDays(const ledra::StockProperty& property, int from, int to) {
    return ReadFound(Find(property), from, to);
}

ledra::StockIndexRec* ReusableStock::Find(const ledra::StockProperty& property) {
    // As ledra::Stock::select(property) finds the instrument, with the name found through the hint.
    const int namepos = NamePosition(property.code);
    return namepos < 0
               ? nullptr
               : ledra::Stock::index.select(namepos, property.market, property.delivery, property.strike, false);
}

bool ReusableStock::ReadFound(ledra::StockIndexRec* record, int from, int to) {
    stock_->select(record);
    // Tested after the selection and again after the read, so true means the instrument was still
    // valid once its days were read.
    if (!*stock_) return false;
    stock_->read(from, to);
    return static_cast<bool>(*stock_);
}

// PStockHiashiData

PStockHiashiData::PStockHiashiData(std::shared_ptr<const CodeTables> tables) : tables_(std::move(tables)) {}

PStockHiashiData::PStockHiashiData(std::shared_ptr<const CodeTables> tables, std::int32_t open_value)
    : tables_(std::move(tables)), open_value_(open_value) {
    // A virtual call inside a constructor runs this class's own Load and BuildDates, not those of
    // a derived class. open_value_ is already set by the initialisers, as Load needs it.
    Load(false);
}

void PStockHiashiData::Reload(bool without_dates) {
    // Load does not set the scales, so they stay 0 until a fill takes them. Otherwise those of the
    // previous instrument would remain.
    volume_scale_ = 0;
    price_scale_ = 0;
    Load(without_dates);
}

void PStockHiashiData::OnChanging() {}

void PStockHiashiData::SetOpenValue(std::int32_t open_value, bool without_dates) {
    // Called while open_value_ and the rows are still the old ones, so an override can look at
    // what is about to be replaced.
    OnChanging();
    open_value_ = open_value;
    Reload(without_dates);
}

bool PStockHiashiData::ReadInstrument(std::int32_t open_value) {
    // Taken out at once, so a found record serves one read at most, even when that read turns out
    // to be for another open value.
    ledra::StockIndexRec* found = std::exchange(found_, nullptr);
    if (OpenValueCode(open_value) == 0) {
        // The previous instrument must not stay readable under an open value that has no code.
        stock_->Invalidate();
        return false;
    }
    // The record counts only for the open value it was found for. After a search that found
    // nothing, the lookup is done again.
    if (found && open_value == found_value_) return stock_->ReadFound(found, 0, ledra::Stock::Days);
    return stock_->ReadDays(MakeStockProperty(open_value), 0, ledra::Stock::Days);
}

ledra::StockIndexRec* PStockHiashiData::FindInstrument(std::int32_t open_value) {
    // Cleared before the code is checked, so an earlier result cannot outlive a search for an open
    // value without a code.
    found_ = nullptr;
    if (OpenValueCode(open_value) == 0) return nullptr;
    found_ = stock_->Find(MakeStockProperty(open_value));
    found_value_ = open_value;
    return found_ && *found_ ? found_ : nullptr;
}

void PStockHiashiData::Load(bool without_dates) {
    if (ReadInstrument(open_value_)) {
        // TrimToTradedDays narrows both ends in place. When it finds no traded day, the end goes
        // one below the begin, for instance 10 and 9, and every loop over the span runs zero
        // times.
        begin_ = stock().begin();
        end_ = stock().end();
        // Without a traded day there are no rows.
        if (!TrimToTradedDays(stock(), begin_, end_)) end_ = begin_ - 1;
    } else {
        // An instrument that is not valid gets the whole calendar, so the dates are still built
        // although the fills return no rows.
        begin_ = 0;
        end_ = ledra::Stock::Days - 1;
    }
    if (without_dates)
        dates_.clear();
    else
        BuildDates();
}

void PStockHiashiData::BuildDates() {
    dates_.clear();
    if (begin_ < 0 || end_ < begin_) return;
    const std::vector<std::uint16_t>& skipped = code_tables().no_trading_positions();
    // The skipped positions must be in ascending order. With begin_ 5 and skipped 3, 7 and 8, the
    // cursor starts at 7; days 5 and 6 are listed, 7 and 8 left out, and 9 is listed again. Both
    // sequences are walked only once.
    auto skip = std::lower_bound(skipped.begin(), skipped.end(), begin_);
    dates_.reserve(static_cast<std::size_t>(end_ - begin_ + 1));
    for (int p = begin_; p <= end_; ++p) {
        while (skip != skipped.end() && *skip < p)
            ++skip;
        if (skip != skipped.end() && *skip == p) continue;
        dates_.push_back(ledra::Stock::date(p));
    }
}

// For a traded position only; callers check that first. Prices and volume are divided by the
// instrument's units before rounding, while the ex-rights value is shifted by 100, so that 100
// stands for zero.
std::int32_t PStockHiashiData::ValueAt(int kind, int p) const {
    const float punit = stock().price_unit();
    switch (kind) {
    case VALUE_OPEN:
        return Rounded(stock().o(p) / punit);
    case VALUE_HIGH:
        return Rounded(stock().h(p) / punit);
    case VALUE_LOW:
        return Rounded(stock().l(p) / punit);
    case VALUE_CLOSE:
        return Rounded(stock().c(p) / punit);
    case VALUE_VOLUME:
        return Rounded(stock().v(p) / stock().volume_unit());
    default:
        return stock().int_exr(p) + 100;
    }
}

int PStockHiashiData::FillValues(int kind) {
    // Without an instrument the values of an earlier fill are left as they are; a kind out of
    // range, tested further down, empties them.
    if (OpenValueCode(open_value_) == 0 || !*stock_) return 0;
    values_.clear();
    maximum_ = 0;
    minimum_ = 0;
    extremes_due_ = false;
    if (kind < VALUE_OPEN || kind > VALUE_EXRIGHTS) return 0;
    const std::vector<std::uint16_t>& skipped = code_tables().no_trading_positions();
    // The same days must be left out here as in BuildDates, or row i of the values would no longer
    // belong to dates_[i].
    const bool by_dates = !dates_.empty();
    const ledra::Stock& stock = this->stock();
    // The kind is chosen once, not per day: a contract's five series are filled one after another.
    auto fill = [&](auto value) {
        const std::int32_t blank = kind == VALUE_EXRIGHTS ? 100 : 0;
        auto skip = std::lower_bound(skipped.begin(), skipped.end(), begin_);
        if (end_ >= begin_) values_.reserve(static_cast<std::size_t>(end_ - begin_ + 1));
        for (int p = begin_; p <= end_; ++p) {
            if (by_dates) {
                while (skip != skipped.end() && *skip < p)
                    ++skip;
                if (skip != skipped.end() && *skip == p) continue;
            }
            // A day without a trade still gets a row, which keeps the rows in step with the dates.
            // The bounds are tested before the trade flag is looked up.
            values_.push_back(stock.is_inbound(p) && stock.is_traded(p) ? value(p) : blank);
        }
    };
    const float punit = stock.price_unit();
    switch (kind) {
    case VALUE_OPEN:
        fill([&](int p) { return Rounded(stock.o(p) / punit); });
        break;
    case VALUE_HIGH:
        fill([&](int p) { return Rounded(stock.h(p) / punit); });
        break;
    case VALUE_LOW:
        fill([&](int p) { return Rounded(stock.l(p) / punit); });
        break;
    case VALUE_CLOSE:
        fill([&](int p) { return Rounded(stock.c(p) / punit); });
        break;
    case VALUE_VOLUME:
        fill([&](int p) { return Rounded(stock.v(p) / stock.volume_unit()); });
        break;
    default:
        fill([&](int p) { return stock.int_exr(p) + 100; });
    }
    const ledra::StockIndexRec* rec = stock.index_rec();
    // Only the scale that belongs to the series is taken: a price fill leaves the volume scale
    // alone, and an ex-rights fill changes neither.
    if (kind <= VALUE_CLOSE) price_scale_ = ScaleOfPowerCode(rec->pexp);
    if (kind == VALUE_VOLUME) volume_scale_ = ScaleOfPowerCode(rec->vexp);
    // The extremes wait for GetMaxValue or GetMinValue, which work them out once from values_.
    extremes_due_ = true;
    return static_cast<int>(values_.size());
}

int PStockHiashiData::FillBarSeries(std::vector<std::int32_t>& open, std::vector<std::int32_t>& high,
                                    std::vector<std::int32_t>& low, std::vector<std::int32_t>& close,
                                    std::vector<std::int32_t>& volume) {
    return FillSeries(!dates_.empty(), nullptr, open, high, low, close, volume);
}

int PStockHiashiData::FillDatedBarSeries(std::vector<ledra::Date>& dates, std::vector<std::int32_t>& open,
                                         std::vector<std::int32_t>& high, std::vector<std::int32_t>& low,
                                         std::vector<std::int32_t>& close, std::vector<std::int32_t>& volume) {
    dates.clear();
    // BuildDates lists a day of every position it does not leave out; without any, the rows are
    // those of a source without dates.
    if (begin_ >= 0 && end_ >= begin_) {
        const int rows = FillSeries(true, &dates, open, high, low, close, volume);
        // No dates means no instrument or a span made up entirely of skipped days. The second call
        // clears and fills the series afresh, this time leaving no day out.
        if (!dates.empty()) return rows;
    }
    return FillSeries(false, nullptr, open, high, low, close, volume);
}

int PStockHiashiData::FillSeries(bool by_dates, std::vector<ledra::Date>* dates, std::vector<std::int32_t>& open,
                                 std::vector<std::int32_t>& high, std::vector<std::int32_t>& low,
                                 std::vector<std::int32_t>& close, std::vector<std::int32_t>& volume) {
    std::vector<std::int32_t>* series[] = {&open, &high, &low, &close, &volume};
    // Cleared before the instrument is checked, so a return of 0 leaves empty series rather than
    // old rows.
    for (auto* out : series)
        out->clear();
    if (OpenValueCode(open_value_) == 0 || !*stock_) return 0;
    // The full span is the most rows there can be. The test keeps an empty span from turning into
    // a huge unsigned size.
    const std::size_t room = end_ >= begin_ ? static_cast<std::size_t>(end_ - begin_ + 1) : 0;
    for (auto* out : series)
        out->resize(room);
    // These pointers hold only while the vectors keep their size, so all the room is made
    // beforehand and the surplus is cut off after the pass.
    std::int32_t* o = open.data();
    std::int32_t* h = high.data();
    std::int32_t* l = low.data();
    std::int32_t* c = close.data();
    std::int32_t* v = volume.data();
    if (dates) dates->resize(room);
    ledra::Date* date_out = dates ? dates->data() : nullptr;
    std::size_t rows = 0;
    // rows moves on once for each bar handed over, so a skipped day leaves no gap and the dates
    // stay level with the prices.
    ForEachBar(by_dates, [&](int p, const DailyBar& bar) {
        if (date_out) date_out[rows] = ledra::Stock::date(p);
        o[rows] = bar.open;
        h[rows] = bar.high;
        l[rows] = bar.low;
        c[rows] = bar.close;
        v[rows] = bar.volume;
        ++rows;
    });
    for (auto* out : series)
        out->resize(rows);
    if (dates) dates->resize(rows);
    return static_cast<int>(rows);
}

void PStockHiashiData::TakeScales() {
    // The record is used without a check, so an instrument must have been read; ForEachBar makes
    // sure of that before calling.
    const ledra::StockIndexRec* rec = stock().index_rec();
    price_scale_ = ScaleOfPowerCode(rec->pexp);
    volume_scale_ = ScaleOfPowerCode(rec->vexp);
}

void PStockHiashiData::TakeExtremes() {
    if (!extremes_due_) return;
    // The flag drops first, so the second of the two getters finds both results ready and does not
    // scan again.
    extremes_due_ = false;
    ValueExtremes(values_, maximum_, minimum_);
}

void ValueExtremes(const std::vector<std::int32_t>& values, std::uint32_t& maximum, std::uint32_t& minimum) {
    maximum = 0;
    minimum = 0x7FFFFFF0;
    for (std::int32_t v : values) {
        // A negative value counts as a very large one: -1 becomes 4294967295 and can be the
        // maximum. The values 0, 5 and 3 give 5 and 3, as zeros do not count for the minimum.
        const auto u = static_cast<std::uint32_t>(v);
        maximum = std::max(maximum, u);
        if (u != 0) minimum = std::min(minimum, u);
    }
    // With no values, or only zeros, the starting minimum must not be handed out.
    if (maximum == 0) minimum = 0;
}

int PStockHiashiData::GetRealTail(std::vector<double>& out, int n) {
    const int count = static_cast<int>(values_.size());
    // Of 10 rows, n = 3 starts at row 7; n = 0 or n = 12 starts at row 0 and copies them all.
    const int first = n < 1 || n > count ? 0 : count - n;
    out.clear();
    for (int i = first; i < count; ++i)
        out.push_back(values_[i] * price_scale_);
    return first;
}

int PStockHiashiData::GetIntTail(std::vector<std::int32_t>& out, int n) {
    const int count = static_cast<int>(values_.size());
    const int first = n < 1 || n > count ? 0 : count - n;
    out.assign(values_.begin() + first, values_.end());
    return first;
}

void PStockHiashiData::BarAt(int p, std::int32_t open_value, DailyBar& bar, double& price_scale,
                             double& volume_scale) const {
    // Starts from the default bar, so a day without a trade keeps zeros and an ex-rights value of
    // 100.
    bar = DailyBar();
    if (IsTradedAt(stock(), p)) {
        bar.open = ValueAt(VALUE_OPEN, p);
        bar.high = ValueAt(VALUE_HIGH, p);
        bar.low = ValueAt(VALUE_LOW, p);
        bar.close = ValueAt(VALUE_CLOSE, p);
        bar.volume = ValueAt(VALUE_VOLUME, p);
        // Futures get the neutral 100 without a look at the ex-rights data.
        bar.exrights = IsFuturesCode(OpenValueCode(open_value)) ? 100 : ValueAt(VALUE_EXRIGHTS, p);
    }
    // The scales are set for an untraded day too. An instrument must have been read before this is
    // reached.
    const ledra::StockIndexRec* rec = stock().index_rec();
    price_scale = ScaleOfPowerCode(rec->pexp);
    volume_scale = ScaleOfPowerCode(rec->vexp);
}

// Replaces the instrument held in stock_ but leaves open_value_, the span and the values alone, so
// a source that also serves rows must be loaded again afterwards. When it returns before BarAt,
// the bar and scales are not written.
std::int32_t PStockHiashiData::ReadDayBar(std::int32_t open_value, ledra::Date date, DailyBar& bar, double& price_scale,
                                          double& volume_scale) {
    int p = ledra::Stock::datepos(date);
    if (p < 0) return 0;
    if (!ReadInstrument(open_value)) return 0;
    // Local copies, so the source's own span is not narrowed by a lookup.
    int begin = stock().begin(), end = stock().end();
    // Before the first traded day there is no bar.
    if (!TrimToTradedDays(stock(), begin, end) || p < begin) return 0;
    // A date after the last traded day falls back to that day. One between two traded days is not
    // moved: if nothing was traded then, the bar is empty and the result is 0.
    if (p > end) p = end;
    BarAt(p, open_value, bar, price_scale, volume_scale);
    return bar.open;
}

void GetLowHigh(std::int32_t open_value, int first, int last, std::int32_t& low, std::int32_t& high) {
    low = 0;
    high = 0;
    // Only the read instrument counts here, not the rows.
    auto source = std::make_unique<PStockHiashiData>(nullptr, open_value);
    // This refers to the instrument inside source, which must therefore live until the loop is
    // done.
    const ledra::Stock& stock = source->stock();
    // first and last are narrowed in place to the traded days, and the loop uses the narrowed
    // range.
    if (!stock || !TrimToTradedDays(stock, first, last)) return;
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    for (int p = first; p <= last; ++p) {
        if (!IsTradedAt(stock, p)) continue;
        const std::int32_t l = stock.int_l(p);
        // A low of 0 does not count as a price: lows of 0, 120 and 95 give 95.
        if (l > 0) lowest = std::min(lowest, l);
        high = std::max(high, stock.int_h(p));
    }
    // If no low above 0 was met, the starting value is still there and is turned into 0.
    low = lowest == std::numeric_limits<std::int32_t>::max() ? 0 : lowest;
}

} // namespace morvid
