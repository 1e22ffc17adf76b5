#pragma once
// StockModify: the only way the database changes. Its static operations work on the library's
// shared tables and on the price blocks in the file; the caller holds DBWriteLock.
#include <ledra/real_p4ve.h>
#include <ledra/stock.h>

#include <cstddef>

namespace ledra {

class StockModify : public Stock {
public:
    using Progress = void (*)(int percent, void* user);

    StockModify() : Stock(0, Days) {}

    using Stock::select;
    // Exact delivery only.
    StockModify& select(const StockProperty& prop);
    StockIndexRec* insert(const StockIndexRec& rec);
    int modify_price(int p, const P4VE& record);
    int prepare_modifier(P4VE& out, const RealP4VE& day, bool flag = false);
    // The units part of prepare_modifier, for a record already encoded by RealP4VE::put.
    void take_units(const P4VE& record);

    static int select_name(const StockCode& code) { return names.select(code); }
    static int insert_name(const StockNameRec& rec);
    static int modify_name(const StockCode& old_code, const StockNameRec& rec);
    static int set_pexp(StockIndexRec* rec, int exponent);
    static int set_vexp(StockIndexRec* rec, int exponent);
    static StockIndexRec* insert_static(const StockIndexRec& rec);
    // The system's error number of the last write to the file that failed since insert_static
    // began; 0 when none did, so that a refusal came from the tables or the record's terms. A
    // failed commit sets it too.
    static int write_error() { return datafile.write_error(); }
    static int drop(StockIndexRec* rec);
    static int modify_trading_term(StockIndexRec* rec, Date first, Date last);
    static int modify_market(const StockCode& code, unsigned char from, unsigned char to);
    static int clear_prices(Date date, Progress progress, void* user);
    static int new_date(Date date, Progress progress, void* user);
    static int purge_last(Date date, Progress progress, void* user);

    // Makes every change since the last commit part of the file for good: the changed tables as
    // one indivisible flush, the price blocks synced. 0 once that is decided, -1 when it is not;
    // roll_back then takes the changes back.
    static int commit();
    // Takes back every change since the last commit: the price blocks get back what they held,
    // the file its size, and the tables are read again. -1 when that cannot be done, and nothing
    // is changed then (the changes were too large to keep, or the file refused).
    static int roll_back();
    // The bytes kept so far to take the changes back: a caller making many changes commits in
    // steps so that this stays small.
    static std::size_t kept_bytes() { return datafile.kept_bytes(); }
    // Whether inserting the record would grow the file (its slot's block lies beyond the end).
    static bool insert_grows_file(const StockIndexRec& rec);

private:
    int write();
    static void drop_name(int pos);
    static int clear_all_prices(StockIndexRec* rec);
    static void drop_obsoletes(Progress progress, void* user);
    static int clear_positions(int slot, int from, int to);
    static int blank_new_term(const StockIndexRec& rec);
    static int blank_next_day();
};

} // namespace ledra
