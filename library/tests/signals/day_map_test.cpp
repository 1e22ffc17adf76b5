// The bit map of days answers every "next trade from here" as a scan day by day does,
// and counts a stretch's valid days as a count day by day does, over ranges that start and end
// inside and on the edges of its words; the list of the days holds what such a scan finds.
#include "indicator_nodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace ledra::detail {
namespace {

constexpr int Size = RealSequence::Size;

struct Range {
    int from, to;
};
const Range ranges[] = {{0, Size},        {0, 1},     {1, 63},    {15, 17},   {63, 65},
                        {64, 128},        {100, 1000}, {5000, Size}, {Size - 1, Size}, {Size - 17, Size - 3},
                        {300, 300},       {301, 300}};

// The first day of [from, to) the positioning trades on, valid and not 0, day by day; to, or from
// when from is past to.
int next_trade(const short* u, const std::uint8_t* missing, int from, int to) {
    while (from < to && (missing[from] != 0 || u[from] == 0))
        ++from;
    return from;
}

// Trades a week or two apart, a few days missing, some trades on missing days (which are none).
struct Positioning {
    std::vector<short> units = std::vector<short>(Size);
    std::vector<std::uint8_t> missing = std::vector<std::uint8_t>(Size);
    Positioning() {
        std::mt19937 random(7);
        for (int i = 0; i < Size; ++i) {
            units[i] = random() % 9 == 0 ? static_cast<short>(static_cast<int>(random() % 5) - 2) : 0;
            missing[i] = random() % 13 == 0;
        }
        units[Size - 1] = 1;
        missing[Size - 1] = 0;
    }
};

TEST(DayMap, NextTradeAnswersAsTheScanOverEveryRange) {
    const Positioning p;
    for (const Range& r : ranges) {
        const DayMap days = DayMap::trades(p.units.data(), p.missing.data(), r.from, r.to);
        for (int from = r.from; from <= r.to + 1; ++from) {
            ASSERT_EQ(days.next(from), next_trade(p.units.data(), p.missing.data(), from, r.to))
                << "range " << r.from << ".." << r.to << " from " << from;
            // Asked up to a day short of the end: nothing past it is answered.
            for (int to : {from, from + 1, from + 9, from + 70}) {
                if (to > r.to) continue;
                ASSERT_EQ(days.next(from, to), next_trade(p.units.data(), p.missing.data(), from, to))
                    << "range " << r.from << ".." << r.to << " from " << from << " to " << to;
            }
        }
    }
}

TEST(DayMap, CountsTheValidDaysOfEveryStretch) {
    const Positioning p;
    for (const Range& r : ranges) {
        const DayMap valid = DayMap::valid(p.missing.data(), r.from, r.to);
        for (int from = r.from; from <= r.to; from += 37)
            for (int to = from; to <= r.to; to += to - from < 80 ? 1 : 61) {
                int expected = 0;
                for (int d = from; d < to; ++d)
                    expected += p.missing[d] == 0;
                ASSERT_EQ(valid.count(from, to), expected) << "stretch " << from << ".." << to;
            }
    }
}

TEST(DayMap, DaysHeldWithoutAPrice) {
    const Positioning p;
    std::vector<std::uint8_t> price_missing(Size, 0);
    for (int d : {3, 64, 65, 700, Size - 1})
        price_missing[d] = 1;
    const DayMap unpriced = DayMap::held_without(p.missing.data(), price_missing.data(), 0, Size);
    for (int from = 0; from < Size; from += 5) {
        int expected = from;
        while (expected < Size && (p.missing[expected] != 0 || price_missing[expected] == 0))
            ++expected;
        ASSERT_EQ(unpriced.next(from), expected) << from;
    }
}

TEST(DayList, ListsTheTradeDaysOfEveryRangeInOrder) {
    const Positioning p;
    for (const Range& r : ranges) {
        std::vector<int> expected;
        for (int d = r.from; d < r.to; ++d)
            if (p.missing[d] == 0 && p.units[d] != 0) expected.push_back(d);
        const DayList<std::int16_t> days(p.units.data(), p.missing.data(), r.from, r.to);
        EXPECT_EQ(std::vector<int>(days.begin(), days.end()), expected) << "range " << r.from << ".." << r.to;
    }
}

// The signal days of three inputs: a day any of them trades on, once.
TEST(DayList, ListsTheDaysAnyOfThreeTradesOn) {
    const Positioning a;
    std::vector<short> b(Size, 0), c(Size, 0);
    std::vector<std::uint8_t> b_missing(Size, 0), c_missing(Size, 1);
    for (int d : {0, 5, 63, 64, 1000, Size - 1})
        b[d] = -1;
    for (int d : {5, 6, 2000}) {
        c[d] = 2;
        c_missing[d] = 0;
    }
    c[7] = 1; // missing: no trade
    for (const Range& r : ranges) {
        std::vector<int> expected;
        for (int d = r.from; d < r.to; ++d)
            if ((a.missing[d] == 0 && a.units[d] != 0) || b[d] != 0 || (c_missing[d] == 0 && c[d] != 0))
                expected.push_back(d);
        const DayList<int> days(DayMap::trades_of_any(a.units.data(), a.missing.data(), b.data(), b_missing.data(),
                                                      c.data(), c_missing.data(), r.from, r.to),
                                r.from, r.to);
        EXPECT_EQ(std::vector<int>(days.begin(), days.end()), expected) << "range " << r.from << ".." << r.to;
    }
}

TEST(DayMap, WithoutTradesEveryAnswerIsTheEnd) {
    const std::vector<short> units(Size, 0);
    const std::vector<std::uint8_t> missing(Size, 0);
    const DayMap days = DayMap::trades(units.data(), missing.data(), 10, 4000);
    EXPECT_EQ(days.next(10), 4000);
    EXPECT_EQ(days.next(3999), 4000);
    EXPECT_EQ(days.next(4000), 4000);
}

} // namespace
} // namespace ledra::detail
