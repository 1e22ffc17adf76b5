/*
 * Loads several deliveries of one code over a common window and prints their closes and the
 * differences between them. read has to come first, as the tables and price limits work on the
 * contracts it stores. A star stands where a contract needed for a cell has no trade on that day.
 */
#include <ledra/futures_spread.h>

#include <iomanip>
#include <limits>
#include <ostream>

namespace ledra {

namespace {

// The bounds test comes first, so is_traded is asked only about positions the series holds.
bool traded_at(const Stock& s, int pos) {
    return s.is_inbound(pos) && s.is_traded(pos);
}

// Writes x in the given width with a contract's price format, leaving the stream as it was.
void show_price(std::ostream& os, const Stock& s, float x, int width) {
    // The width needs no restoring, as the stream drops it after one output.
    std::ios::fmtflags flags = os.flags();
    std::streamsize precision = os.precision();
    s.set_price_format(os) << std::setw(width) << x;
    os.flags(flags);
    os.precision(precision);
}

} // namespace

int FuturesSpread::read(const StockCode& code, const Date* deliveries, int n) {
    stocks_.clear();
    deliveries_ = deliveries;
    for (int i = 0; i < n; ++i) {
        StockProperty prop;
        prop.code = code;
        prop.market = 0;
        prop.delivery = deliveries[i];
        prop.strike = 0;
        auto s = std::make_unique<Stock>(begin_, end_);
        // The first contract that cannot be selected or read ends the loading; those before it
        // stay in stocks_.
        if (!s->select(prop) || !s->read(0, Stock::Days)) return -1;
        stocks_.push_back(std::move(s));
    }
    return 0;
}

float FuturesSpread::min_price() const {
    if (stocks_.empty()) return 0;
    float m = std::numeric_limits<float>::max();
    for (const auto& s : stocks_)
        m = std::min(m, s->min_price(0, Stock::Days));
    return m;
}

float FuturesSpread::max_price() const {
    if (stocks_.empty()) return 0;
    // Starting from 0, the result is never below 0, whatever the contracts hold.
    float m = 0;
    for (const auto& s : stocks_)
        m = std::max(m, s->max_price(0, Stock::Days));
    return m;
}

std::ostream& FuturesSpread::show_close_table(std::ostream& os) const {
    std::streamsize precision = os.precision();
    os << " Pos   Date  ";
    for (int i = 0; i < get_num_futures(); ++i)
        os << ' ' << Month(deliveries_[i]);
    os << '\n';
    for (int p = begin_; p < end_; ++p) {
        os << std::setw(4) << p << ' ' << date(p);
        for (const auto& s : stocks_) {
            if (traded_at(*s, p)) {
                os << ' ';
                show_price(os, *s, s->c(p), 5);
            } else {
                os << "     *";
            }
        }
        os << '\n';
    }
    os.precision(precision);
    return os;
}

// Prints a triangle with the last delivery on top: closes on the diagonal, and right of it the
// column's close less the row's. Closes of 100, 103 and 107 give a bottom row of 100, 3, 7 and a
// top row of just 107.
std::ostream& FuturesSpread::show_spread_block(std::ostream& os, int pos) const {
    const int n = get_num_futures();
    os << "     ";
    for (int i = 0; i < n; ++i)
        os << ' ' << Month(deliveries_[i]);
    os << '\n';
    for (int i = n - 1; i >= 0; --i) {
        const Stock& si = *stocks_[i];
        os << Month(deliveries_[i]);
        for (int j = 0; j < n; ++j) {
            const Stock& sj = *stocks_[j];
            if (j < i) {
                // Six blanks, as wide as a space and a price of width 5, keep the columns in line.
                os << "      ";
            } else if (traded_at(si, pos) && traded_at(sj, pos)) {
                os << ' ';
                show_price(os, si, j == i ? si.c(pos) : sj.c(pos) - si.c(pos), 5);
            } else {
                os << "     *";
            }
        }
        os << '\n';
    }
    return os;
}

// Every contract of a against every one of b, as a full table. The sign is the reverse of the
// member function's: row less column, so 100 in a and 97 in b print 3.
std::ostream& show_spread_block(std::ostream& os, const FuturesSpread& a, const FuturesSpread& b, int pos) {
    os << std::setw(2) << 1 << ',' << std::setw(2) << 1;
    for (int j = 0; j < b.get_num_futures(); ++j)
        os << "  " << Month(b.get_delivery(j));
    os << '\n';
    for (int i = 0; i < a.get_num_futures(); ++i) {
        const Stock& si = a.get_futures(i);
        os << Month(a.get_delivery(i));
        for (int j = 0; j < b.get_num_futures(); ++j) {
            const Stock& sj = b.get_futures(j);
            if (traded_at(si, pos) && traded_at(sj, pos)) {
                os << ' ';
                // Six wide where the triangle uses five, so the cells take seven characters, like
                // the star below; the row's contract sets the price format.
                show_price(os, si, si.c(pos) - sj.c(pos), 6);
            } else {
                os << "      *";
            }
        }
        os << '\n';
    }
    return os;
}

} // namespace ledra
