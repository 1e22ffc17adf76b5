/*
 * Looks up instrument records by name position without walking the whole index. The constructor
 * groups pointers to the records by position in records_, with first_ marking where each group
 * starts, and the lookups scan one group. A finder holds for one version of the index:
 * ScopedInstrumentFinder, under the index's mutex, builds a new one when the version has moved on,
 * and counts itself as an open scope. StockIndex consults the finder while that count is above
 * zero and the versions agree.
 */
#include <ledra/instrument_finder.h>
#include <ledra/stock.h>

#include <algorithm>

namespace ledra {

namespace {

// Clearing bit 5 lets 'T' (0x54) match 't' (0x74).
bool same_market(unsigned char a, unsigned char b) { return (a & 0xDF) == (b & 0xDF); }

bool same_month(Date a, Date b) { return (a.value() >> 5) == (b.value() >> 5); }

} // namespace

// A counting sort by name position keeps each position's records in index order.
InstrumentFinder::InstrumentFinder(const StockIndex& index) : version_(index.version())
{
    StockIndexRec* begin = const_cast<StockIndexRec*>(index.begin());
    StockIndexRec* end = begin;
    int highest = -1;
    for (; end->slot != 0xFFFF; ++end)
        highest = std::max(highest, static_cast<int>(end->namepos));
    // One start per position plus a final end. Name positions 0, 2, 0 give counts {0, 2, 0, 1} and
    // then starts {0, 2, 2, 3}, so position 1 has an empty group. An empty index leaves the single
    // entry 0.
    first_.assign(static_cast<std::size_t>(highest + 2), 0);
    for (const StockIndexRec* r = begin; r != end; ++r)
        ++first_[r->namepos + 1u];
    for (std::size_t p = 1; p < first_.size(); ++p)
        first_[p] += first_[p - 1];
    records_.resize(static_cast<std::size_t>(end - begin));
    // Write cursors are a copy, since first_ must keep the group starts.
    std::vector<std::uint32_t> next(first_.begin(), first_.end() - 1);
    for (StockIndexRec* r = begin; r != end; ++r)
        records_[next[r->namepos]++] = r;
}

std::span<StockIndexRec* const> InstrumentFinder::listings(int namepos) const
{
    if (namepos < 0 || static_cast<std::size_t>(namepos) + 1 >= first_.size()) return {};
    return {records_.data() + first_[namepos], records_.data() + first_[namepos + 1]};
}

StockIndexRec* InstrumentFinder::select_one(int namepos, unsigned char market, Date delivery, float strike,
                                            bool exact) const
{
    if (namepos < 0 || static_cast<std::size_t>(namepos) + 1 >= first_.size()) return nullptr;
    StockIndexRec* later = nullptr;
    for (std::uint32_t i = first_[namepos]; i != first_[namepos + 1]; ++i) {
        StockIndexRec* r = records_[i];
        if (!same_market(r->market, market) || !same_month(r->delivery, delivery) || r->strike != strike) continue;
        if (r->delivery == delivery) return r;
        // Without an exact match, the nearest later delivery of the same month is kept as the
        // fallback.
        if (r->delivery > delivery && (!later || r->delivery < later->delivery)) later = r;
    }
    return exact ? nullptr : later;
}

StockIndexRec* InstrumentFinder::select(int namepos, unsigned char market, Date delivery, float strike,
                                        bool exact) const
{
    if (StockIndexRec* r = select_one(namepos, market, delivery, strike, exact)) return r;
    if (market) return nullptr;
    StockIndexRec* found = nullptr;
    for (const char* m = StockIndex::DefaultMarkets; *m; ++m) {
        StockIndexRec* r = select_one(namepos, static_cast<unsigned char>(*m), delivery, strike, exact);
        if (!r) continue;
        if (!r->last) return r; // a listing still traded wins
        if (!found) found = r;
    }
    return found;
}

ScopedInstrumentFinder::ScopedInstrumentFinder() : ScopedInstrumentFinder(Stock::index) {}

ScopedInstrumentFinder::ScopedInstrumentFinder(StockIndex& index) : index_(index)
{
    std::lock_guard lock(index_.finder_mutex_);
    if (!index_.finder_ || index_.finder_->version() != index_.version()) {
        auto made = std::make_unique<const InstrumentFinder>(index_);
        // The new pointer is published before the assignment below frees the old finder.
        index_.active_finder_.store(made.get(), std::memory_order_release);
        index_.finder_ = std::move(made);
    }
    index_.finder_scopes_.fetch_add(1, std::memory_order_release);
}

ScopedInstrumentFinder::~ScopedInstrumentFinder()
{
    std::lock_guard lock(index_.finder_mutex_);
    index_.finder_scopes_.fetch_sub(1, std::memory_order_release);
}

} // namespace ledra
