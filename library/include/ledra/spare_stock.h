#pragma once
// SpareStock: a plain Stock for code that opens one instrument after another (a server, a batch's
// workers). It is taken from the process's spares when there is one and given back when the
// holder ends; a spare blanks again only the days its reads wrote (Stock::renew), where a fresh
// Stock clears all of them. Any thread takes what any other gave back, so the spares kept are no
// more than were once in use at the same time.
#include <ledra/stock.h>

#include <memory>

namespace ledra {

class SpareStock {
public:
    // Holds what Stock(from, to) would.
    explicit SpareStock(int from = 0, int to = Stock::Days);
    // The same once its first read is made, for a holder that looks at no day before it: a spare
    // is renewed with Stock::renew_for_read.
    struct ReadFirst
    {
    };
    SpareStock(ReadFirst, int from = 0, int to = Stock::Days);
    ~SpareStock();
    SpareStock(SpareStock&&) noexcept = default;
    SpareStock& operator=(SpareStock&&) = delete;
    SpareStock(const SpareStock&) = delete;
    SpareStock& operator=(const SpareStock&) = delete;

    Stock& operator*() const { return *stock_; }
    Stock* operator->() const { return stock_.get(); }

private:
    std::unique_ptr<Stock> stock_;
};

} // namespace ledra
