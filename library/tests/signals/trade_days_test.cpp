// The positioner lists its trade days as it walks them, and the nodes that read its trades take
// that list instead of looking for the days again; the crossings and the positioning that never
// trades hand on the days they signal on as a map, which the positioner takes instead of scanning
// its inputs. A list or map must hold exactly the days a scan finds, go as soon as anything
// changes the values or flags, and the readers must come out the same with and without it, over
// every part of its range.
#include "series_fixture.h"

#include <ledra/crossing_signals.h>
#include <ledra/position_combinators.h>
#include <ledra/position_profit.h>
#include <ledra/sequence_operator.h>
#include <ledra/total_position_profit.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace ledra;
using namespace sigtest;

namespace {

constexpr int Size = RealSequence::Size;

// Every few days a moving-average style cross: entries of -1, exits of +1, none missing unless
// asked, a few thousand days from a start inside the window.
struct Inputs {
    Signals entry{0, {}}, add{0, {}}, exit{0, {}};
    Series price{0, {}};

    Inputs(int start, int length, bool gaps) {
        std::uint32_t seed = static_cast<std::uint32_t>(start * 31 + length);
        auto next = [&seed](int n) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
        };
        std::vector<short> e(static_cast<std::size_t>(length)), a(e.size()), x(e.size());
        std::vector<float> p(e.size());
        for (std::size_t i = 0; i < e.size(); ++i) {
            e[i] = next(6) == 0 ? short(-1) : short(0);
            x[i] = next(6) == 0 ? short(1) : short(0);
            a[i] = next(20) == 0 ? short(-1) : short(0);
            if (gaps && next(15) == 0) e[i] = Gap;
            p[i] = 100.0f + static_cast<float>(next(4000)) / 16.0f;
        }
        entry.load(start, e);
        add.load(start, a);
        exit.load(start, x);
        price.load(start, p);
    }
};

std::vector<int> scanned_trade_days(const Positioning& p) {
    std::vector<int> days;
    for (int i = p.begin(); i < p.end(); ++i)
        if (p.is_valid(i) && p.get(i) != 0) days.push_back(i);
    return days;
}

TEST(TradeDays, ThePositionerListsTheDaysAScanFinds) {
    for (bool gaps : {false, true}) {
        for (int days : {1, 3, 20}) {
            Inputs in(300, 5000, gaps);
            ReversalPositioner rp(in.entry, in.add, in.exit, 2, days, false);
            ASSERT_EQ(rp.set(0, Size), 0);
            const Positioning::TradeDays* listed = rp.trade_days();
            ASSERT_NE(listed, nullptr) << "gaps " << gaps << " days " << days;
            EXPECT_EQ(listed->from, rp.begin());
            EXPECT_EQ(listed->to, rp.end());
            EXPECT_EQ(std::vector<int>(listed->begin(), listed->end()), scanned_trade_days(rp));
            // A positioning no node listed has none.
            EXPECT_EQ(in.entry.trade_days(), nullptr);
        }
    }
}

// The days of its range a positioning's map holds.
std::vector<int> mapped_days(const Positioning& p) {
    std::vector<int> days;
    const Positioning::TradeDayMap* map = p.trade_day_map();
    for (int i = map->from; i < map->to; ++i)
        if ((map->words[i >> 6] >> (i & 63) & 1) != 0) days.push_back(i);
    return days;
}

// Runs of one to five missing days from the third day on, every few days.
std::vector<float> with_missing_runs(std::mt19937& random, std::vector<float> v) {
    const int days = static_cast<int>(v.size());
    for (int d = 2; d < days; d += 1 + static_cast<int>(random() % 23)) {
        for (int k = d, run = 1 + static_cast<int>(random() % 5); k < d + run && k < days; ++k)
            v[k] = NA;
    }
    return v;
}

// A random walk of the given days, with runs of missing days when asked, or missing altogether.
enum class Missing { none, runs, all };
std::vector<float> walk(std::mt19937& random, int days, Missing missing) {
    std::vector<float> v;
    float level = 50;
    for (int d = 0; d < days; ++d) {
        level += static_cast<float>(static_cast<int>(random() % 5) - 2);
        v.push_back(missing == Missing::all ? NA : level);
    }
    return missing == Missing::runs ? with_missing_runs(random, v) : v;
}

