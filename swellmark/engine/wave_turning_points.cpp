#include "engine/wave_turning_points.h"

#include <algorithm>

namespace swellmark {

float WaveChangeRate(float a, float b) {
    float sum = a + b;
    if (sum == 0) return NoValue;
    float difference = a - b;
    float scaled = difference * 200.0f;
    return scaled / sum;
}

WaveFactors wave_factors(float rate) {
    float up = static_cast<float>((static_cast<double>(rate) + 2) / (2 - static_cast<double>(rate)));
    return {up, 1.0f / up};
}

namespace {

// The running state of one pass.
class Pass {
public:
    Pass(const TurningPointTable& table, float up, float down) : table_(table), up_(up), down_(down) {}

    void start(int day, float close) {
        low_ = high_ = close;
        low_day_ = high_day_ = day;
    }

    void step(int day, float close, float previous) {
        float difference = previous - close;
        if (difference == 0) return; // an unchanged close neither moves an extreme nor confirms
        bool rise = difference < 0;
        bool fall = difference > 0;
        bool new_high = close > high_;
        bool new_low = close < low_;
        switch (direction_) {
        case Undecided:
            if (rise && new_high) {
                if (close >= low_ * up_)
                    confirm_bottom(day, close);
                else
                    set_high(day, close);
            } else if (fall && new_low) {
                if (close <= high_ * down_)
                    confirm_top(day, close);
                else
                    set_low(day, close);
            }
            break;
        case Rising:
            if (rise && new_high) {
                set_high(day, close);
            } else if (fall) {
                if (high_ >= close * up_)
                    confirm_top(day, close);
                else if (new_low)
                    set_low(day, close);
            }
            break;
        case Falling:
            if (fall && new_low) {
                set_low(day, close);
            } else if (rise) {
                if (low_ <= close * down_)
                    confirm_bottom(day, close);
                else if (new_high)
                    set_high(day, close);
            }
            break;
        }
    }

    bool full() const { return full_; }

private:
    // The last turning point was a bottom (a rising leg) or a top (a falling leg).
    enum Direction { Undecided = -1, Rising = 0, Falling = 1 };

    void set_high(int day, float close) {
        high_ = close;
        high_day_ = day;
    }
    void set_low(int day, float close) {
        low_ = close;
        low_day_ = day;
    }
    void record(float value, int extreme, int confirm) {
        std::int16_t& n = *table_.count;
        if (n >= table_.capacity) {
            full_ = true;
            return;
        }
        ++n;
        table_.value[n] = value;
        table_.extreme_day[n] = static_cast<std::int16_t>(extreme);
        table_.confirm_day[n] = static_cast<std::int16_t>(confirm);
    }
    void confirm_bottom(int day, float close) {
        record(low_, low_day_, day);
        direction_ = Rising;
        start(day, close);
    }
    void confirm_top(int day, float close) {
        record(high_, high_day_, day);
        direction_ = Falling;
        start(day, close);
    }

    TurningPointTable table_;
    float up_, down_;
    Direction direction_ = Undecided;
    float high_ = 0, low_ = 0;
    int high_day_ = 0, low_day_ = 0;
    bool full_ = false;
};

} // namespace

std::int16_t FindWaveTurningPoints(SwellState& state, const TurningPointTable& table, int start, int end,
                                   float start_threshold) {
    *table.count = 0;
    end = std::min(end, LastStorageDay);
    start = std::max(start, 1);
    while (start < end && !(state.DayClose[start] > start_threshold))
        ++start;

    WaveFactors factors = wave_factors(state.WaveRate);
    Pass pass(table, factors.up, factors.down);
    pass.start(start, state.DayClose[start]);
    for (int i = start + 1; i <= end; ++i) {
        if (!(state.DayClose[i] > 0)) {
            state.DayClose[i] = state.DayClose[i - 1];
            state.DayOpen[i] = state.DayOpen[i - 1];
            continue;
        }
        if (!pass.full()) pass.step(i, state.DayClose[i], state.DayClose[i - 1]);
    }
    return static_cast<std::int16_t>(start);
}

std::int16_t FirstIsTop(const SwellState& state, const TurningPointTable& table) {
    int n = *table.count;
    if (n == 0) return 0;
    float other = n == 1 ? state.DayClose[std::clamp<int>(state.DayCount, 0, LastStorageDay)] : table.value[2];
    return table.value[1] >= other ? 1 : 0;
}

void BuildDailyChangeRates(const SwellState& state, const TurningPointTable& table, FirstExtreme first,
                           DayFloats& rates) {
    rates.fill(NoValue);
    int n = *table.count;
    if (n == 0) return;
    int last_day = std::clamp<int>(state.DayCount, 0, LastStorageDay);
    if (first == FirstExtreme::Zero && table.extreme_day[1] <= last_day) rates[table.extreme_day[1]] = 0;
    for (int k = 1; k <= n; ++k) {
        int extreme = table.extreme_day[k];
        int to = k < n ? table.extreme_day[k + 1] : last_day;
        float base = state.DayClose[extreme];
        for (int day = extreme + 1; day <= std::min(to, last_day); ++day)
            rates[day] = WaveChangeRate(state.DayClose[day], base);
    }
}

bool is_top(std::int16_t first_is_top, int k) {
    return (first_is_top + k - 1) % 2 == 1;
}

int turning_point_on(const TurningPointTable& table, int day) {
    for (int k = 1; k <= *table.count; ++k)
        if (table.extreme_day[k] == day) return k;
    return 0;
}

float turning_point_rate(const TurningPointTable& table, int j) {
    return WaveChangeRate(table.value[j], table.value[j - 1]);
}

} // namespace swellmark
