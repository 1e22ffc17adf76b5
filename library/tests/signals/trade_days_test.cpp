// The positioner lists its trade days as it walks them, and the nodes that read its trades take
// that list instead of looking for the days again: the list must hold exactly the days a scan
// finds, go as soon as anything changes the values or flags, and the readers must come out the
// same with and without it, over every part of its range.
#include "series_fixture.h"

#include <ledra/position_combinators.h>
#include <ledra/position_profit.h>
#include <ledra/total_position_profit.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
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

// Exposes the members a computation changes its own values with.
class Changed : public ReversalPositioner {
public:
    using ReversalPositioner::ReversalPositioner;
    void copy_from(const Positioning& p) { copy(p); }
    void flags_from(const Positioning& p) { copy_invalid_flags(p); }
    void zero() { zero_all(); }
    void all_valid() { validate_all(); }
    void none_valid() { invalidate_all(); }
    void missing_where(const Positioning& p) { set_common_invalid(p); }
};

TEST(TradeDays, EveryChangeOfTheValuesOrFlagsDropsTheList) {
    Inputs in(100, 3000, false);
    const struct {
        const char* name;
        std::function<void(Changed&)> change;
    } changes[] = {
        {"set_elem", [](Changed& p) { p.set_elem(500, 3); }},
        {"vvbegin", [](Changed& p) { (void)p.vvbegin(500); }},
        {"+= constant", [](Changed& p) { p += short(1); }},
        {"-= constant", [](Changed& p) { p -= short(1); }},
        {"*= constant", [](Changed& p) { p *= short(2); }},
        {"/= constant", [](Changed& p) { p /= short(2); }},
        {"abs", [](Changed& p) { p.abs(); }},
        {"negate", [](Changed& p) { p.negate(); }},
        {"square", [](Changed& p) { p.square(); }},
        {"+= series", [&in](Changed& p) { p += in.exit; }},
        {"-= series", [&in](Changed& p) { p -= in.exit; }},
        {"*= series", [&in](Changed& p) { p *= in.exit; }},
        {"/= series", [&in](Changed& p) { p /= in.exit; }},
        {"drop_rate", [&in](Changed& p) { p.drop_rate(in.exit); }},
        {"shift_backward", [](Changed& p) { p.shift_backward(3); }},
        {"shift_forward", [](Changed& p) { p.shift_forward(3); }},
        {"drop_duplicates", [&in](Changed& p) { p.drop_duplicates(in.exit, 1, 2); }},
        {"copy", [&in](Changed& p) { p.copy_from(in.exit); }},
        {"copy_invalid_flags", [&in](Changed& p) { p.flags_from(in.exit); }},
        {"zero_all", [](Changed& p) { p.zero(); }},
        {"validate_all", [](Changed& p) { p.all_valid(); }},
        {"invalidate_all", [](Changed& p) { p.none_valid(); }},
        {"set_common_invalid", [&in](Changed& p) { p.missing_where(in.exit); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        Changed p(in.entry, in.add, in.exit, 1, 20, false);
        ASSERT_EQ(p.set(0, Size), 0);
        ASSERT_NE(p.trade_days(), nullptr);
        c.change(p);
        EXPECT_EQ(p.trade_days(), nullptr);
        // A computation lists them again.
        p.clear_filled();
        ASSERT_EQ(p.set(0, Size), 0);
        EXPECT_NE(p.trade_days(), nullptr);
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

} // namespace
