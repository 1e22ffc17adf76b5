#pragma once
// The all-months editor's document: the contracts of one futures code that trade on a chosen
// date, over the span in which exactly those contracts trade.
#include <ledra/futures_spread.h>
#include <ledra/stock.h>

#include <memory>
#include <string>

namespace datamanager {

class MultiFuturesDoc {
public:
    static constexpr int max_contracts = 12;

    // false when the code has no contract trading on the date or the contracts cannot be read.
    bool open(const ledra::StockCode& code, unsigned char market, ledra::Date date);
    // Reads the same contracts again (positions may have moved); false when that fails.
    bool reread();
    void close();

    bool is_open() const { return spread_ != nullptr; }
    const ledra::FuturesSpread& spread() const { return *spread_; }
    const ledra::StockCode& code() const { return code_; }
    unsigned char market() const { return market_; }
    const std::string& title() const { return title_; }
    // The position of the chosen date (or the trading day before it).
    int chosen_position() const { return chosen_position_; }

private:
    bool load();

    ledra::StockCode code_{};
    unsigned char market_ = 0;
    ledra::Date date_;
    std::unique_ptr<ledra::FuturesSpread> spread_;
    std::unique_ptr<ledra::Date[]> deliveries_;
    std::string title_;
    int chosen_position_ = -1;
};

} // namespace datamanager
