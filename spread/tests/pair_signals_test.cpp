// The search's signals of a pair, computed straight from the closes, against the positioning the
// sequence network builds for the pair: over generated closes and over every contract read.
#include "market.h"

#include "engine/close_sequence.h"
#include "engine/pair_signals.h"
#include "engine/signal_network.h"

#include <ledra/stock.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace corspr;
using ledra::Date;
using ledra::Stock;

namespace {

// Closes given by the test, kept by the network as a scaled series keeps them.
class GivenCloses : public CloseSequence {
public:
    GivenCloses(Stock& unused, const ContractCloses& closes) : CloseSequence(unused) {
        begin_ = closes.begin;
        end_ = closes.end;
        for (int p = closes.begin; p < closes.end; ++p) {
            invalid_[p] = closes.is_valid(p) ? 0 : 1;
            values_[p] = closes.is_valid(p) ? closes.get(p) : 0;
        }
        scale(1);
    }
};

struct Random {
    std::uint32_t state;
    double uniform() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
    int below(int n) { return static_cast<int>(uniform() * n); }
};

// A contract's closes over part of the test market's calendar: a walk with a level of its own, a
// day now and then invalid, sometimes too short for the averages.
ContractCloses generated_closes(Random& random, int first_position) {
    ContractCloses c;
    c.begin = first_position + random.below(60);
    c.end = std::min(first_position + 300, c.begin + 5 + random.below(240));
    double close = 1000 + random.below(200);
    const double invalid_rate = random.uniform() * 0.2;
    for (int p = c.begin; p < c.end; ++p) {
        close += (random.uniform() - 0.5) * 20;
        const bool valid = random.uniform() >= invalid_rate;
        c.values.push_back(valid ? close : 0);
        c.valid.push_back(valid ? 1 : 0);
    }
    c.set_average();
    return c;
}

// The signals the network's positioning holds in [from, to), or none without a positioning.
std::pair<bool, std::vector<std::pair<int, int>>>
network_signals(const ContractCloses& first, const ContractCloses& second, Date delivery, int from, int to) {
    Stock unused;
    GivenCloses spread(unused, first), closes(unused, second);
    spread.subtract(closes);
    auto positioning = make_signal_positioning(spread, closes, delivery);
    std::vector<std::pair<int, int>> found;
    if (!positioning) return {false, found};
    for (int p = std::max(positioning->begin(), from); p < std::min(positioning->end(), to); ++p)
        if (positioning->is_valid(p) && positioning->get(p) != 0) found.emplace_back(p, positioning->get(p));
    return {true, found};
}

TEST(PairSignals, AreThePositioningsSignalsOnGeneratedCloses) {
    const int p0 = market::pos(Date(2025, 1, 6));
    const PositionMonths months;
    const Date deliveries[] = {Date(), Date(2025, 3, 10), Date(2025, 6, 10), Date(2025, 9, 10), Date(2026, 1, 9)};
    bool some_without = false, some_with_signals = false;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        Random random{seed};
        const ContractCloses first = generated_closes(random, p0);
        const ContractCloses second = generated_closes(random, p0);
        const Date delivery = deliveries[random.below(5)];
        int from = 0, to = Stock::Days;
        if (seed % 3 == 0) {
            from = p0 + random.below(300);
            to = from + 1 + random.below(100);
        }
        const auto expected = network_signals(first, second, delivery, from, to);
        std::vector<PairSignal> signals;
        const bool computed = pair_signals(first, second, delivery, months, from, to, signals);
        std::vector<std::pair<int, int>> found;
        for (const PairSignal& s : signals)
            found.emplace_back(s.position, s.value);
        ASSERT_EQ(computed, expected.first) << "seed " << seed;
        ASSERT_EQ(found, expected.second) << "seed " << seed;
        some_without = some_without || !computed;
        some_with_signals = some_with_signals || !found.empty();
    }
    // The generated closes reach both outcomes.
    EXPECT_TRUE(some_without);
    EXPECT_TRUE(some_with_signals);
}

TEST(PairSignals, ContractClosesAreTheCloseSequencesValues) {
    Stock walk;
    int contracts = 0;
    for (walk.select_first(); walk; walk.select_next()) {
        if (!walk.delivery()) continue;
        Stock a(0, Stock::Days), b(0, Stock::Days);
        a.select(walk.index_rec());
        b.select(walk.index_rec());
        ContractCloses closes;
        ASSERT_TRUE(closes.read(a));
        CloseSequence sequence(b);
        ASSERT_EQ(sequence.set(0, Stock::Days), 0);
        ASSERT_EQ(closes.begin, sequence.begin());
        ASSERT_EQ(closes.end, sequence.end());
        for (int p = closes.begin; p < closes.end; ++p) {
            ASSERT_EQ(closes.is_valid(p), sequence.is_valid(p)) << p;
            if (closes.is_valid(p)) {
                ASSERT_EQ(closes.get(p), sequence.get(p)) << p;
            }
        }
        ++contracts;
    }
    EXPECT_GT(contracts, 20);
}

} // namespace
