/*
 * One walk over the database gathers each code once in an ordered map and merges the kinds of its
 * records into one bit set; the entries then move into a static vector shared by the whole
 * process. Ensure walks while that vector is empty, and Free empties it. An index kept across Free
 * or Build may therefore name another entry or none.
 */
#include "common/instrument/instrument_table.h"

#include <ledra/stock.h>

#include <cstring>
#include <map>
#include <memory>
#include <new>

namespace common::instrument {

std::vector<InstrumentEntry> InstrumentTable::entries_;
int InstrumentTable::builds_ = 0;

namespace {

struct CodeOrder {
    bool operator()(const ledra::StockCode& a, const ledra::StockCode& b) const { return a < b; }
};

unsigned char kind_bit(const ledra::StockIndexRec& rec) {
    // The strike decides first: a record with both a strike and a delivery is an option.
    if (rec.strike != 0) return OptionBit;
    return rec.delivery ? FuturesBit : SpotBit;
}

} // namespace

int InstrumentTable::Build() {
    ++builds_;
    entries_.clear();
    try {
        std::map<ledra::StockCode, InstrumentEntry, CodeOrder> found;
        auto stock = std::make_unique<ledra::Stock>();
        for (stock->select_first(); *stock; stock->select_next()) {
            const ledra::StockIndexRec& rec = *stock->index_rec();
            auto [it, added] = found.try_emplace(stock->code());
            if (added) {
                it->second.code = stock->code();
                const char* name = stock->name();
                it->second.name.assign(name, strnlen(name, sizeof(ledra::StockNameRec::name)));
            }
            // Later records of a code add their bits: a futures and an option record give 2 | 4 =
            // 6.
            it->second.kinds |= kind_bit(rec);
        }
        entries_.reserve(found.size());
        for (auto& [code, entry] : found)
            entries_.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        entries_.clear();
        return -1;
    }
    return count();
}

int InstrumentTable::Ensure() {
    return count() > 0 ? count() : Build();
}

void InstrumentTable::Free() {
    std::vector<InstrumentEntry>().swap(entries_);
}

} // namespace common::instrument
