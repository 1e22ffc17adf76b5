#include <ledra/continuous_price_sequence.h>

#include <algorithm>

namespace ledra {

ContinuousPriceSequence::ContinuousPriceSequence(FuturesSet& set, int roll, Accessor accessor, bool exrights,
                                                 AdjustMode adjust, bool carry)
    : set_(set), roll_(roll), accessor_(accessor), exrights_(exrights), adjust_(adjust), carry_(carry) {}

// Chooses the contract of the segment that starts at pos and selects the set's Stock on it; -1
// when the walk runs off either end of the contracts.
int ContinuousPriceSequence::select_next_stock(int& at, int roll, int pos) {
    const Date d = Stock::date(pos);
    const int n = static_cast<int>(contracts_.size());
    int chosen = -1;
    if (roll < 0) {
        while (at >= 0 && contracts_[at].first->first > d)
            --at;
        chosen = at;
        for (int step = 1; chosen >= 0 && step < -roll; ++step) {
            do
                --chosen;
            while (chosen >= 0 && contracts_[chosen].first->first > d);
        }
    } else {
        // The walk stands on the latest contract that has stopped trading by pos (or before the
        // first one); contracts sharing an end position are passed together.
        while (at >= 0 && pos < contracts_[at].second)
            --at;
        int count = 0;
        for (int k = at + 1; k < n; ++k) {
            if (contracts_[k].first->first <= d && ++count == roll) {
                chosen = k;
                break;
            }
        }
    }
    if (chosen < 0) {
        set_.stock().invalidate();
        return -1;
    }
    set_.stock().select(contracts_[chosen].first);
    return 0;
}

void ContinuousPriceSequence::set_selected_stock(int from, int to, float shift) {
    const Stock& st = set_.stock();
    const Month month(st.delivery());
    int last_traded = -1;
    for (int p = from; p < to; ++p) {
        if (st.is_traded(p)) {
            values_[p] = (st.*accessor_)(p) + shift;
            last_traded = p;
            exp_ = std::min(exp_, st.pexp(p));
        } else if (st.is_closed(p) || !carry_ || last_traded < 0) {
            continue;
        } else {
            values_[p] = st.c(last_traded) + shift;
        }
        invalid_[p] = 0;
        deliveries_[p] = month;
    }
}

int ContinuousPriceSequence::set_node(int begin, int end) {
    begin = std::max(begin, 0);
    end = std::min(end, Size);
    begin_ = end_ = end;
    exp_ = 10;
    contracts_.assign(set_.contracts().begin(), set_.contracts().end());
    // Roll 0 names no contract.
    if (roll_ == 0 || contracts_.empty()) return -1;

    const int n = static_cast<int>(contracts_.size());
    int at = n - 1;
    if (roll_ > 0) {
        // Stand on the contract that stopped trading most recently before the window's end, so
        // that roll 1 is the front month; before the first contract when none has stopped yet.
        const int limit = std::min(end - 1, contracts_[n - 1].second - 1);
        while (at >= 0 && contracts_[at].second > limit)
            --at;
    }

    Stock& st = set_.stock();
    int need = requested_days() + (end - begin);
    int join = -1;
    float join_price = 0;
    float shift = 0;
    for (int b = end; b > set_.begin();) {
        const int g = set_.next_discontinuous_datepos(b - 1);
        int l = g + 1;
        const int floor = std::max(roll_ <= 0 ? l : g, 0);
        bool ok = select_next_stock(at, roll_, l) >= 0;
        if (ok) ok = static_cast<bool>(st.read_filling(b + 1, need + 2, floor));
        // Whatever this contract does not fill stays invalid, on both sides of its window.
        for (int p = l; p < b; ++p) {
            invalid_[p] = 1;
            deliveries_[p] = Month();
        }
        if (!ok) {
            if (l <= begin) break;
            b = l;
            continue;
        }
        const int wb = st.begin(), we = st.end();
        if (adjust_ == GapAdjust) {
            if (join >= wb && join < we && st.is_traded(join)) shift += join_price - st.c(join);
            if (floor >= wb && floor < we && st.is_traded(floor)) {
                join = floor;
                join_price = st.c(floor);
            } else {
                join = -1;
            }
        }
        set_selected_stock(std::max(l, wb), std::min(we, b), shift);
        begin_ = l;
        const int segment_begin = l;
        l = std::max(l, wb);
        if (set_.begin() >= l) break;
        int traded = 0;
        for (int p = wb; p < we; ++p)
            if (st.is_traded(p)) ++traded;
        need += 2 - traded;
        if (need <= 0) break;
        // A contract whose data start at or after the segment's end gave nothing: go on below
        // the segment, so that the walk always moves down.
        b = l < b ? l : segment_begin;
    }
    return begin_ < end_ && exp_ < 10 ? 0 : -1;
}

ContinuousOpenSequence::ContinuousOpenSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust)
    : ContinuousPriceSequence(set, roll, &Stock::o, exrights, adjust, true) {}
ContinuousHighSequence::ContinuousHighSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust)
    : ContinuousPriceSequence(set, roll, &Stock::h, exrights, adjust, true) {}
ContinuousLowSequence::ContinuousLowSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust)
    : ContinuousPriceSequence(set, roll, &Stock::l, exrights, adjust, true) {}
ContinuousCloseSequence::ContinuousCloseSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust)
    : ContinuousPriceSequence(set, roll, &Stock::c, exrights, adjust, true) {}
ContinuousVolumeSequence::ContinuousVolumeSequence(FuturesSet& set, int roll, bool exrights, AdjustMode adjust)
    : ContinuousPriceSequence(set, roll, &Stock::v, exrights, adjust, false) {}
ContinuousOpenInterestSequence::ContinuousOpenInterestSequence(FuturesSet& set, int roll, bool exrights,
                                                               AdjustMode adjust)
    : ContinuousPriceSequence(set, roll, &Stock::oi, exrights, adjust, false) {}

} // namespace ledra