// The series lag days late, as a slow average follows its prices: the first days take the first value.
std::vector<float> lagging(const std::vector<float>& v, int lag) {
    std::vector<float> late(v.size());
    for (std::size_t d = 0; d < v.size(); ++d)
        late[d] = v[d < static_cast<std::size_t>(lag) ? 0 : d - static_cast<std::size_t>(lag)];
    return late;
}

// Two walks around each other with the range starting anywhere in a piece of sixteen days (the
// map's own pieces), shorter than a piece, not a multiple of 64 days, up to the window's end, one
// series starting on a missing day, no day both series hold, and a signal of 0: the map of each
// crossing holds the days a scan of its values and flags finds, over its range.
TEST(TradeDays, TheCrossingsMapTheDaysAScanFinds) {
    const struct Case {
        const char* name;
        int a_start, a_days, b_start, b_days;
        Missing a_missing, b_missing;
        bool b_starts_missing;
        short signal;
    } cases[] = {
        {"whole window with gaps", 0, Size, 0, Size, Missing::runs, Missing::runs, false, 1},
        {"whole window without", 0, Size, 0, Size, Missing::none, Missing::none, false, -2},
        {"a series starting on a missing day", 3, 300, 7, 290, Missing::runs, Missing::runs, true, 1},
        {"range starting on a piece's first day", 47, 1000, 47, 1000, Missing::runs, Missing::none, false, 1},
        {"range starting on a piece's last day", 62, 1000, 62, 1000, Missing::none, Missing::runs, false, 1},
        {"range starting on a piece's second day", 64, 129, 64, 129, Missing::runs, Missing::runs, false, 1},
        {"fewer days than a piece", 100, 12, 100, 12, Missing::none, Missing::none, false, 1},
        {"up to the window's end", 5000, Size - 5000, 4990, Size - 4990, Missing::runs, Missing::runs, false, 1},
        {"no day both series hold", 30, 100, 30, 100, Missing::runs, Missing::all, false, 1},
        {"a signal of 0", 0, 500, 0, 500, Missing::runs, Missing::none, false, 0},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(seed);
            // The second series follows the first a few days late, so that they cross often.
            std::mt19937 random(seed);
            const std::vector<float> prices = walk(random, Size, Missing::none), late = lagging(prices, 3);
            auto days_of = [&random](const std::vector<float>& v, int start, int days, Missing missing) {
                std::vector<float> taken(v.begin() + start, v.begin() + start + days);
                if (missing == Missing::all) taken.assign(taken.size(), NA);
                return missing == Missing::runs ? with_missing_runs(random, taken) : taken;
            };
            std::vector<float> b_values = days_of(late, c.b_start, c.b_days, c.b_missing);
            if (c.b_starts_missing) b_values[0] = NA;
            Series a(c.a_start, days_of(prices, c.a_start, c.a_days, c.a_missing)), b(c.b_start, b_values);
            auto expect_map = [](Positioning&& node) {
                ASSERT_GT(node.set(0, Size), 0);
                ASSERT_NE(node.trade_day_map(), nullptr);
                EXPECT_EQ(node.trade_day_map()->from, node.begin());
                EXPECT_EQ(node.trade_day_map()->to, node.end());
                EXPECT_EQ(mapped_days(node), scanned_trade_days(node));
            };
            expect_map(RealCross<std::greater<float>>(a, b, c.signal));
            expect_map(RealCross<std::less<float>>(a, b, c.signal));
        }
    }
    // The positioning that never trades maps no day of the window.
    ZeroSequence<Positioning> zero;
    ASSERT_NE(zero.trade_day_map(), nullptr);
    EXPECT_EQ(zero.trade_day_map()->from, 0);
    EXPECT_EQ(zero.trade_day_map()->to, Size);
    EXPECT_EQ(mapped_days(zero), std::vector<int>{});
}

