#include <ledra/spare_stock.h>

#include <vector>

namespace ledra {

namespace {

// The spares of a thread; a few cover the instruments one thread holds open at once.
constexpr std::size_t MaxSpares = 4;
thread_local bool spares_gone = false;
struct Spares {
    std::vector<std::unique_ptr<Stock>> stocks;
    ~Spares() { spares_gone = true; }
};
thread_local Spares spares;

} // namespace

SpareStock::SpareStock(int from, int to)
{
    if (spares_gone || spares.stocks.empty()) {
        stock_.reset(new Stock(from, to));
        return;
    }
    stock_ = std::move(spares.stocks.back());
    spares.stocks.pop_back();
    // Renewed when taken, not when given back: its window then comes from today's calendar, as a
    // fresh stock's does.
    stock_->renew(from, to);
}

SpareStock::~SpareStock()
{
    if (spares_gone || spares.stocks.size() >= MaxSpares) return;
    spares.stocks.push_back(std::move(stock_));
}

} // namespace ledra
