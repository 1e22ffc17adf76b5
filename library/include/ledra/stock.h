#pragma once
// Stock: the handle through which every program reads one instrument, and the owner of the
// library's single database tables. StockProperty names an instrument; HumanReal prints
// numbers for people.
#include <ledra/calendar.h>
#include <ledra/data_file.h>
#include <ledra/date.h>
#include <ledra/db_lock.h>
#include <ledra/p4ve.h>
#include <ledra/stock_code.h>
#include <ledra/stock_index.h>
#include <ledra/stock_names.h>

#include <array>
#include <cstring>
#include <iosfwd>
#include <new>

namespace ledra {

struct StockProperty {
    StockCode code;
    unsigned char market = 0;
    Date delivery;
    float strike = 0;

    // All eight code bytes zero (a property is stored raw in documents); the text constructor
    // would also reset StockCode::last_market.
    StockProperty() { std::memset(static_cast<void*>(&code), 0, sizeof code); }
    void clear()
    {
        std::memset(static_cast<void*>(&code), 0, sizeof code);
        market = 0;
        delivery = Date();
        strike = 0;
    }
    void set_code(const char* text)
    {
        code = StockCode(text);
        market = StockCode::last_market;
    }
    bool operator<(const StockProperty& o) const;
};

std::ostream& operator<<(std::ostream& os, const StockProperty& p);
std::istream& operator>>(std::istream& is, StockProperty& p);

class HumanReal {
public:
    HumanReal(float v) : value_(v) {}
    HumanReal(double v) : value_(static_cast<float>(v)) {}
    float value() const { return value_; }

private:
    float value_;
};

std::ostream& operator<<(std::ostream& os, const HumanReal& h);

class Stock {
public:
    static constexpr int Days = 8192;

    Stock(int from = 0, int to = Days);
    Stock(const Stock&) = default;
    Stock& operator=(const Stock&) = default;
    virtual ~Stock() = default;
    virtual void __dummy() {}

    // Instruments made on the heap share the sequences' memory (see sequence_allocate).
    // std::make_shared would bypass these: a shared instrument is made with new.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;

    // The library's tables, in load order (see stock_tables.cpp).
    static DataFile datafile;
    static DBReadLock readlock;
    static Calendar calendar;
    static StockIndex index;
    static StockNames names;

    static constexpr float Pow10[11] = {1e-5f, 1e-4f, 1e-3f, 1e-2f, 1e-1f, 1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f};
    static const char ShowHeader[];
    static const char ShowIrecHeader[];
    static const char ShowInfoHeader[];

    // 10^(code - 5) for the codes 0 to 10; blank day records carry 0xFF codes and have no value (0).
    // Inline: every price read goes through it.
    static float spow10(int code) { return code < 0 || code > 10 ? 0.0f : Pow10[code]; }
    static const float* spow10_table() { return Pow10; }
    static float pow10(int e) { return spow10(e + 5); }

    void init_pos(int from, int to);
    // Back to what a fresh Stock(from, to) holds, blanking again only the days this stock's reads
    // wrote: a fresh stock clears all of them, which costs more than reading one instrument.
    void renew(int from = 0, int to = Days);
    // renew for a holder whose next call is a read: that read blanks the days written before,
    // but for those it reads again (a server reads one instrument after another over the same
    // days). No day may be looked at before it.
    void renew_for_read(int from = 0, int to = Days);

    Stock& select_first();
    Stock& select_next(int n = 1);
    Stock& select(StockIndexRec* rec);
    Stock& select(const StockProperty& prop);
    static StockIndexRec* select_static(const StockProperty& prop, bool exact);

    explicit operator bool() const { return end_ >= 0; }
    bool operator!() const { return end_ < 0; }
    void invalidate() { end_ = -1; }
    void validate() { end_ = 0; }
    int begin() const { return begin_; }
    int end() const { return end_; }
    int floor() const { return floor_; }
    int limit() const { return limit_; }
    bool is_inbound(int p) const { return begin_ <= p && p < end_; }
    void decide_range(int& from, int& to) const
    {
        if (from < begin_) from = begin_;
        if (to > end_) to = end_;
    }

    Stock& read(int from, int to);
    Stock& read_append(int from, int to);
    Stock& read_filling(int to, int n, int floor);
    // What the last read_filling read, so that the next one with the same request (every price
    // series of a network reads the same instrument) takes the days already here.
    struct Filled {
        std::array<unsigned char, sizeof(StockIndexRec)> rec; // the index record's bytes
        const StockIndexRec* irec;
        int to, n, floor, floor_, limit_, next_pos, begin_, end_;
        unsigned long changes;
        bool operator==(const Filled&) const = default;
    };
    // The days the last read_filling left, whatever number it asked for: two equal answers hold the
    // same days of the same instrument from the same file (end_ 0: none held).
    Filled days_filled() const
    {
        Filled f = filled_;
        f.n = 0;
        return f;
    }

