// The search's pairs computed ahead on several threads and taken in order: each pair's signals
// come back whole and in order whatever the threads and chunks, a failure in its turn, and the
// workers stop when the taking stops midway.
#include "engine/pair_workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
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

// The workers started before the pairs are known, the pairs handed on a few at a time: each pair
// is computed once, after it was handed on, and taken in order; a search stopped while it still
// lists ends its workers without computing a pair it never handed on.
TEST(PairWorkers, ComputeOnlyPairsHandedOnAndGiveThemInOrder) {
    const struct Case {
        std::size_t pairs;
        int workers;
        std::size_t chunk;
        std::size_t step; // pairs handed on at a time
        bool closed;      // false: the listing stops midway and nothing is taken
    } cases[] = {
        {0, 4, 4, 1, true},     {1, 3, 16, 1, true},     {1000, 6, 16, 1, true}, {1000, 6, 16, 37, true},
        {999, 2, 7, 500, true}, {5000, 6, 16, 3, false}, {64, 6, 64, 64, true},
    };
    for (const Case& k : cases) {
        std::vector<std::atomic<int>> computed(k.pairs);
        std::atomic<std::size_t> handed{0};
        std::atomic<int> early{0};
        {
            PairWorkers workers(
                k.workers,
                [&](int, std::size_t i, std::vector<PairSignal>& signals) {
                    if (i >= handed.load()) ++early;
                    ++computed[i];
                    signals.push_back({static_cast<int>(i), 1});
                },
                k.chunk);
            const std::size_t listed = k.closed ? k.pairs : k.pairs / 2;
            for (std::size_t n = 0; n < listed;) {
                n = std::min(listed, n + k.step);
                handed.store(n);
                workers.add(n);
            }
            if (!k.closed) continue;
            workers.close();
            for (std::size_t i = 0; i < k.pairs; ++i) {
                const auto signals = workers.take(i);
                ASSERT_EQ(signals.size(), 1u) << i;
                ASSERT_EQ(signals[0].position, static_cast<int>(i));
            }
        }
        for (std::size_t i = 0; i < k.pairs; ++i) {
            if (k.closed) {
                ASSERT_EQ(computed[i].load(), 1) << i;
            }
            ASSERT_LE(computed[i].load(), 1) << i;
        }
        EXPECT_EQ(early.load(), 0) << k.pairs << ' ' << k.step;
    }
}

// Searches at once share the threads kept for the workers, and a search may start while the
// last one's workers are still ending: each search's pairs are all computed once, by workers of
// its own, and taken in order.
TEST(PairWorkers, SearchesAtOnceEachComputeTheirPairs) {
    constexpr int Searches = 3, Rounds = 20, Workers = 4;
    constexpr std::size_t Pairs = 400;
    std::atomic<int> wrong{0};
    std::vector<std::thread> searches;
    for (int s = 0; s < Searches; ++s)
        searches.emplace_back([&] {
            for (int round = 0; round < Rounds; ++round) {
                std::vector<std::atomic<int>> computed(Pairs);
                {
                    PairWorkers workers(
                        Pairs, Workers,
                        [&](int, std::size_t i, std::vector<PairSignal>& signals) {
                            ++computed[i];
                            signals.push_back({static_cast<int>(i), 1});
                        },
                        8);
                    for (std::size_t i = 0; i < Pairs; ++i) {
                        const auto signals = workers.take(i);
                        if (signals.size() != 1 || signals[0].position != static_cast<int>(i)) ++wrong;
                    }
                }
                for (std::size_t i = 0; i < Pairs; ++i)
                    if (computed[i].load() != 1) ++wrong;
            }
        });
    for (std::thread& search : searches)
        search.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
