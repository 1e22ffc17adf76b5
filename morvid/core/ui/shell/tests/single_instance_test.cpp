// One copy per user: a later start asks the running copy to come forward and ends.
#include "rules/single_instance.h"

#include <platform/ui/instance_hand_over.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

template <typename Check> bool Eventually(Check check) {
    for (int i = 0; i < 500; ++i) {
        if (check()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(SingleInstance, ALaterStartRaisesTheRunningCopyAndEnds) {
    morvid::InstanceStart first = morvid::TakeInstance("_FM_morvidf");
    ASSERT_TRUE(first.first);
    ASSERT_TRUE(first.lock);

    // Not registered yet: the later start ends doing nothing.
    EXPECT_FALSE(morvid::TakeInstance("_FM_morvidf").first);

    std::atomic<int> raised{0}, quit{0};
    auto link = platform::ui::open_raise_link(
        "_FM_morvidf", "Morvid商品版", [&raised] { ++raised; }, [&quit] { ++quit; }, {});
    ASSERT_TRUE(link);
    // The launcher finds the copy by the prefix of its title.
    auto found = platform::find_program_by_title("Morvid商品版", true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "_FM_morvidf");

    const morvid::InstanceStart later = morvid::TakeInstance("_FM_morvidf");
    EXPECT_FALSE(later.first);
    EXPECT_FALSE(later.lock);
    EXPECT_TRUE(Eventually([&raised] { return raised == 1; }));
    EXPECT_EQ(quit, 0);

    // Once the copy has ended (its lock gone), the next start is the first again.
    link.reset();
    first.lock.reset();
    EXPECT_TRUE(morvid::TakeInstance("_FM_morvidf").first);
}

} // namespace
