/*
 * Holds the daily records of one selected instrument and fills them from the data file. Selecting
 * sets irec_; a read then clamps the asked days to the object's window and the instrument's
 * trading term, and begin_ and end_ bound what is held. An end_ of -1 means nothing usable, 0
 * means selected but not read. written_begin_ and written_end_ bound the days that may contain
 * data, so that a reused object need blank no others. The remaining code searches and prints those
 * days, and converts instrument properties to and from text.
 */
#include "block_region.h"

#include <ledra/delivery_text.h>
#include <ledra/stock.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <utility>

namespace ledra {

const char Stock::ShowHeader[] = " Pos   Date     Open   High    Low  Close  Volume      OI Ex";
const char Stock::ShowIrecHeader[] = "Code    Delivery Strike First    Last      Unit PE VE Name";
const char Stock::ShowInfoHeader[] = "Code\tDeliv\tStrike\tName";

// Both forms of new take from the block allocator and both forms of delete return to it; they must
// stay paired.
void* Stock::operator new(std::size_t size) { return detail::allocate_block(size); }

void* Stock::operator new(std::size_t size, const std::nothrow_t& nothrow) noexcept
{
    return detail::allocate_block(size, nothrow);
}

void Stock::operator delete(void* p) noexcept { detail::release_block(p); }

void Stock::operator delete(void* p, const std::nothrow_t&) noexcept { detail::release_block(p); }

Stock::Stock(int from, int to)
{
    // All ones is the blank form of a day, in which a price of 0xFFFF means no record.
    std::memset(static_cast<void*>(days_), 0xFF, sizeof days_);
    init_pos(from, to);
}

void Stock::init_pos(int from, int to)
{
    if (from < 0) from = 0;
    // A start beyond the last day is not looked up in the calendar. It puts floor_ at or above
    // limit_, so reads find no days.
    if (from <= Days - 1) from = calendar.first_day_from(from);
    floor_ = from;
    end_ = -1;
    limit_ = std::min(to, Days);
}

void Stock::blank(int from, int to)
{
    if (from < to)
        std::memset(static_cast<void*>(days_ + from), 0xFF, static_cast<std::size_t>(to - from) * sizeof days_[0]);
}

void Stock::renew(int from, int to)
{
    blank(written_begin_, written_end_);
    // An inverted range stands for nothing written: blank ignores it, and the min and max in
    // read_append widen it correctly from the first read.
    written_begin_ = Days;
    written_end_ = 0;
    blank_pending_ = false;
    forget(from, to);
}

// The old instrument's days stay in days_ until the next read_append, which blanks those it does
// not overwrite. Nothing may look at days_ before that read.
void Stock::renew_for_read(int from, int to)
{
    blank_pending_ = written_begin_ < written_end_;
    forget(from, to);
}

void Stock::forget(int from, int to)
{
    irec_ = nullptr;
    punit_ = 1;
    vunit_ = 1;
    begin_ = 8193;
    term_begin_ = -1;
    term_end_ = Days;
    filled_ = {};
    init_pos(from, to);
}

Stock& Stock::select_first()
{
    irec_ = index.begin();
    end_ = *irec_ ? 0 : -1;
    return *this;
}

// Stops on the entry that ends the table rather than beyond it, so further calls stay there with
// end_ at -1.
Stock& Stock::select_next(int n)
{
    if (!irec_) {
        end_ = -1;
        return *this;
    }
    if (n < 1) n = 1;
    for (int k = 0; k < n; ++k) {
        if (!*irec_) break;
        ++irec_;
    }
    end_ = *irec_ ? 0 : -1;
    return *this;
}

Stock& Stock::select(StockIndexRec* rec)
{
    irec_ = rec;
    end_ = rec ? 0 : -1;
    return *this;
}

// With exact false, a delivery that is not listed can resolve to the next later one in the same
// month. Null means an unknown code or no such listing.
StockIndexRec* Stock::select_static(const StockProperty& prop, bool exact)
{
    int namepos = names.select(prop.code);
    if (namepos < 0) return nullptr;
    return index.select(namepos, prop.market, prop.delivery, prop.strike, exact);
}

Stock& Stock::select(const StockProperty& prop) { return select(select_static(prop, false)); }

// Forgets the range held, so that read_append starts afresh instead of extending it.
Stock& Stock::read(int from, int to)
{
    begin_ = 8193;
    end_ = -1;
    read_append(from, to);
    if (end_ <= 0) end_ = -1;
    return *this;
}

// Extends the held range by reading just the days it lacks, where they adjoin it. Holding [100,
// 200), a request for [150, 250) reads [200, 250) and one for [50, 100) reads [50, 100). A request
// reaching past both ends, such as [50, 250), reads everything again. These results are further
// limited by the window and the term.
Stock& Stock::read_append(int from, int to)
{
    // Days renew_for_read left: blanked here, but for those read again below.
    const bool pending = std::exchange(blank_pending_, false);
    if (!irec_ || !*irec_) {
        if (pending) blank(written_begin_, written_end_);
        end_ = -1;
        return *this;
    }
    // end 0 (selected, nothing read) holds nothing either: the term is worked out afresh.
    bool empty = end_ <= 0;
    int old_begin = begin_, old_end = end_;
    if (empty || from < begin_) {
        from = std::max(from, floor_);
        if (empty) term_begin_ = calendar.datepos_eq_or_next(irec_->first);
        from = std::max(from, term_begin_);
    } else {
        from = std::max(from, end_);
    }
    if (empty || to > end_) {
        to = std::min(to, limit_);
        if (irec_->last) {
            // The last trading day is inclusive while the range end is exclusive, hence the 1. A
            // record without a last date sets no upper bound.
            if (empty) term_end_ = calendar.datepos_eq_or_prev(irec_->last) + 1;
            to = std::min(to, term_end_);
        }
    } else {
        to = std::min(to, begin_);
    }
    if (from >= to) {
        if (pending) blank(written_begin_, written_end_);
        return *this;
    }
    // Days about to be overwritten need no blanking. With [100, 300) written and [250, 400) to
    // read, the first call clears [100, 250) and the second gets an inverted range and does
    // nothing.
    if (pending) {
        blank(written_begin_, std::min(written_end_, from));
        blank(std::max(written_begin_, to), written_end_);
    }
    // Widened before the read, so that days a failed read may have touched are still blanked on
    // renewal.
    written_begin_ = std::min(written_begin_, from);
    written_end_ = std::max(written_end_, to);
    const int next = calendar.get_next_pos();
    int got = datafile.read_price(days_, irec_->slot, from, to, next);
    // A read short of the days asked left some as the last instrument had them: read again over
    // blank days, as after renew.
    if (pending && got != (to - from) * static_cast<int>(sizeof(P4VE))) {
        blank(from, to);
        got = datafile.read_price(days_, irec_->slot, from, to, next);
    }
    // A failed read gives up the days held earlier as well; fill_days relies on the negative end_
    // to stop.
    if (got <= 0) {
        end_ = -1;
        return *this;
    }
    if (empty) {
        begin_ = from;
        end_ = to;
    } else if (from == old_end) {
        end_ = to;
    } else if (to == old_begin) {
        begin_ = from;
    } else {
        begin_ = from;
        end_ = to;
    }
    punit_ = spow10(irec_->pexp);
    vunit_ = spow10(irec_->vexp);
    return *this;
}

int Stock::count_traded(int from, int to) const
{
    decide_range(from, to);
    int n = 0;
    for (int p = from; p < to; ++p)
        if (is_traded(p)) ++n;
    return n;
}

Stock::Filled Stock::filling(int to, int n, int floor) const
{
    Filled f{.rec = {},
             .irec = irec_,
             .to = to,
             .n = n,
             .floor = floor,
             .floor_ = floor_,
             .limit_ = limit_,
             .next_pos = calendar.get_next_pos(),
             .begin_ = begin_,
             .end_ = end_,
             .changes = datafile.changes()};
    // The index record is copied by value, so a later change to its term or unit codes makes the
    // comparison in read_filling fail.
    if (irec_) std::memcpy(f.rec.data(), irec_, sizeof(StockIndexRec));
    return f;
}

// The days held are those of the last call when nothing they came from has changed since: the
// same instrument (its index record alike), the same request and window, the same calendar
// length, a file neither written nor reopened, and no other read or selection in between (which
// would have moved the range held).
Stock& Stock::read_filling(int to, int n, int floor)
{
    if (end_ > 0) {
        Filled asked = filling(to, n, floor);
        if (asked == filled_) return *this;
        // More days asked of days that already reach down to the instrument's first day or the
        // floor: reading again would end at the same place (a sweep's longer variants ask so).
        asked.n = filled_.n;
        if (n > filled_.n && asked == filled_ && begin_ <= std::max({floor, floor_, term_begin_})) {
            filled_.n = n;
            return *this;
        }
    }
    filled_ = {};
    fill_days(to, n, floor);
    if (end_ > 0) filled_ = filling(to, n, floor);
    return *this;
}

// Looks for n traded days before to, going no lower than floor. It first reads n calendar days,
// then steps back by the number still missing: for 20 days before 1000 it reads [980, 1000), and
// if 18 were traded it reads [978, 980) next, and so on.
void Stock::fill_days(int to, int n, int floor)
{
    int d = std::max(to - n, floor);
    begin_ = 8193;
    end_ = -1;
    read_append(d, to);
    if (end_ <= 0) {
        end_ = -1;
        return;
    }
    // Once a read was cut short by the window or the term, begin_ lies above d and there are no
    // earlier days to try.
    while (d > floor && d >= begin_) {
        n -= count_traded(d, to);
        if (n <= 0) break;
        int e = std::max(d - n, floor);
        read_append(e, d);
        if (end_ < 0) break;
        to = d;
        d = e;
    }
}

// Reads irec_ without a test, so an instrument must be selected. The same holds for the market
// tests and the formatting methods below.
Stock& Stock::set_property(StockProperty& prop) const
{
    prop.code = code();
    prop.market = irec_->market;
    prop.delivery = irec_->delivery;
    prop.strike = irec_->strike;
    return const_cast<Stock&>(*this);
}

bool Stock::is_japan_stock() const
{
    // The market is tested for zero first because strchr would find the terminating zero of the
    // list. The letters match in lower case only, unlike the index lookup, which ignores case.
    return !irec_->delivery && irec_->market && std::strchr("joqt", irec_->market);
}

bool Stock::is_china_stock() const { return !irec_->delivery && irec_->market && std::strchr("hsz", irec_->market); }

bool Stock::is_us_stock() const
{
    return !irec_->delivery && !irec_->market && !std::isdigit(static_cast<unsigned char>(code().c_str()[0]));
}

const StockNameRec* Stock::namerec(const StockCode& code)
{
    int i = names.select(code);
    return i < 0 ? nullptr : &names.get(i);
}

// Returns -1 for a date before the calendar or an unknown code, leaving both output dates
// untouched; 0 means that no listing matched.
int Stock::collect_delivery_dates(Date* out, int max, Date& latest_first, Date& next_first, const StockCode& code,
                                  float strike, Date date)
{
    if (date < calendar.earliest_date()) return -1;
    int namepos = names.select(code);
    if (namepos < 0) return -1;
    return index.collect_delivery_dates(out, max, latest_first, next_first, namepos, strike, date);
}

int Stock::gcd(int a, int b)
{
    // For 12 and 18 the pairs run (18, 12), (12, 6), (6, 0), giving 6. A zero b returns a
    // unchanged.
    while (b) {
        int t = a % b;
        a = b;
        b = t;
    }
    return a;
}

int Stock::reload()
{
    // All three results are taken before the test, so one failed table does not keep the others
    // from being read.
    int r1 = calendar.read();
    int r2 = index.read();
    int r3 = names.read();
    return r1 < 0 || r2 < 0 || r3 < 0 ? -1 : 0;
}

int Stock::flush_tables()
{
    // One commit for all three, so the file never holds one table new and another old.
    names.stage();
    index.stage();
    calendar.stage();
    return datafile.commit() < 0 ? -1 : 0;
}

int Stock::to_int(float x)
{
    // Written as a negation so that NaN, which fails every ordering comparison, lands here and
    // yields 0. Values outside int must not reach the cast, whose result would be undefined.
    if (!(x > -2147483648.0f)) return x != x ? 0 : INT_MIN;
    if (x >= 2147483648.0f) return INT_MAX;
    return static_cast<int>(x);
}

// Yields FLT_MAX when no day qualifies, whereas max_price yields 0, so callers can meet a minimum
// above the maximum. Days with a stored low of 0 are skipped.
float Stock::min_price(int from, int to) const
{
    decide_range(from, to);
    float m = FLT_MAX;
    for (int p = from; p < to; ++p)
        if (is_traded(p) && days_[p].low && l(p) < m) m = l(p);
    return m;
}

float Stock::max_price(int from, int to) const
{
    decide_range(from, to);
    float m = 0;
    for (int p = from; p < to; ++p)
        if (is_traded(p) && h(p) > m) m = h(p);
    return m;
}

float Stock::max_volume(int from, int to) const
{
    decide_range(from, to);
    float m = 0;
    for (int p = from; p < to; ++p)
        if (is_traded(p) && v(p) > m) m = v(p);
    return m;
}

int Stock::num_opened_days(int from, int to) const { return count_traded(from, to); }

std::ostream& Stock::set_price_format(std::ostream& os) const
{
    os.setf(std::ios::fixed, std::ios::floatfield);
    // A unit code stands for 10^(code - 5): code 3 is 0.01 and prints two decimals, while 5 and
    // above print whole numbers.
    os.precision(irec_->pexp >= 5 ? 0 : 5 - irec_->pexp);
    return os;
}

std::ostream& Stock::set_volume_format(std::ostream& os) const
{
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.precision(irec_->vexp >= 5 ? 0 : 5 - irec_->vexp);
    return os;
}

std::ostream& Stock::show(std::ostream& os, int p) const
{
    os.width(4);
    os << p << ' ' << date(p) << ' ';
    if (is_closed(p)) return os << "     -      -      -      -       -       -  -";
    if (is_inactive(p)) {
        os << "     *      *      *      *       *       * ";
        os.width(2);
        return os << days_[p].exr;
    }
    // Fixed notation and precision persist on a stream, so the caller's settings are kept and put
    // back. The width lasts for one output and is set again before each number.
    auto flags = os.flags();
    auto precision = os.precision();
    set_price_format(os);
    for (float x : {o(p), h(p), l(p), c(p)}) {
        os.width(6);
        os << x << ' ';
    }
    set_volume_format(os);
    for (float x : {v(p), oi(p)}) {
        os.width(7);
        os << x << ' ';
    }
    os.width(2);
    os << days_[p].exr;
    os.flags(flags);
    os.precision(precision);
    return os;
}

std::ostream& operator<<(std::ostream& os, const Stock& s)
{
    os << Stock::ShowHeader << '\n';
    for (int p = s.begin(); p < s.end(); ++p) s.show(os, p) << '\n';
    return os;
}

std::ostream& Stock::show_code_market(std::ostream& os, int width) const
{
    std::string text(code().c_str(), strnlen(code().c_str(), 8));
    if (irec_->market) {
        text += '.';
        text += static_cast<char>(irec_->market);
    }
    // Pads but never cuts: "7203.t" at width 8 gains two spaces, and longer text pushes the
    // columns after it.
    if (static_cast<int>(text.size()) < width) text.append(width - text.size(), ' ');
    return os << text;
}

std::ostream& Stock::show_irec(std::ostream& os) const
{
    show_code_market(os, 8);
    os << irec_->delivery << ' ';
    os.width(6);
    os << irec_->strike << ' ' << irec_->first << ' ' << irec_->last << ' ';
    os.width(5);
    os << irec_->unit << ' ';
    os.width(2);
    os << irec_->pexp - 5 << ' ';
    os.width(2);
    os << irec_->vexp - 5 << ' ' << name();
    return os;
}

std::ostream& Stock::show_info(std::ostream& os, bool with_name) const
{
    StockProperty prop;
    set_property(prop);
    os << prop;
    if (with_name) os << '\t' << name();
    return os;
}

bool StockProperty::operator<(const StockProperty& o) const
{
    // Compares code, market, delivery and strike in that order. The market is compared as a raw
    // byte, so 'T' and 't' are different here.
    int d = code - o.code;
    if (d) return d < 0;
    if (market != o.market) return market < o.market;
    if (delivery != o.delivery) return delivery < o.delivery;
    return strike < o.strike;
}

std::ostream& operator<<(std::ostream& os, const StockProperty& p)
{
    os << p.code;
    if (p.market) os << '.' << static_cast<char>(p.market);
    os << '\t';
    if (p.delivery) {
        // With a strike the full delivery date is printed, without one just its month.
        if (p.strike != 0)
            os << p.delivery;
        else
            os << Month(p.delivery);
    }
    os << '\t';
    // The sign of the strike carries the letter: -20000 prints as 20000C and 20000 as 20000P.
    if (p.strike < 0)
        os << -p.strike << 'C';
    else if (p.strike > 0)
        os << p.strike << 'P';
    return os;
}

std::istream& operator>>(std::istream& is, StockProperty& p)
{
    std::string delivery;
    float strike = 0;
    is >> p.code >> delivery;
    // Reading the code left its market letter in this shared variable. It must be fetched before
    // another StockCode is built from text, which would overwrite it.
    p.market = StockCode::last_market;
    p.delivery = Date();
    // A delivery that is no day, month or none fails the reading: taken as none or as another
    // day, the property would name an instrument the text does not.
    if (is && read_delivery(delivery, p.delivery) == DeliveryText::unreadable) is.setstate(std::ios::failbit);
    if (is) is >> strike;
    p.strike = strike;
    return is;
}

std::ostream& operator<<(std::ostream& os, const HumanReal& h)
{
    float v = h.value();
    // Rounded to thousandths while that fits a long long; beyond, printed whole.
    if (v < 1000000.0f && v > -9.0e15f) {
        // The half is added away from zero because the cast truncates: 12.3456 becomes 12346 and
        // then 12.346, and -1.2346 becomes -1.235.
        long long scaled = v > 0 ? static_cast<long long>(v * 1000.0 + 0.5) : static_cast<long long>(v * 1000.0 - 0.5);
        return os << static_cast<float>(scaled / 1000.0);
    }
    auto flags = os.flags();
    auto precision = os.precision();
    // Default notation would print 1234567 as 1.23457e+06. NaN also comes this way, since it fails
    // both comparisons above.
    os.setf(std::ios::fixed, std::ios::floatfield);
    os.precision(0);
    os << v;
    os.flags(flags);
    os.precision(precision);
    return os;
}

} // namespace ledra