// Exposes the members a computation changes its own values with.
template <class Node> class Changed : public Node {
public:
    using Node::Node;
    void copy_from(const Positioning& p) { this->copy(p); }
    void flags_from(const Positioning& p) { this->copy_invalid_flags(p); }
    void zero() { this->zero_all(); }
    void all_valid() { this->validate_all(); }
    void none_valid() { this->invalidate_all(); }
    void missing_where(const Positioning& p) { this->set_common_invalid(p); }
};

// Computes the node made by make, changes it, and expects what listed gives of it gone after each
// change and back after a new computation.
template <class Node, class Make, class Listed>
void expect_every_change_drops(const Make& make, const Listed& listed, const Positioning& other) {
    const struct {
        const char* name;
        std::function<void(Changed<Node>&)> change;
    } changes[] = {
        {"set_elem", [](Changed<Node>& p) { p.set_elem(500, 3); }},
        {"vvbegin", [](Changed<Node>& p) { (void)p.vvbegin(500); }},
        {"+= constant", [](Changed<Node>& p) { p += short(1); }},
        {"-= constant", [](Changed<Node>& p) { p -= short(1); }},
        {"*= constant", [](Changed<Node>& p) { p *= short(2); }},
        {"/= constant", [](Changed<Node>& p) { p /= short(2); }},
        {"abs", [](Changed<Node>& p) { p.abs(); }},
        {"negate", [](Changed<Node>& p) { p.negate(); }},
        {"square", [](Changed<Node>& p) { p.square(); }},
        {"+= series", [&other](Changed<Node>& p) { p += other; }},
        {"-= series", [&other](Changed<Node>& p) { p -= other; }},
        {"*= series", [&other](Changed<Node>& p) { p *= other; }},
        {"/= series", [&other](Changed<Node>& p) { p /= other; }},
        {"drop_rate", [&other](Changed<Node>& p) { p.drop_rate(other); }},
        {"shift_backward", [](Changed<Node>& p) { p.shift_backward(3); }},
        {"shift_forward", [](Changed<Node>& p) { p.shift_forward(3); }},
        {"drop_duplicates", [&other](Changed<Node>& p) { p.drop_duplicates(other, 1, 2); }},
        {"copy", [&other](Changed<Node>& p) { p.copy_from(other); }},
        {"copy_invalid_flags", [&other](Changed<Node>& p) { p.flags_from(other); }},
        {"zero_all", [](Changed<Node>& p) { p.zero(); }},
        {"validate_all", [](Changed<Node>& p) { p.all_valid(); }},
        {"invalidate_all", [](Changed<Node>& p) { p.none_valid(); }},
        {"set_common_invalid", [&other](Changed<Node>& p) { p.missing_where(other); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Changed<Node>> p = make();
        ASSERT_GE(p->set(0, Size), 0);
        ASSERT_NE(listed(*p), nullptr);
        c.change(*p);
        EXPECT_EQ(listed(*p), nullptr);
        // A computation lists them again.
        p->clear_filled();
        ASSERT_GE(p->set(0, Size), 0);
        EXPECT_NE(listed(*p), nullptr);
    }
}

TEST(TradeDays, EveryChangeOfTheValuesOrFlagsDropsTheListOrMap) {
    Inputs in(100, 3000, false);
    {
        SCOPED_TRACE("the positioner's list");
        expect_every_change_drops<ReversalPositioner>(
            [&in] { return std::make_unique<Changed<ReversalPositioner>>(in.entry, in.add, in.exit, 1, 20, false); },
            [](const Positioning& p) { return p.trade_days(); }, in.exit);
    }
    {
        SCOPED_TRACE("a crossing's map");
        std::mt19937 random(7);
        Series a(100, walk(random, 3000, Missing::runs)), b(100, walk(random, 3000, Missing::none));
        expect_every_change_drops<RealCross<std::greater<float>>>(
            [&a, &b] { return std::make_unique<Changed<RealCross<std::greater<float>>>>(a, b, 1); },
            [](const Positioning& p) { return p.trade_day_map(); }, in.exit);
    }
}

TEST(TradeDays, AComputationThatFailsListsNothing) {
    Inputs in(100, 3000, false);
    ReversalPositioner rp(in.entry, in.add, in.exit, 1, 20, false);
    ASSERT_EQ(rp.set(0, Size), 0);
    ASSERT_NE(rp.trade_days(), nullptr);
    rp.clear_filled();
    EXPECT_LT(rp.set(5000, Size), 0) << "a window past the inputs";
    EXPECT_EQ(rp.trade_days(), nullptr);

    // A crossing whose series both hold only their last day has no day to compare it with.
    Series a(100, {1, 2, 3, 1}), b(100, {2, 2, 2, 2});
    RealCross<std::greater<float>> cross(a, b, 1);
    ASSERT_GT(cross.set(0, Size), 0);
    ASSERT_NE(cross.trade_day_map(), nullptr);
    b.load(100, {NA, NA, NA, 2});
    cross.clear_filled();
    EXPECT_LT(cross.set(0, Size), 0);
    EXPECT_EQ(cross.trade_day_map(), nullptr);
}

TEST(TradeDays, ACopyKeepsTheListWithTheValues) {
    Inputs in(100, 3000, false);
    ReversalPositioner rp(in.entry, in.add, in.exit, 1, 20, false);
    ASSERT_EQ(rp.set(0, Size), 0);
    const ReversalPositioner copy(rp);
    ASSERT_NE(copy.trade_days(), nullptr);
    EXPECT_EQ(std::vector<int>(copy.trade_days()->begin(), copy.trade_days()->end()),
              std::vector<int>(rp.trade_days()->begin(), rp.trade_days()->end()));
}

// A positioning with the same values and flags and no list.
class Unlisted : public Signals {
public:
    explicit Unlisted(const Positioning& p) : Signals(0, {}) { copy(p); }
};

void expect_same_series(const RealSequence& a, const RealSequence& b) {
    ASSERT_EQ(a.begin(), b.begin());
    ASSERT_EQ(a.end(), b.end());
    for (int i = a.begin(); i < a.end(); ++i) {
        ASSERT_EQ(a.is_valid(i), b.is_valid(i)) << i;
        if (a.is_valid(i)) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(a.get(i)), std::bit_cast<std::uint32_t>(b.get(i))) << i;
        }
    }
}

