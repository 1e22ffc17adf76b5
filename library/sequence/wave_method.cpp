/*
 * Finds the turning points of a price series, measures prices against the latest turn, and derives
 * position changes from that distance. TWMinMax marks highs and lows, DeltaTW reads those marks
 * beside a price series, and both positioners consume DeltaTW: TWPositioning through a temporary
 * graph of comparison and crossing nodes, TWPositioningSoar in a single pass made by set. A mark
 * sits on the day of the extreme, while its value holds the later day that confirmed it.
 */
#include <ledra/comparators.h>
#include <ledra/crossing_signals.h>
#include <ledra/position_combinators.h>
#include <ledra/stock.h>
#include <ledra/wave_method.h>

#include <cfloat>
#include <memory>

namespace ledra {

int TWMinMax::lag(float r) {
    // The threshold in thousandths: in float, as the rate itself is. A rate that is no number,
    // not positive or beyond the window asks for no more than the window holds.
    const float days = r * 1000.0f;
    if (!(days > 0)) return 0;
    // Compared before the cast, since converting a float too large for int is undefined.
    return days < Size ? static_cast<int>(days) : Size;
}

TWMinMax::TWMinMax(RealSequence& x, float r) : x_(x), rate_(r) {
    // The threshold in thousandths: in float, as the rate itself is.
    depends_on(x, lag(r));
}

// Only index 2 is accepted, and the new rate shows in the values at the next set_node.
int TWMinMax::set_param(int index, float value) {
    if (index != 2) return -1;
    rate_ = value;
    return 0;
}

int TWMinMax::set_node(int, int) {
    begin_ = x_.begin();
    end_ = x_.end();
    exp_ = 0;
    if (begin_ >= end_) return -1;
    copy_invalid_flags(x_);
    zero_all();
    // Solves (x - base) * 2 / (base + x) = rate for x / base, the measure DeltaTW uses: a rate of
    // 0.1 gives 2.1 / 1.9, about 1.105, so a low of 100 is confirmed at about 110.5.
    const float k = (rate_ + 2) / (2 - rate_);
    // Both directions are open until the first confirmation; after that only the opposite extreme
    // is sought.
    bool seek_low = true, seek_high = true;
    float low = FLT_MAX, high = -FLT_MAX;
    int low_pos = -1, high_pos = -1;
    float rise_mark = FLT_MAX, fall_mark = -FLT_MAX;
    int result = -1;
    for (int i = begin_; i < end_; ++i) {
        if (!x_.is_valid(i)) continue;
        const float p = x_.get(i);
        // A confirmation needs a candidate: an extreme float as the first price meets the
        // opening marks before any candidate exists.
        const bool high_confirmed = seek_high && high_pos >= 0 && p <= fall_mark;
        if ((seek_low && p < low) || high_confirmed) {
            if (high_confirmed) {
                values_[high_pos] = static_cast<short>(i);
                result = high_pos;
                seek_high = false;
                seek_low = true;
            }
            // A confirmed high restarts the low here even if an older low was deeper, otherwise
            // rise_mark would still belong to the previous wave.
            low_pos = i;
            low = p;
            rise_mark = p * k;
        }
        const bool low_confirmed = seek_low && low_pos >= 0 && p >= rise_mark;
        if ((seek_high && p > high) || low_confirmed) {
            if (low_confirmed) {
                // The sign tells the kinds apart: a low holds minus its confirming day, a high the
                // plain day, and 0 means no turn.
                values_[low_pos] = static_cast<short>(-i);
                result = low_pos;
                seek_low = false;
                seek_high = true;
            }
            high_pos = i;
            high = p;
            fall_mark = p / k;
        }
    }
    // Position of the turn confirmed last, or -1 when there was none.
    return result;
}

DeltaTW::DeltaTW(TWMinMax& m, RealSequence& x) : turns_(m), x_(x) {
    depends_on(m, 0);
    depends_on(x, 0);
}

int DeltaTW::set_node(int, int) {
    begin_ = x_.begin();
    end_ = x_.end();
    exp_ = -2;
    copy_invalid_flags(x_);
    float base = 0;
    for (int i = x_.begin(); i < end_; ++i) {
        if (!x_.is_valid(i)) continue;
        const float x = x_.get(i);
        // A base of 0 means no turn yet, and begin_ moves past such days: with the first turn on
        // day 5, values start at day 6. From a base of 100, a price of 110 gives 20 / 210, about
        // 0.095.
        if (base != 0)
            values_[i] = (x - base) * 2 / (base + x);
        else
            begin_ = i + 1;
        // Done after the value is stored, so a turning day is itself measured from the turn before
        // it.
        if (turns_.is_inbound(i) && turns_.get(i) != 0) base = x;
    }
    return 0;
}

TWPositioning::TWPositioning(DeltaTW& d, SequenceBinaryOperator<RealSequence, minus_equal>& diff, RealSequence& f1,
                             RealSequence& f2, const TWPositioningProperty& prop)
    : delta_(d), diff_(diff), filter1_(f1), filter2_(f2), prop_(prop) {
    depends_on(d, 0);
    depends_on(diff, 0);
    depends_on(f1, 0);
    depends_on(f2, 0);
}

int TWPositioning::set_node(int begin, int end) {
    using Product = SequenceBinaryOperator<Positioning, multiply_equal>;
    using Sum = SequenceBinaryOperator<Positioning, plus_equal>;
    using CrossBelow = BreakConstant<std::less<float>>;
    // Inner nodes, destroyed in reverse order (each before the nodes it reads).
    auto below_upper = std::make_unique<RealSequenceConstantLess>(filter1_, prop_.upper_bound, 1);
    auto above_lower = std::make_unique<RealSequenceConstantGreater>(filter1_, prop_.lower_bound, 1);
    auto above_floor = std::make_unique<RealSequenceConstantGreater>(filter2_, prop_.floor_level, 1);
    // Products act as a logical and: a 0 from any factor removes the signal.
    auto bounds = std::make_unique<Product>(*below_upper, *above_lower);
    auto filters = std::make_unique<Product>(*bounds, *above_floor);
    auto narrow = std::make_unique<RealSequenceConstantLess>(diff_, prop_.difference_limit, 1);

    auto entry_cross = std::make_unique<CrossBelow>(delta_, prop_.entry_level, -1);
    auto filtered_entry = std::make_unique<Product>(*entry_cross, *filters);
    auto entry = std::make_unique<Product>(*filtered_entry, *narrow);

    auto add_cross = std::make_unique<CrossBelow>(delta_, prop_.add_level, -1);
    // Adding needs only the crossing and the narrow difference; the bounds on filter1_ and
    // filter2_ apply to entries alone.
    auto add = std::make_unique<Product>(*add_cross, *narrow);

    auto above_exit = std::make_unique<RealSequenceConstantGreater>(delta_, prop_.exit_level, 1);
    auto stop_cross = std::make_unique<CrossBelow>(delta_, prop_.stop_level, 1);
    // Both parts are given 1, the same sign, so they cannot cancel in the sum.
    auto exit = std::make_unique<Sum>(*above_exit, *stop_cross);

    auto manager = std::make_unique<ReversalPositioner>(*entry, *add, *exit, 2, prop_.hold_days, true);
    manager->clear_filled_recursively();
    const int result = manager->set_recursively(begin, end);
    // The inner nodes end with this call, so the result is copied out first, and only if the run
    // succeeded.
    if (result >= 0) copy(*manager);
    return result;
}

int TWPositioningSoar::set_node(int, int) {
    return -1;
}

// Writes 1 for an entry or an addition and -held for a close, so the running sum of the values is
// the position, from 0 to 2. Returns the number of entries.
int TWPositioningSoar::set(const DeltaTW& d, const Stock& stock, float enter_at, float add_step, float stop_step,
                           float exit_at, float min_slope, int max_days) {
    begin_ = d.begin();
    end_ = d.end();
    exp_ = 0;
    if (begin_ >= end_) return 0;
    copy_invalid_flags(d);
    zero_all();
    int held = 0;
    float reference = 0;
    int days = 0;
    bool blocked = false;
    int entries = 0;
    for (int i = begin_; i < end_; ++i) {
        if (!d.is_valid(i)) continue;
        const float v = d.get(i);
        // Counts valid days only, and restarts at an entry or an addition.
        ++days;
        if (held == 0) {
            if (v < enter_at) {
                blocked = false;
            } else if (!blocked && stock.is_traded(i) && stock.unit_c(i) >= 10 && stock.unit_c(i) <= 400 &&
                       stock.unit_v(i) >= 20 && (v - d.get(i, -10)) / 10 > min_slope) {
                values_[i] = 1;
                held = 1;
                days = 0;
                reference = v;
                ++entries;
            }
        } else if (held == 1 && v >= reference + add_step) {
            values_[i] = 1;
            held = 2;
            days = 0;
            // The next stop is measured from the addition: entering at 0.10 with add_step 0.05
            // adds at 0.15, and a stop_step of 0.08 then closes at 0.23.
            reference = v;
        } else if (v <= exit_at && !(d.get(i, -1) > v)) {
            // Reached once the value is at or under exit_at and no longer falling; during a fall
            // only the day limit closes.
            values_[i] = static_cast<short>(-held);
            held = 0;
        } else if (v >= reference + stop_step || days >= max_days) {
            values_[i] = static_cast<short>(-held);
            held = 0;
            // After a stop or a timeout, no entry until the value has been below enter_at.
            blocked = true;
        } else {
            blocked = false;
        }
    }
    return entries;
}

} // namespace ledra
