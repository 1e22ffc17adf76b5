#pragma once
// OptionsSet: the calls and puts of one underlying code and delivery collected into a table of
// strikes in ascending order, with the Black-Scholes functions that price them. Selections add
// to the table; they never empty it. Also the delivery-date rules of the option markets.
#include <ledra/black_scholes.h>
#include <ledra/date.h>
#include <ledra/stock.h>

#include <map>
#include <set>
#include <vector>

namespace ledra {

class OptionsSet : public BlackScholes {
public:
    // One strike of the table: the call and the put listed at it, null when none was selected.
    struct StrikeEntry {
        float strike = 0;
        const StockIndexRec* call = nullptr;
        const StockIndexRec* put = nullptr;
    };

    OptionsSet();
    OptionsSet(const OptionsSet& other);
    OptionsSet& operator=(const OptionsSet& other);
    ~OptionsSet() = default;

    // Adds every option series of p's code and delivery that traded within the window positions
    // [from, to); returns the number of strikes held.
    int select_options(const StockProperty& p, int from, int to);
    // The same between two dates (no date: the whole window); a failed calendar lookup is
    // returned as it is.
    int select_options(const StockProperty& p, Date first, Date last);

    int num_strikes() const { return static_cast<int>(strikes_.size()); }
    float strike(int i) const { return strikes_[i]->strike; }
    const StockIndexRec* irec_call(int i) const { return strikes_[i]->call; }
    const StockIndexRec* irec_put(int i) const { return strikes_[i]->put; }
    // The index of the highest strike not above price; -1 when there is none.
    int atm_pos(float price) const;
    // The name of the option series matched last; "" before any selection matched.
    const char* name() const;
    int from() const { return from_; }
    int to() const { return to_; }

    // Adds to out the delivery dates of p's code listed on day (any day when day is no date)
    // whose strike matches p's: equal, any when p's strike is -1, any option when it is 1.
    static int select_deliveries(std::set<Date>& out, const StockProperty& p, Date day);

    // From any day of the month: the second Friday, the second Thursday, the third Friday.
    static Date delivery_date_nikkei(Date d);
    static Date delivery_date_kospi(Date d);
    static Date delivery_date_us_stock(Date d);

private:
    void rebuild_strikes();

    std::vector<StrikeEntry*> strikes_;
    std::map<float, StrikeEntry> table_;
    int from_ = 0;
    int to_ = 0;
    Stock stock_;
};

} // namespace ledra
