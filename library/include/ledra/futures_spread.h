#pragma once
// FuturesSpread: one Stock per chosen delivery of a futures code, for the tables that put the
// closes of all contract months side by side and the spreads between them.
#include <ledra/date.h>
#include <ledra/stock.h>

#include <iosfwd>
#include <memory>
#include <vector>

namespace ledra {

class FuturesSpread {
public:
    FuturesSpread() : FuturesSpread(0, Stock::Days) {}
    FuturesSpread(int from, int to) : begin_(from), end_(to) {}
    FuturesSpread(const FuturesSpread&) = delete;
    FuturesSpread& operator=(const FuturesSpread&) = delete;
    ~FuturesSpread() = default;

    // Replaces the table by the contracts of the code delivering on deliveries[0 .. n) (the array
    // is kept by pointer and must outlive the table). -1 as soon as one contract cannot be
    // selected or holds no data; the table then keeps the contracts read before it.
    int read(const StockCode& code, const Date* deliveries, int n);

    int get_num_futures() const { return static_cast<int>(stocks_.size()); }
    const Stock& get_futures(int i) const { return *stocks_[i]; }
    Date get_delivery(int i) const { return deliveries_[i]; }
    int begin() const { return begin_; }
    int end() const { return end_; }
    static Date date(int pos) { return Stock::date(pos); }

    float min_price() const;
    float max_price() const;

    std::ostream& show_close_table(std::ostream& os) const;
    std::ostream& show_spread_block(std::ostream& os, int pos) const;

private:
    std::vector<std::unique_ptr<Stock>> stocks_;
    const Date* deliveries_ = nullptr;
    int begin_;
    int end_;
};

// The spreads between the contracts of two tables at one position: a's contract i less b's j.
std::ostream& show_spread_block(std::ostream& os, const FuturesSpread& a, const FuturesSpread& b, int pos);

} // namespace ledra
