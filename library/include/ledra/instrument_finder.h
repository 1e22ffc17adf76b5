#pragma once
// Finding an instrument without walking the whole index: a table of the index's records grouped
// by name position, made once and then looked up through. A batch over every code finds
// thousands of instruments; the walk reads the whole index for each.
#include <ledra/date.h>
#include <ledra/stock_index.h>

#include <cstdint>
#include <span>
#include <vector>

namespace ledra {

class InstrumentFinder {
public:
    // The table of the records in use as they are now.
    explicit InstrumentFinder(const StockIndex& index);
    InstrumentFinder(const InstrumentFinder&) = delete;
    InstrumentFinder& operator=(const InstrumentFinder&) = delete;

    // StockIndex::select's answer over the records as they were when the table was made: the
    // same keys and, among equals, the first record in index order.
    StockIndexRec* select(int namepos, unsigned char market, Date delivery, float strike, bool exact) const;
    // The records of a name position in index order, as they were when the table was made.
    std::span<StockIndexRec* const> listings(int namepos) const;
    // The index's change count the table was made at.
    unsigned long version() const { return version_; }

private:
    StockIndexRec* select_one(int namepos, unsigned char market, Date delivery, float strike, bool exact) const;

    // The records of name position p are records_[first_[p] .. first_[p + 1]), in index order.
    std::vector<std::uint32_t> first_;
    std::vector<StockIndexRec*> records_;
    unsigned long version_;
};

// While one lives, StockIndex::select of the index (the library's by default) finds through a
// finder of it: one made when a scope opens and the index has changed since the last was made, or
// the one kept from before. For runs that do not write the index; a change made meanwhile is
// still seen, select then walks the table as it does without a finder. The finder stays with its
// index after the last scope closes, for the next run on the same table.
class ScopedInstrumentFinder {
public:
    ScopedInstrumentFinder();
    explicit ScopedInstrumentFinder(StockIndex& index);
    ~ScopedInstrumentFinder();
    ScopedInstrumentFinder(const ScopedInstrumentFinder&) = delete;
    ScopedInstrumentFinder& operator=(const ScopedInstrumentFinder&) = delete;

private:
    StockIndex& index_;
};

} // namespace ledra