// The readers over the whole range and over parts of it, with the list, with a changed positioning
// (which has none) and with a positioning that was never listed: the same values, flags and totals.
TEST(TradeDays, TheReadersComeOutTheSameWithAndWithoutTheList) {
    struct Case {
        const char* name;
        int price_from, price_to; // the prices' range inside the positioning's
        int from, to;             // the window the totals are asked for
        bool change;              // the positioning changed after it was listed
    } cases[] = {
        {"whole range", 300, 5300, 0, Size, false},
        {"prices start and end inside", 1000, 4000, 0, Size, false},
        {"totals asked for a window inside", 300, 5300, 2000, 2500, false},
        {"prices reach past the positioning", 0, Size, 0, Size, false},
        {"changed after the list was made", 300, 5300, 0, Size, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Inputs in(300, 5000, false);
        ReversalPositioner rp(in.entry, in.add, in.exit, 1, 20, false);
        ASSERT_EQ(rp.set(0, Size), 0);
        if (c.change) {
            // A trade moved by a day: the list would name the old one.
            const int day = rp.trade_days()->begin()[10];
            rp.set_elem(day + 1, rp.get(day));
            rp.set_elem(day, 0);
            ASSERT_EQ(rp.trade_days(), nullptr);
        }
        Unlisted plain(rp);
        std::vector<float> prices(static_cast<std::size_t>(c.price_to - c.price_from));
        for (std::size_t k = 0; k < prices.size(); ++k)
            prices[k] = 100.0f + static_cast<float>((k * 7919) % 4000) / 16.0f;
        Series price(c.price_from, prices);

        UnitProfit listed_profit(rp, price, price, false, 0.5f), plain_profit(plain, price, price, false, 0.5f);
        ASSERT_EQ(listed_profit.set(0, Size), plain_profit.set(0, Size));
        expect_same_series(listed_profit, plain_profit);

        TotalPositionProfit listed_total, plain_total;
        listed_total.add_profits(c.from, c.to, listed_profit, rp, nullptr, nullptr);
        plain_total.add_profits(c.from, c.to, plain_profit, plain, nullptr, nullptr);
        EXPECT_GT(plain_total.num_trades(), 0);
        EXPECT_EQ(listed_total.wins(), plain_total.wins());
        EXPECT_EQ(listed_total.losses(), plain_total.losses());
        EXPECT_EQ(listed_total.holding_days(), plain_total.holding_days());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(listed_total.win_sum()), std::bit_cast<std::uint32_t>(plain_total.win_sum()));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(listed_total.loss_sum()),
                  std::bit_cast<std::uint32_t>(plain_total.loss_sum()));
        expect_same_series(listed_total, plain_total);
    }
}