    const P4VE& day(int p) const { return days_[p]; }
    float o(int p) const { return price(days_[p].open, p); }
    float h(int p) const { return price(days_[p].high, p); }
    float l(int p) const { return price(days_[p].low, p); }
    float c(int p) const { return price(days_[p].close, p); }
    float v(int p) const { return days_[p].volume_mantissa() * spow10(days_[p].vcode()); }
    float oi(int p) const { return days_[p].oi_mantissa() * spow10(days_[p].vcode()); }
    int int_o(int p) const { return static_cast<int>(o(p) / punit_ + 0.5f); }
    int int_h(int p) const { return static_cast<int>(h(p) / punit_ + 0.5f); }
    int int_l(int p) const { return static_cast<int>(l(p) / punit_ + 0.5f); }
    int int_c(int p) const { return static_cast<int>(c(p) / punit_ + 0.5f); }
    int int_v(int p) const { return static_cast<int>(v(p) / vunit_ + 0.5f); }
    int int_oi(int p) const { return static_cast<int>(oi(p) / vunit_ + 0.5f); }
    float unit_o(int p) const { return o(p) * vunit_; }
    float unit_h(int p) const { return h(p) * vunit_; }
    float unit_l(int p) const { return l(p) * vunit_; }
    float unit_c(int p) const { return c(p) * vunit_; }
    float unit_v(int p) const { return v(p) / vunit_; }
    float unit_oi(int p) const { return oi(p) / vunit_; }
    int int_exr(int p) const { return days_[p].exr; }
    // An ex-rights value of -100 or below would divide by zero or turn prices negative: it
    // adjusts nothing.
    float exr(int p) const { return days_[p].exr <= -100 ? 1.0f : 100.0f / (days_[p].exr + 100.0f); }
    int pexp(int p) const { return days_[p].pcode() - 5; }
    int vexp(int p) const { return days_[p].vcode() - 5; }
    bool is_closed(int p) const { return days_[p].close == 0xFFFF; }
    bool is_inactive(int p) const { return days_[p].close == 0; }
    bool is_traded(int p) const { return days_[p].traded(); }

    StockIndexRec* index_rec() const { return irec_; }
    int pexp() const { return irec_->pexp - 5; }
    int vexp() const { return irec_->vexp - 5; }
    unsigned char market() const { return irec_->market; }
    Date delivery() const { return irec_->delivery; }
    Date first() const { return irec_->first; }
    Date last() const { return irec_->last; }
    float strike() const { return irec_->strike; }
    bool is_including(Date d) const { return irec_->is_including(d); }
    const StockCode& code() const { return names.get(irec_->namepos).code; }
    const char* name() const { return names.get(irec_->namepos).name; }
    Stock& set_property(StockProperty& prop) const;
    bool is_japan_stock() const;
    bool is_china_stock() const;
    bool is_us_stock() const;
    float price_unit() const { return punit_; }
    float volume_unit() const { return vunit_; }

    static int num_records() { return index.records(); }
    static Date date(int p) { return calendar.date(p); }
    static int datepos(Date d) { return calendar.datepos(d); }
    static int datepos_eq_or_prev(Date d) { return calendar.datepos_eq_or_prev(d); }
    static int datepos_eq_or_next(Date d) { return calendar.datepos_eq_or_next(d); }
    static Date earliest_date() { return calendar.earliest_date(); }
    // The days of its slot a read of an instrument takes at most: those of its term.
    static DataFile::PriceRange term_range(const StockIndexRec& rec)
    {
        return {rec.slot, calendar.datepos_eq_or_next(rec.first),
                rec.last ? calendar.datepos_eq_or_prev(rec.last) + 1 : Days};
    }
    static Date latest_date() { return calendar.latest_date(); }
    static const StockNameRec* namerec(const StockCode& code);
    static int collect_delivery_dates(Date* out, int max, Date& latest_first, Date& next_first, const StockCode& code,
                                      float strike, Date date);
    static int gcd(int a, int b);
    static bool is_near_zero(double x) { return -0.002 < x && x < 0.002; }
    static int reload();
    // Writes the changed tables (names, index, calendar) as one indivisible flush, syncs the
    // file and keeps the tables usable.
    static int flush_tables();

    float min_price(int from, int to) const;
    float max_price(int from, int to) const;
    float max_volume(int from, int to) const;
    int num_opened_days(int from, int to) const;
    // Without a traded day in the range the minimum is the largest int.
    int int_min_price(int from, int to) const { return to_int(min_price(from, to) / punit_ + 0.5f); }
    int int_max_price(int from, int to) const { return to_int(max_price(from, to) / punit_ + 0.5f); }

    std::ostream& set_price_format(std::ostream& os) const;
    std::ostream& set_volume_format(std::ostream& os) const;
    std::ostream& show(std::ostream& os, int p) const;
    std::ostream& show_code_market(std::ostream& os, int width) const;
    std::ostream& show_irec(std::ostream& os) const;
    std::ostream& show_info(std::ostream& os, bool with_name) const;

    // Axis grid values for charts.
    static float proportional_step(int n, float a, float b, bool whole);
    static int proportional_grids(float* values, int count, float lo, float hi, bool whole);
    static int logarithmic_grids(float* values, int count, float lo, float hi, float scale, bool whole);

protected:
    // Clamped to int's range: a float beyond it has no defined conversion.
    static int to_int(float x);
    float price(std::uint16_t mantissa, int p) const { return mantissa * spow10(days_[p].pcode()); }
    int count_traded(int from, int to) const;

    P4VE days_[Days];
    StockIndexRec* irec_ = nullptr;
    float punit_ = 1;
    float vunit_ = 1;
    int floor_ = 0;
    int limit_ = Days;
    int begin_ = 8193;
    int end_ = -1;
    int term_begin_ = -1;
    int term_end_ = Days;

private:
    // A read_filling request together with everything the days it reads depend on.
    Filled filling(int to, int n, int floor) const;
    void fill_days(int to, int n, int floor);
    Filled filled_{}; // end_ 0: nothing held to take again
    // The positions the reads have written since the stock was made or renewed (a read that failed
    // may have written any it asked): every other day is as blank as a fresh stock's.
    int written_begin_ = Days;
    int written_end_ = 0;
    // renew_for_read left the written days to the next read to blank.
    bool blank_pending_ = false;
    void blank(int from, int to);
    // What renew resets besides the days.
    void forget(int from, int to);
};

std::ostream& operator<<(std::ostream& os, const Stock& s);

} // namespace ledra
