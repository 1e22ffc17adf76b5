/*
 * Fills a series from the instrument's closes, then lets scale and subtract change it in place.
 * Both set held_, so set_node has to run before them; called afterwards, it returns 0 and keeps
 * the changed values.
 */
#include "engine/close_sequence.h"

#include "engine/stock_doubles.h"

#include <algorithm>

namespace corspr {

int CloseSequence::set_node(int begin, int end) {
    if (held_) return 0;
    stock_.read(std::max(0, begin - requested_days()), end);
    if (!stock_) {
        begin_ = end_ = 0;
        return -1;
    }
    begin_ = stock_.begin();
    end_ = stock_.end();
    exp_ = stock_.pexp();
    bool traded = false;
    double last = 0;
    for (int p = begin_; p < end_; ++p) {
        if (stock_.is_traded(p)) {
            last = c(stock_, p);
            traded = true;
        }
        // last survives a closed day, so an untraded day after it still carries the earlier close.
        if (stock_.is_closed(p) || !traded) {
            invalid_[p] = 1;
            values_[p] = 0;
        } else {
            invalid_[p] = 0;
            values_[p] = last;
        }
    }
    return 0;
}

void CloseSequence::scale(int ratio) {
    // Set even for ratio 1, so unscaled closes are not read again either.
    held_ = true;
    if (ratio == 1) return;
    for (int p = begin_; p < end_; ++p)
        if (is_valid(p)) values_[p] *= ratio;
}

void CloseSequence::subtract(const RealSequence& other) {
    held_ = true;
    begin_ = std::max(begin_, other.begin());
    end_ = std::min(end_, other.end());
    for (int p = begin_; p < end_; ++p) {
        if (!is_valid(p)) continue;
        if (other.is_valid(p))
            values_[p] -= other.get(p);
        else
            invalid_[p] = 1;
    }
}

} // namespace corspr
