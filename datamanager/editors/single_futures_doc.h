#pragma once
// The four-price editor's document: one instrument or contract, every position read.
#include <ledra/stock.h>

#include <memory>
#include <string>

namespace datamanager {

class SingleFuturesDoc {
public:
    // Selects the instrument (a contract month selects its contract) and reads it; false when
    // it is not registered or cannot be read.
    bool open(const ledra::StockCode& code, unsigned char market, ledra::Date delivery, float strike);
    // Selects and reads again, after a write or an update that moved the positions; false when
    // the instrument is gone.
    bool reread();
    void close() { stock_.reset(); }

    bool is_open() const { return stock_ != nullptr; }
    const ledra::Stock& stock() const { return *stock_; }
    // The name, then a blank and the delivery month for a contract.
    const std::string& title() const { return title_; }

private:
    bool load();

    ledra::StockCode code_{};
    unsigned char market_ = 0;
    ledra::Date delivery_;
    float strike_ = 0;
    std::unique_ptr<ledra::Stock> stock_;
    std::string title_;
};

} // namespace datamanager
