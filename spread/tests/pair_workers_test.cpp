// The search's pairs computed ahead on several threads and taken in order: each pair's signals
// come back whole and in order whatever the threads and chunks, a failure in its turn, and the
// workers stop when the taking stops midway.
#include "engine/pair_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace corspr;

namespace {

TEST(PairWorkers, GiveEveryPairsSignalsOnceAndInOrder) {
    const struct Case {
        std::size_t pairs;
        int workers;
        std::size_t chunk;
        std::size_t taken; // the taking stops there
        std::size_t failing;
    } cases[] = {
        {0, 3, 4, 0, 99},      {1, 1, 4, 1, 99},       {5000, 1, 7, 5000, 99},    {5000, 3, 7, 5000, 4321},
        {5000, 6, 1, 5000, 0}, {999, 5, 64, 999, 998}, {5000, 4, 3, 1234, 99999},
    };
    for (const Case& k : cases) {
        std::vector<std::atomic<int>> computed(k.pairs);
        std::atomic<int> bad_worker{0};
        {
            PairWorkers workers(
                k.pairs, k.workers,
                [&](int w, std::size_t i, std::vector<PairSignal>& signals) {
                    if (w < 0 || w >= k.workers) ++bad_worker;
                    ++computed[i];
                    if (i == k.failing) throw std::runtime_error("pair");
                    for (int s = 0; s < static_cast<int>(i % 4); ++s)
                        signals.push_back({static_cast<int>(i), s});
                },
                k.chunk);
            for (std::size_t i = 0; i < k.taken; ++i) {
                if (i == k.failing) {
                    EXPECT_THROW(workers.take(i), std::runtime_error);
                    continue;
                }
                const auto signals = workers.take(i);
                ASSERT_EQ(signals.size(), i % 4) << i;
                for (std::size_t s = 0; s < signals.size(); ++s) {
                    ASSERT_EQ(signals[s].position, static_cast<int>(i));
                    ASSERT_EQ(signals[s].value, static_cast<int>(s));
                }
            }
        }
        // Every pair taken was computed once; none twice, also after a stop midway.
        for (std::size_t i = 0; i < k.pairs; ++i) {
            if (i < k.taken) {
                ASSERT_EQ(computed[i].load(), 1) << i;
            }
            ASSERT_LE(computed[i].load(), 1) << i;
        }
        EXPECT_EQ(bad_worker.load(), 0);
    }
}

} // namespace
