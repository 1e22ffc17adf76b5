#pragma once
// The process-wide table of every instrument code of the database: its name and the kinds under
// which the database holds it (1 spot, 2 futures, 4 option), in ascending code order. Built by one
// walk over every record on first use and kept for the run (the data manager frees it after it
// changed the database, so that the next use builds it again).
#include <ledra/stock_code.h>

#include <string>
#include <vector>

namespace common::instrument {

enum KindBits : unsigned char { SpotBit = 1, FuturesBit = 2, OptionBit = 4, AllKinds = 255 };

struct InstrumentEntry {
    ledra::StockCode code;
    unsigned char kinds = 0;
    std::string name; // the name of the first record of the code met in the walk
};

class InstrumentTable {
public:
    // Walks the database and builds the table; its count, or -1 when it cannot be held.
    static int Build();
    // Builds the table when it has no entries yet; its count.
    static int Ensure();
    static void Free();

    static int count() { return static_cast<int>(entries_.size()); }
    static const InstrumentEntry& entry(int index) { return entries_.at(index); }
    // The walks done in this run.
    static int builds() { return builds_; }

private:
    static std::vector<InstrumentEntry> entries_;
    static int builds_;
};

} // namespace common::instrument
