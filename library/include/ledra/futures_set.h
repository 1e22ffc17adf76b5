#pragma once
// FuturesSet: the contracts (one index record per delivery) of one futures code that traded in a
// window, each with the position where its trading ends, and the discontinuity flags at which a
// continuous series may switch contracts: each contract's last traded day and the day before each
// contract's first trading day.
#include <ledra/date.h>
#include <ledra/stock.h>

#include <iosfwd>
#include <map>
#include <vector>

namespace ledra {

class FuturesSet {
public:
    // Contracts in delivery order; equal deliveries keep the order in which they were added.
    struct DeliveryOrder {
        bool operator()(const StockIndexRec* a, const StockIndexRec* b) const { return a->delivery < b->delivery; }
    };
    using Contracts = std::multimap<StockIndexRec*, int, DeliveryOrder>;

    FuturesSet();
    FuturesSet(const FuturesSet&) = default;
    FuturesSet& operator=(const FuturesSet&) = default;
    ~FuturesSet() = default;

    // Fills the set for the positions [from, to); the number of contracts - 1 (-1 when none).
    int select_futures(const StockProperty& prop, int from, int to);
    // The same for the trading days around two dates (0: the whole calendar); a failed date lookup
    // is returned as it is.
    int select_futures(const StockProperty& prop, Date from, Date to);

    const char* name() const;
    bool is_discontinuous(int pos) const { return pos >= 0 && pos < Stock::Days && discontinuous_[pos] != 0; }
    // The greatest flagged position below pos, not below begin; begin - 1 when there is none.
    int next_discontinuous_datepos(int pos) const;
    std::ostream& show_deliveries(std::ostream& os) const;

    const Contracts& contracts() const { return contracts_; }
    int begin() const { return begin_; }
    int end() const { return end_; }
    Stock& stock() { return stock_; }
    const Stock& stock() const { return stock_; }

private:
    void flag(int pos) {
        // A contract that starts at position 0, or before the oldest day kept, has no day before
        // its first one inside the window of positions.
        if (pos >= 0 && pos < Stock::Days) discontinuous_[pos] = 1;
    }

    Contracts contracts_;
    std::vector<unsigned char> discontinuous_;
    int begin_ = 0;
    int end_ = 0;
    Stock stock_;
};

} // namespace ledra
