/*
 * Binds the shared booking templates to the virtual position classes, whose overrides supply the
 * rates and tax rules the templates call back into. Trade routes a signal to one side, the
 * bookings change balance, costs and tax, and Net gives the result after the last trade.
 */
#include "stock/engine/pgyoku.h"

#include <cmath>

namespace morvid::stock {

double PGyoku::Commission(double amount) {
    return booking::StockCommission(amount);
}

double PGyoku::SaleLevy(double amount) {
    return booking::StockSaleLevy(amount);
}

void PGyoku::Open(double price, int n) {
    booking::Open(*this, price, n, MAX_HOLDINGS);
}

void PGyoku::Long(double price, int n) {
    booking::Long(*this, price, n, MAX_HOLDINGS);
}

void PGyoku::Short(double price, int n) {
    booking::Short(*this, price, n, MAX_HOLDINGS);
}

void PGyoku::Trade(int state, int n, int price) {
    if (state == 1)
        Long(price, n);
    else if (state == 2)
        Short(price, n);
}

double PGyoku::Net() {
    return balance - tax - costs;
}

// Selling at 1000 what cost 900 leaves 77.06 after commissions of 12.08 and 10.87, so 15.41 is
// withheld; a loss withholds nothing.
double PGyokuTaxSource::TaxOnLongClose(double sale, double purchase) {
    return booking::WithheldTax(*this, sale, purchase);
}

double PGyokuTaxSource::TaxOnShortClose(double sale, double purchase) {
    return TaxOnLongClose(sale, purchase);
}

void PGyokuTaxReturn::SettleAt(double rate) {
    booking::SettleAt(*this, rate);
}

void PGyokuTaxReturn::Settle() {
    SettleAt(booking::DECLARED_TAX_RATE);
}

double PGyokuTaxReturn::Net() {
    // Virtual, so the index classes end the last period by their own rule; costs and tax are then
    // 0, and calling Net again changes nothing.
    Settle();
    return balance - tax - costs;
}

void PGyokuIndexTaxFree::Settle() {
    booking::SettleCosts(*this);
}

double PGyokuIndexTaxReturn::Commission(double amount) {
    return booking::IndexCommission(amount);
}

void PGyokuIndexTaxReturn::Long(double price, int n) {
    booking::IndexLong(*this, price, n, MAX_HOLDINGS);
}

void PGyokuIndexTaxReturn::Settle() {
    SettleAt(booking::INDEX_DECLARED_TAX_RATE);
}

std::unique_ptr<PGyoku> CreatePosition(const std::string&, int taxMethod, bool isIndex) {
    if (isIndex) {
        if (taxMethod == TAX_NONE) return std::make_unique<PGyokuIndexTaxFree>();
        // Withholding on an index is booked as declared too.
        return std::make_unique<PGyokuIndexTaxReturn>();
    }
    switch (taxMethod) {
    case TAX_WITHHOLDING:
        return std::make_unique<PGyokuTaxSource>();
    case TAX_DECLARED:
        return std::make_unique<PGyokuTaxReturn>();
    case TAX_NONE:
        return std::make_unique<PGyokuTaxFree>();
    default:
        return nullptr;
    }
}

} // namespace morvid::stock
