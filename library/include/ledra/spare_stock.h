#pragma once
// SpareStock: a plain Stock for a server that opens one instrument after another. It is taken
// from the calling thread's spares when there is one and given back when the holder ends; a
// spare blanks again only the days its reads wrote, where a fresh Stock clears all of them.
#include <ledra/stock.h>

#include <memory>

namespace ledra {

class SpareStock {
public:
    // Holds what Stock(from, to) would.
    explicit SpareStock(int from = 0, int to = Stock::Days);
    ~SpareStock();
    SpareStock(const SpareStock&) = delete;
    SpareStock& operator=(const SpareStock&) = delete;

    Stock& operator*() const { return *stock_; }
    Stock* operator->() const { return stock_.get(); }

private:
    std::unique_ptr<Stock> stock_;
};

} // namespace ledra
