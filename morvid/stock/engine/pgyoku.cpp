#include "stock/engine/pgyoku.h"

#include <cmath>

namespace morvid::stock {

namespace {

// Gain of a closing trade after both commissions.
double TaxableGain(PGyoku& position, double sale, double purchase) {
    return sale - purchase - position.Commission(sale) - position.Commission(purchase);
}

} // namespace

double PGyoku::Commission(double amount) {
    return std::fabs(amount) * 0.0115 * 1.05;
}

double PGyoku::SaleLevy(double amount) {
    return std::fabs(amount) * 0.0021;
}

void PGyoku::Open(double price, int n) {
    for (int i = 0; i < n && lotCount < MAX_HOLDINGS; ++i)
        holdings[lotCount++] = price;
}

void PGyoku::Long(double price, int n) {
    if (n > 0) {
        Open(price, n);
        balance -= price * n;
        costs += Commission(price * n);
        return;
    }
    for (int i = 0; i < -n && lotCount > 0; ++i) {
        const double purchase = holdings[--lotCount];
        balance += price;
        costs += Commission(price) + SaleLevy(price);
        tax += TaxOnLongClose(price, purchase);
    }
}

void PGyoku::Short(double price, int n) {
    if (n > 0) {
        Open(price, n);
        // Charged once on the price, whatever the number of holdings.
        costs += Commission(price) + SaleLevy(price);
        return;
    }
    for (int i = 0; i < -n && lotCount > 0; ++i) {
        const double sale = holdings[--lotCount];
        balance += sale - price;
        costs += Commission(price);
        tax += TaxOnShortClose(sale, price);
    }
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

double PGyokuTaxSource::TaxOnLongClose(double sale, double purchase) {
    const double gain = TaxableGain(*this, sale, purchase);
    return gain > 0 ? gain * 0.2 : 0;
}

double PGyokuTaxSource::TaxOnShortClose(double sale, double purchase) {
    return TaxOnLongClose(sale, purchase);
}

void PGyokuTaxReturn::SettleAt(double rate) {
    if (costs + periodStart < balance) tax += (balance - periodStart - costs) * rate;
    balance -= tax + costs;
    periodStart = balance;
    costs = tax = 0;
}

void PGyokuTaxReturn::Settle() {
    SettleAt(0.26);
}

double PGyokuTaxReturn::Net() {
    Settle();
    return balance - tax - costs;
}

void PGyokuIndexTaxFree::Settle() {
    balance -= costs + tax;
    periodStart = balance;
    costs = tax = 0;
}

double PGyokuIndexTaxReturn::Commission(double amount) {
    return std::fabs(amount) * 0.00085;
}

void PGyokuIndexTaxReturn::Long(double price, int n) {
    if (n > 0) {
        Open(price, n);
        balance -= price * n;
        return;
    }
    for (int i = 0; i < -n && lotCount > 0; ++i) {
        const double purchase = holdings[--lotCount];
        balance += price;
        costs += Commission(purchase) + Commission(price);
        tax += TaxOnShortClose(purchase, price);
    }
}

void PGyokuIndexTaxReturn::Settle() {
    SettleAt(0.2);
}

std::unique_ptr<PGyoku> CreatePosition(const std::string&, int taxMethod, bool isIndex) {
    if (isIndex) {
        if (taxMethod == TAX_NONE) return std::make_unique<PGyokuIndexTaxFree>();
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