// The positioner on crossings of random walks, which hand on maps, and on copies of them, which
// do not: the same range, flags, trades and list of trade days, with entry and exit valid every day
// or not, for an addition that is another crossing, the positioning that never trades or a plain
// positioning (which leaves the positioner to scan that input alone), over the whole range and a
// window inside it.
TEST(TradeDays, ThePositionerTradesTheSameWithAndWithoutItsInputsMaps) {
    const struct Case {
        const char* name;
        Missing missing; // of the prices the crossings compare
        int add;         // 0 another crossing, 1 the positioning that never trades, 2 a plain one
        int from, to;    // the window asked for
    } cases[] = {
        {"crossing addition, no day missing", Missing::none, 0, 0, Size},
        {"crossing addition, days missing", Missing::runs, 0, 0, Size},
        {"no addition, no day missing", Missing::none, 1, 0, Size},
        {"no addition, days missing", Missing::runs, 1, 0, Size},
        {"plain addition, no day missing", Missing::none, 2, 0, Size},
        {"plain addition, days missing", Missing::runs, 2, 0, Size},
        {"a window inside", Missing::none, 0, 1000, 5003},
        {"a window inside, days missing", Missing::runs, 1, 1001, 5000},
    };
    for (const Case& c : cases) {
        for (int days : {1, 3, 20}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(days);
            std::mt19937 random(static_cast<std::uint32_t>(days));
            const std::vector<float> prices = walk(random, Size - 5, Missing::none);
            Series price(5, c.missing == Missing::runs ? with_missing_runs(random, prices) : prices);
            Series level(5, lagging(prices, 4)), other(5, lagging(prices, 9));
            RealCross<std::greater<float>> up(price, level, -1);
            RealCross<std::less<float>> down(price, level, 1);
            RealCross<std::greater<float>> more(price, other, -1);
            ZeroSequence<Positioning> zero;
            for (Positioning* p : std::initializer_list<Positioning*>{&up, &down, &more})
                ASSERT_GT(p->set(0, Size), 0);
            Unlisted plain_up(up), plain_down(down), plain_more(more), plain_zero(zero);
            Positioning* const adds[] = {&more, &zero, &plain_more};
            Positioning* const plain_adds[] = {&plain_more, &plain_zero, &plain_more};
            ASSERT_NE(up.trade_day_map(), nullptr);
            ASSERT_EQ(plain_up.trade_day_map(), nullptr);

            ReversalPositioner mapped(up, *adds[c.add], down, 2, days, false);
            ReversalPositioner scanned(plain_up, *plain_adds[c.add], plain_down, 2, days, false);
            ASSERT_EQ(mapped.set(c.from, c.to), 0);
            ASSERT_EQ(scanned.set(c.from, c.to), 0);
            ASSERT_EQ(mapped.begin(), scanned.begin());
            ASSERT_EQ(mapped.end(), scanned.end());
            EXPECT_GT(scanned.trade_days()->count, 100);
            for (int i = mapped.begin(); i < mapped.end(); ++i) {
                ASSERT_EQ(mapped.is_valid(i), scanned.is_valid(i)) << i;
                ASSERT_EQ(mapped.get(i), scanned.get(i)) << i;
            }
            EXPECT_EQ(std::vector<int>(mapped.trade_days()->begin(), mapped.trade_days()->end()),
                      std::vector<int>(scanned.trade_days()->begin(), scanned.trade_days()->end()));
        }
    }
}

} // namespace
