/*
 * Walks the pairs of records that pass is_matching and whose trading lives overlap, reads both
 * over their shared days and adds up what foreach returns. A negative result ends the walk with
 * -1, and end_of_iteration is then not called. The searcher's foreach gets a positioning from
 * set_positioning and prints its non-zero days with both closes.
 */
#include <ledra/dual_futures_iterator.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>

namespace ledra {

namespace {

// A position outside the calendar gives a default Date, so the constructor may ask for to - 1 even
// when to is 0.
Date date_at(int pos) {
    return pos >= 0 && pos < Stock::Days ? Stock::date(pos) : Date();
}

} // namespace

DualFuturesIterator::DualFuturesIterator(int from, int to)
    : begin_(from), end_(to), first_date_(date_at(from)), last_date_(date_at(to - 1)) {}

void DualFuturesIterator::end_of_iteration(int) {}

int DualFuturesIterator::doall() {
    Stock s1(0, Stock::Days), s2(0, Stock::Days);
    int total = 0;
    for (s1.select_first(); s1; s1.select_next()) {
        StockIndexRec* r1 = s1.index_rec();
        if (!is_matching(s1)) continue;
        // A record without a last trading day (a spot instrument) is never a leg.
        if (!r1->last || r1->first > last_date_ || r1->last < first_date_) continue;
        for (s2.select_first(); s2; s2.select_next()) {
            StockIndexRec* r2 = s2.index_rec();
            if (!is_matching(s1, s2)) continue;
            if (!r2->last || r1->last < r2->first || r2->last < r1->first) continue;
            // The shared stretch is half-open and need only touch the window, not lie inside it.
            // With first days at 100 and 120 and last days at 300 and 250, from is 120 and to is
            // 251.
            int from = Stock::datepos_eq_or_next(std::max(r1->first, r2->first));
            if (from < 0 || from >= end_) continue;
            int to = Stock::datepos_eq_or_prev(std::min(r1->last, r2->last)) + 1;
            if (to - 1 < begin_) continue;
            s1.read(from, to);
            s2.read(from, to);
            // Reading leaves the selections where they were, ready for the next record.
            bool readable = s1 && s2;
            int r = readable ? foreach (s1, s2, from, to) : 0;
            // Both are selected again before r is looked at, since the reads and foreach work on
            // the same stocks the loops step on from.
            s1.select(r1);
            s2.select(r2);
            if (r < 0) return -1;
            total += r;
        }
    }
    end_of_iteration(total);
    return total;
}

// Success is 0 and not a count, so it adds nothing to doall's total; a null positioning skips the
// pair.
int DualFuturesSearcher::foreach (Stock& first, Stock & second, int from, int to) {
    std::unique_ptr<Positioning> p(set_positioning(first, second, from, to));
    if (!p) return 0;
    return show_positioning(*p, first, second) < 0 ? -1 : 0;
}

void DualFuturesSearcher::end_of_iteration(int) {}

int DualFuturesSearcher::show_positioning(const Positioning& positioning, const Stock& first, const Stock& second) {
    std::ostream& out = std::cout;
    bool written = false;
    // Cut to the window here, as doall passes the whole shared stretch.
    const int from = std::max(positioning.begin(), begin());
    const int to = std::min(positioning.end(), end());
    for (int i = from; i < to; ++i) {
        if (!positioning.is_valid(i) || positioning.get(i) == 0) continue;
        if (!written) {
            first.show_info(out, true) << '\n';
            second.show_info(out, true) << '\n';
            written = true;
        }
        out << Stock::date(i) << ' ' << std::setw(3) << positioning.get(i) << ' ' << std::setw(6) << first.c(i) << ' '
            << std::setw(6) << second.c(i) << '\n';
    }
    if (!written) return 0;
    out << '\n';
    out.flush();
    if (!out) {
        std::perror("libLedra");
        return -1;
    }
    return 0;
}

int DualFuturesSearcher::set_trading_cost(PriceSequence&, float&, const Stock&, const Stock&) {
    return -1;
}

} // namespace ledra
