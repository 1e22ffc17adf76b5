// The bit map of a positioning's trade days answers every "next trade from here" as the scan over
// the positioning does, over ranges that start and end inside and on the edges of its words.
#include "indicator_nodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace ledra::detail {
namespace {

TEST(TradeDays, AnswersAsTheScanOverEveryRange) {
    constexpr int Size = RealSequence::Size;
    std::vector<short> units(Size);
    std::vector<std::uint8_t> missing(Size);
    std::mt19937 random(7);
    // Trades a week or two apart, a few days missing, a trade on a missing day (which is none).
    for (int i = 0; i < Size; ++i) {
        units[i] = random() % 9 == 0 ? static_cast<short>(static_cast<int>(random() % 5) - 2) : 0;
        missing[i] = random() % 13 == 0;
    }
    units[Size - 1] = 1;
    missing[Size - 1] = 0;
    const struct {
        int from, to;
    } ranges[] = {{0, Size}, {0, 1}, {1, 63}, {15, 17}, {63, 65}, {64, 128}, {100, 1000}, {5000, Size},
                  {Size - 1, Size}, {Size - 17, Size - 3}, {300, 300}, {301, 300}};
    for (const auto& r : ranges) {
        const TradeDays days(units.data(), missing.data(), r.from, r.to);
        for (int from = r.from; from <= r.to + 1; ++from)
            ASSERT_EQ(days.next(from), next_trade(units.data(), missing.data(), from, r.to))
                << "range " << r.from << ".." << r.to << " from " << from;
    }
}

TEST(TradeDays, WithoutTradesEveryAnswerIsTheEnd) {
    std::vector<short> units(RealSequence::Size, 0);
    std::vector<std::uint8_t> missing(RealSequence::Size, 0);
    const TradeDays days(units.data(), missing.data(), 10, 4000);
    EXPECT_EQ(days.next(10), 4000);
    EXPECT_EQ(days.next(3999), 4000);
    EXPECT_EQ(days.next(4000), 4000);
}

} // namespace
} // namespace ledra::detail
