/*
 * Collects the contracts of one code and strike that traded inside a window of day positions, each
 * with the position after its last traded day, and flags the days around which one contract gives
 * way to another. The queries answer from the latest selection, so select_futures has to run
 * first.
 */
#include <ledra/futures_set.h>

#include <algorithm>
#include <ostream>

namespace ledra {

FuturesSet::FuturesSet() : discontinuous_(Stock::Days, 0), stock_(0, Stock::Days) {}

int FuturesSet::select_futures(const StockProperty& prop, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, Stock::Days);
    const Date d1 = Stock::date(from);
    const Date d2 = to > 0 ? Stock::date(to - 1) : Date();
    // Every flag goes, not only those of the window: a flag left by an earlier selection would
    // answer is_discontinuous for a contract that is no longer in the set.
    std::fill(discontinuous_.begin(), discontinuous_.end(), 0);
    begin_ = from;
    end_ = to;
    contracts_.clear();

    StockIndexRec* taken = nullptr;
    for (stock_.select_first(); stock_; stock_.select_next()) {
        StockIndexRec* rec = stock_.index_rec();
        if (!rec->delivery || rec->strike != prop.strike || stock_.code() != prop.code) continue;
        if ((rec->last && rec->last < d1) || rec->first > d2) continue;
        int stop = to;
        // One past the contract's last trading day, or the window's end if that comes first; a
        // record without a last day runs to the window's end.
        if (rec->last) stop = std::min(stop, Stock::datepos_eq_or_prev(rec->last) + 1);
        stock_.read_filling(stop, 1, from);
        if (!stock_) {
            stock_.select(rec);
            continue;
        }
        int last_traded = -1;
        for (int p = std::min(stop, stock_.end()) - 1; p >= stock_.begin(); --p) {
            if (stock_.is_traded(p)) {
                last_traded = p;
                break;
            }
        }
        // Reading leaves the selection where it was; the walk goes on from this record.
        stock_.select(rec);
        // A contract with no traded day in the window stays out of the set.
        if (last_traded < 0) continue;
        contracts_.emplace(rec, last_traded + 1);
        taken = rec;
    }
    // Leaves the last contract accepted selected, which is the one name() then reports.
    if (taken) stock_.select(taken);

    // Ends may not fall back along the set: ends of 50, 40 and 70 become 50, 50 and 70, and days
    // 49 and 69 are flagged. The day before each contract's first day is flagged too.
    int r = -1;
    for (auto& [rec, end] : contracts_) {
        if (end < r) {
            end = r;
        } else {
            r = end;
            flag(r - 1);
        }
        flag(Stock::datepos_eq_or_next(rec->first) - 1);
    }
    // One less than the number of contracts, so an empty set gives -1 and a single contract 0.
    return static_cast<int>(contracts_.size()) - 1;
}

// An unset date leaves its side open. Dates between calendar days widen the window, from going
// back and to going forward; a date with no such day returns the negative position.
int FuturesSet::select_futures(const StockProperty& prop, Date from, Date to) {
    int p = 0;
    if (from) {
        p = Stock::datepos_eq_or_prev(from);
        if (p < 0) return p;
    }
    int q = Stock::Days;
    if (to) {
        q = Stock::datepos_eq_or_next(to);
        if (q < 0) return q;
        ++q;
    }
    return select_futures(prop, p, q);
}

const char* FuturesSet::name() const {
    return stock_.index_rec() ? stock_.name() : "";
}

// Looks strictly before pos: with begin_ at 100 and only day 149 flagged, 150 gives 149 and 149
// gives 99, the value for none left.
int FuturesSet::next_discontinuous_datepos(int pos) const {
    for (int q = std::min(pos, Stock::Days) - 1; q >= begin_; --q) {
        if (q >= 0 && discontinuous_[q]) return q;
    }
    return begin_ - 1;
}

std::ostream& FuturesSet::show_deliveries(std::ostream& os) const {
    for (const auto& [rec, end] : contracts_)
        os << rec->delivery << ' ' << Stock::date(end - 1) << '\n';
    return os;
}

} // namespace ledra
