#include <ledra/spare_stock.h>

#include <mutex>
#include <vector>

namespace ledra {

namespace {

// The spares of the process. Never destroyed: holders of static duration give theirs back after
// exit began.
class Spares
{
public:
    static Spares& get()
    {
        static Spares* spares = new Spares;
        return *spares;
    }

    std::unique_ptr<Stock> take()
    {
        std::lock_guard lock(mutex_);
        if (stocks_.empty()) return nullptr;
        std::unique_ptr<Stock> stock = std::move(stocks_.back());
        stocks_.pop_back();
        return stock;
    }

    // Keeps the stock, or leaves it to its caller to free once enough are kept.
    void give(std::unique_ptr<Stock>& stock)
    {
        std::lock_guard lock(mutex_);
        if (stocks_.size() < MaxSpares) stocks_.push_back(std::move(stock));
    }

private:
    static constexpr std::size_t MaxSpares = 32;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Stock>> stocks_;
};

} // namespace

SpareStock::SpareStock(int from, int to) : stock_(Spares::get().take())
{
    if (!stock_) {
        stock_.reset(new Stock(from, to));
        return;
    }
    // Renewed when taken, not when given back: its window then comes from today's calendar, as a
    // fresh stock's does.
    stock_->renew(from, to);
}

SpareStock::SpareStock(ReadFirst, int from, int to) : stock_(Spares::get().take())
{
    if (!stock_) {
        stock_.reset(new Stock(from, to));
        return;
    }
    stock_->renew_for_read(from, to);
}

SpareStock::~SpareStock()
{
    if (stock_) Spares::get().give(stock_);
}

} // namespace ledra
