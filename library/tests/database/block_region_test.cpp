/*
 * Checks that BlockRegion hands out aligned blocks that do not overlap, takes them back and reuses
 * them by size class. The tests fill blocks with known bytes and read them back, so that two
 * owners of the same memory would show, and compare addresses to see which block a request got. A
 * request that does not fit gives null, and a release tells by its result whether the pointer was
 * one of the region's blocks.
 */
#include "block_region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using ledra::detail::BlockRegion;

namespace {

constexpr std::size_t MB = std::size_t(1) << 20;

TEST(BlockRegion, BlocksAreAlignedApartAndTakenAgainBySize)
{
    BlockRegion region(4 * MB);
    // A float sequence, a short one, an instrument's days: three size classes.
    const std::size_t sizes[] = {41024, 24640, 163872, 41024, 24640};
    std::vector<std::pair<char*, std::size_t>> blocks;
    for (std::size_t size : sizes) {
        auto* p = static_cast<char*>(region.allocate(size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
        // Each block is filled with its own number, and all are checked only after the last is
        // filled, so an overlap with any later block shows.
        std::memset(p, static_cast<int>(blocks.size() + 1), size);
        blocks.emplace_back(p, size);
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto [p, size] = blocks[i];
        EXPECT_EQ(std::count(p, p + size, static_cast<char>(i + 1)), static_cast<long>(size)) << "block " << i;
    }

    // A released block serves the next request of its size class, and only of that class.
    ASSERT_TRUE(region.release(blocks[0].first));
    // Both blocks of this size are still held, so the request needs a new one and must not take
    // the larger free block.
    void* other = region.allocate(24640);
    EXPECT_NE(other, blocks[0].first);
    EXPECT_EQ(region.allocate(41000), blocks[0].first);

    // Pointers that are not the region's blocks are refused and left alone.
    auto heap = std::make_unique<char[]>(64);
    char local[64];
    EXPECT_FALSE(region.release(heap.get()));
    EXPECT_FALSE(region.release(local));
    EXPECT_FALSE(region.release(nullptr));
    EXPECT_EQ(region.allocate(5 * MB), nullptr);
}

TEST(BlockRegion, AFullRegionRefusesUntilABlockComesBack)
{
    BlockRegion region(2 * MB);
    std::vector<void*> taken;
    while (void* p = region.allocate(100 * 1024))
        taken.push_back(p);
    // 100 KB and its header round up to 101 KB: twenty such blocks fit in 2 MB.
    EXPECT_EQ(taken.size(), 20u);
    EXPECT_EQ(region.allocate(100 * 1024), nullptr);
    // A block from the middle shows that any released block can be reused, not just the last one
    // taken.
    ASSERT_TRUE(region.release(taken[7]));
    EXPECT_EQ(region.allocate(100 * 1024), taken[7]);
}

TEST(BlockRegion, AZeroedBlockIsZeroAlsoWhenTakenAgain)
{
    BlockRegion region(2 * MB);
    constexpr std::size_t Size = 200 * 1024;
    auto* fresh = static_cast<unsigned char*>(region.allocate_zeroed(Size));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(std::count(fresh, fresh + Size, 0), static_cast<long>(Size));
    // Dirties the block, so that the second request must really clear it instead of relying on
    // fresh memory.
    std::memset(fresh, 0xA5, Size);
    ASSERT_TRUE(region.release(fresh));
    auto* again = static_cast<unsigned char*>(region.allocate_zeroed(Size));
    ASSERT_EQ(again, fresh);
    EXPECT_EQ(std::count(again, again + Size, 0), static_cast<long>(Size));
}

TEST(BlockRegion, ThreadsNeverHoldTheSameBlock)
{
    // Four blocks at most are held at once, far less than 8 MB, so a null below counts as an
    // error.
    BlockRegion region(8 * MB);
    constexpr int Threads = 4;
    // Each thread counts in its own element, so the counters need no lock.
    std::vector<int> broken(Threads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&, t] {
            // Two threads share each size and so compete for the same released blocks.
            const std::size_t size = t % 2 ? 41024 : 24640;
            for (int i = 0; i < 2000; ++i) {
                auto* p = static_cast<unsigned char*>(region.allocate(size));
                if (p == nullptr) {
                    ++broken[t];
                    continue;
                }
                std::memset(p, t + 1, size);
                // Gives the other threads a chance to overwrite the block before it is checked.
                std::this_thread::yield();
                if (p[0] != t + 1 || p[size / 2] != t + 1 || p[size - 1] != t + 1) ++broken[t];
                region.release(p);
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(broken, std::vector<int>(Threads, 0));
}

} // namespace
