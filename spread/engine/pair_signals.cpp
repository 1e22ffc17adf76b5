#include "engine/pair_signals.h"

#include "engine/signal_network.h"
#include "engine/stock_doubles.h"

#include <algorithm>

namespace corspr {

namespace {

// Where an exponential average of the signal rule starts: at the n-th valid position of
// [begin, end), with the mean of the first n values. None when there are fewer, or when the n-th is
// the last position.
struct Seed {
    int position = 0;
    double value = 0;
};

template <class Valid, class Value> bool seed_average(int begin, int end, Valid valid, Value value, Seed& seed) {
    double sum = 0;
    int taken = 0;
    int p = begin;
    for (; p < end && taken < SignalAverageDays; ++p) {
        if (!valid(p)) continue;
        sum += value(p);
        ++taken;
    }
    if (taken < SignalAverageDays || p >= end) return false;
    seed.position = p - 1;
    seed.value = sum / SignalAverageDays;
    return true;
}

} // namespace

bool ContractCloses::read(ledra::Stock& stock) {
    stock.read(0, ledra::Stock::Days);
    values.clear();
    valid.clear();
    if (!stock) {
        begin = end = 0;
        average_begin = -1;
        return false;
    }
    begin = stock.begin();
    end = stock.end();
    const auto days = static_cast<std::size_t>(end - begin);
    if (values.capacity() < days) {
        // Room for a somewhat longer term: the storage passes on to other contracts.
        constexpr std::size_t Margin = 64;
        values.reserve(days + Margin);
        valid.reserve(days + Margin);
        averages.reserve(days + Margin);
    }
    values.resize(days);
    valid.resize(days);
    double* value = values.data();
    std::uint8_t* is = valid.data();
    bool traded = false;
    double last = 0;
    for (int p = begin; p < end; ++p, ++value, ++is) {
        const ledra::P4VE& day = stock.day(p);
        if (stock.is_traded(p)) {
            last = scaled_value(day.close, day.pcode());
            traded = true;
        }
        if (traded && !stock.is_closed(p)) {
            *is = 1;
            *value = last;
        }
    }
    set_average();
    return true;
}

void ContractCloses::set_average() {
    averages.assign(values.size(), 0.0);
    const double* value = values.data();
    const std::uint8_t* is = valid.data();
    const int n = end - begin;
    Seed seed;
    if (!seed_average(
            0, n, [&](int i) { return is[i] != 0; }, [&](int i) { return value[i]; }, seed)) {
        average_begin = -1;
        return;
    }
    average_begin = begin + seed.position;
    double average = seed.value;
    averages[static_cast<std::size_t>(seed.position)] = average;
    for (int i = seed.position + 1; i < n; ++i) {
        if (!is[i]) continue;
        average += SignalAverageAlpha * (value[i] - average);
        averages[static_cast<std::size_t>(i)] = average;
    }
}

PositionMonths::PositionMonths() : months_(ledra::Stock::Days) {
    // Straight from the calendar's ring, position p in slot (p + next) mod its size: two plain
    // runs instead of a lookup per position.
    static_assert(ledra::Calendar::Size == ledra::Stock::Days);
    const ledra::Calendar& calendar = ledra::Stock::calendar;
    const ledra::Date* dates = calendar.dates();
    const int next = calendar.get_next_pos();
    std::uint16_t* month = months_.data();
    if (next < 0 || next >= ledra::Calendar::Size) {
        for (int p = 0; p < ledra::Stock::Days; ++p)
            month[p] = static_cast<std::uint16_t>(ledra::Stock::date(p).value() >> 5);
        return;
    }
    const int wrap = ledra::Calendar::Size - next;
    for (int p = 0; p < wrap; ++p)
        month[p] = static_cast<std::uint16_t>(dates[p + next].value() >> 5);
    for (int p = wrap; p < ledra::Calendar::Size; ++p)
        month[p] = static_cast<std::uint16_t>(dates[p - wrap].value() >> 5);
}

bool pair_signals(const ContractCloses& first, const ContractCloses& second, ledra::Date delivery,
                  const PositionMonths& months, int from, int to, std::vector<PairSignal>& out) {
    // Each contract's days from its own first position: a at p - first.begin, b at p - second.begin.
    const double* a_values = first.values.data();
    const std::uint8_t* a_valid = first.valid.data();
    const double* b_values = second.values.data();
    const std::uint8_t* b_valid = second.valid.data();
    const int a0 = first.begin, b0 = second.begin;

    // The spread lives on the common range, valid where both closes are.
    const int begin = std::max(first.begin, second.begin);
    const int end = std::min(first.end, second.end);
    const auto spread_valid = [&](int p) { return (a_valid[p - a0] & b_valid[p - b0]) != 0; };
    const auto spread = [&](int p) { return a_values[p - a0] - b_values[p - b0]; };
    const auto closes = [&](int p) { return b_values[p - b0]; };

    // The second closes' average is the contract's own.
    if (second.average_begin < 0) return false;
    const double* b_averages = second.averages.data();
    Seed spread_seed;
    if (!seed_average(begin, end, spread_valid, spread, spread_seed)) return false;
    // The positioning starts where both averages have started and ends with the spread.
    const int first_position = std::max(spread_seed.position, second.average_begin);
    if (first_position >= end) return false;
    const int stop = std::min(end, to);
    if (std::max(first_position, from) >= stop) return true;

    double spread_average = spread_seed.value;
    for (int p = spread_seed.position + 1; p < first_position; ++p)
        if (spread_valid(p)) spread_average += SignalAverageAlpha * (spread(p) - spread_average);

    bool open = false;
    bool have_previous = false;
    double previous = 0;
    for (int p = first_position; p < stop; ++p) {
        // An invalid day leaves the state as it was.
        if (!spread_valid(p)) continue;
        const double x = spread(p);
        if (p > spread_seed.position) spread_average += SignalAverageAlpha * (x - spread_average);
        const double g = x - spread_average;
        const bool delivering = months.is_delivering(p, delivery);
        if (open) {
            if ((have_previous && previous <= 0 && g > 0) || delivering) {
                if (p >= from) out.push_back({p, -1});
                open = false;
            }
        } else if (!delivering && have_previous && previous >= 0 && g < 0 && closes(p) >= b_averages[p - b0]) {
            if (p >= from) out.push_back({p, 1});
            open = true;
        }
        previous = g;
        have_previous = true;
    }
    return true;
}

} // namespace corspr
