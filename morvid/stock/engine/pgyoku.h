#pragma once
// The position classes of the stock edition: holdings opened and closed on the long or short
// side, with commission, the sale levy and income tax by market and tax method. The profit
// run books the method's signals through them.
#include <cmath>
#include <memory>
#include <string>

namespace morvid::stock {

// Tax methods of the options.
inline constexpr int TAX_WITHHOLDING = 0; // "源泉分離課税"
inline constexpr int TAX_DECLARED = 1;    // "申告分離課税"
inline constexpr int TAX_NONE = 2;        // "課税なし(法人向)"

// The arithmetic of the bookings, written once for the position classes below and for the
// step optimiser's lanes, which book without virtual calls. P gives the fields balance, costs,
// tax, holdings and lotCount, and Commission, SaleLevy, TaxOnLongClose and TaxOnShortClose.
namespace booking {

// Declared tax on a period's net gain: stocks, and an index declared at 20 %.
inline constexpr double DECLARED_TAX_RATE = 0.26;
inline constexpr double INDEX_DECLARED_TAX_RATE = 0.2;

inline double StockCommission(double amount) {
    return std::fabs(amount) * 0.0115 * 1.05;
}
inline double IndexCommission(double amount) {
    return std::fabs(amount) * 0.00085;
}
inline double StockSaleLevy(double amount) {
    return std::fabs(amount) * 0.0021;
}
// Withholding: 20 % of a closing trade's gain after both commissions.
template <class P> double WithheldTax(P& p, double sale, double purchase) {
    const double gain = sale - purchase - p.Commission(sale) - p.Commission(purchase);
    return gain > 0 ? gain * 0.2 : 0;
}

// Appends up to n holdings (never beyond the position's room).
template <class P> void Open(P& p, double price, int n, int room) {
    for (int i = 0; i < n && p.lotCount < room; ++i)
        p.holdings[p.lotCount++] = price;
}

// n > 0 opens n holdings at the price, n < 0 closes -n of them, newest first.
template <class P> void Long(P& p, double price, int n, int room) {
    if (n > 0) {
        Open(p, price, n, room);
        p.balance -= price * n;
        p.costs += p.Commission(price * n);
        return;
    }
    for (int i = 0; i < -n && p.lotCount > 0; ++i) {
        const double purchase = p.holdings[--p.lotCount];
        p.balance += price;
        p.costs += p.Commission(price) + p.SaleLevy(price);
        p.tax += p.TaxOnLongClose(price, purchase);
    }
}

template <class P> void Short(P& p, double price, int n, int room) {
    if (n > 0) {
        Open(p, price, n, room);
        // Charged once on the price, whatever the number of holdings.
        p.costs += p.Commission(price) + p.SaleLevy(price);
        return;
    }
    for (int i = 0; i < -n && p.lotCount > 0; ++i) {
        const double sale = p.holdings[--p.lotCount];
        p.balance += sale - price;
        p.costs += p.Commission(price);
        p.tax += p.TaxOnShortClose(sale, price);
    }
}

// The index's long side (its short side books the negated price): no costs on opening.
template <class P> void IndexLong(P& p, double price, int n, int room) {
    if (n > 0) {
        Open(p, price, n, room);
        p.balance -= price * n;
        return;
    }
    for (int i = 0; i < -n && p.lotCount > 0; ++i) {
        const double purchase = p.holdings[--p.lotCount];
        p.balance += price;
        p.costs += p.Commission(purchase) + p.Commission(price);
        p.tax += p.TaxOnShortClose(purchase, price);
    }
}

// The end of a declared tax period: the rate on the period's net gain, then costs and tax paid.
template <class P> void SettleAt(P& p, double rate) {
    if (p.costs + p.periodStart < p.balance) p.tax += (p.balance - p.periodStart - p.costs) * rate;
    p.balance -= p.tax + p.costs;
    p.periodStart = p.balance;
    p.costs = p.tax = 0;
}

// The end of an untaxed index period: its costs paid.
template <class P> void SettleCosts(P& p) {
    p.balance -= p.costs + p.tax;
    p.periodStart = p.balance;
    p.costs = p.tax = 0;
}

} // namespace booking

class PGyoku {
public:
    static constexpr int MAX_HOLDINGS = 3;

    PGyoku() = default;
    PGyoku(const PGyoku&) = delete;
    PGyoku& operator=(const PGyoku&) = delete;

    virtual double Commission(double amount);
    virtual double SaleLevy(double amount);
    virtual double TaxOnLongClose(double sale, double purchase) = 0;
    virtual double TaxOnShortClose(double sale, double purchase) = 0;
    // n > 0 opens n holdings at the price, n < 0 closes -n of them, newest first.
    virtual void Long(double price, int n);
    virtual void Short(double price, int n);
    virtual ~PGyoku() = default;
    // State 1 trades the long side, state 2 the short side, any other state nothing.
    virtual void Trade(int state, int n, int price);
    // Ends a tax period.
    virtual void Settle() {}
    virtual double Net();

    double balance = 0;
    double costs = 0;
    double tax = 0;
    double holdings[MAX_HOLDINGS] = {};
    int lotCount = 0;

protected:
    // Appends up to n holdings (never beyond three).
    void Open(double price, int n);
};

// Withholding: 20 % of each closing trade's gain.
class PGyokuTaxSource : public PGyoku {
public:
    double TaxOnLongClose(double sale, double purchase) override;
    double TaxOnShortClose(double sale, double purchase) override;
};

// No tax.
class PGyokuTaxFree : public PGyoku {
public:
    double TaxOnLongClose(double, double) override { return 0; }
    double TaxOnShortClose(double, double) override { return 0; }
};

// Declared: 26 % of each period's net gain, settled at the period's end.
class PGyokuTaxReturn : public PGyoku {
public:
    double TaxOnLongClose(double, double) override { return 0; }
    double TaxOnShortClose(double, double) override { return 0; }
    void Settle() override;
    double Net() override;

    double periodStart = 0;

protected:
    void SettleAt(double rate);
};

// Index without tax: each period only pays its costs.
class PGyokuIndexTaxFree : public PGyokuTaxReturn {
public:
    void Settle() override;
};

// Index, declared at 20 %: its own commission, and both sides booked as the long side.
class PGyokuIndexTaxReturn : public PGyokuTaxReturn {
public:
    double Commission(double amount) override;
    void Long(double price, int n) override;
    void Short(double price, int n) override { Long(-price, n); }
    void Settle() override;
};

// The position object of a code and tax method; none for an unknown tax method.
std::unique_ptr<PGyoku> CreatePosition(const std::string& code, int taxMethod, bool isIndex);

} // namespace morvid::stock
