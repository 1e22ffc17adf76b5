#include <platform/ui/instance_hand_over.h>

#include <platform/program_link.h>

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// A program that takes files (the chart viewer) is asked to come forward by the launcher as any
// other is: a raise is a hand-over without a file, every time it is asked.
TEST(HandOverLink, EveryRaiseComesForwardAsAHandOverWithoutAFile) {
    std::mutex guard;
    std::vector<std::string> opened;
    auto link = platform::ui::open_hand_over_link(
        "hand-over-raise-test", "Hand Over Raise Test",
        [&](const std::string& path) {
            std::lock_guard<std::mutex> lock(guard);
            opened.push_back(path);
        },
        [] {}, {});
    ASSERT_TRUE(link);
    auto peer = platform::find_program_by_title("Hand Over", true);
    ASSERT_TRUE(peer);
    EXPECT_TRUE(platform::raise_program(*peer));
    EXPECT_TRUE(platform::raise_program(*peer));
    EXPECT_TRUE(platform::send_request(*peer, {platform::LinkRequestKind::OpenFile, 0, "/tmp/a.lqg"}));
    std::lock_guard<std::mutex> lock(guard);
    EXPECT_EQ(opened, (std::vector<std::string>{"", "", "/tmp/a.lqg"}));
}

} // namespace
