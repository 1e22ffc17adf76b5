#pragma once
// The position classes of the stock edition: holdings opened and closed on the long or short
// side, with commission, the sale levy and income tax by market and tax method. The profit
// run books the method's signals through them.
#include <memory>
#include <string>

namespace morvid::stock {

// Tax methods of the options.
inline constexpr int TAX_WITHHOLDING = 0; // "源泉分離課税"
inline constexpr int TAX_DECLARED = 1;    // "申告分離課税"
inline constexpr int TAX_NONE = 2;        // "課税なし(法人向)"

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
