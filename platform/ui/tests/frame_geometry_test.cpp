// A main window's saved rectangle: its correction onto the screen and the tracker of its normal
// rectangle.
#include <platform/ui/frame_geometry.h>

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

TEST(FrameGeometry, SavedRectangleStaysReachableOnTheScreen) {
    struct Case {
        FrameRect saved;
        FrameRect shown;
    };
    const Case cases[] = {
        {{5000, 10, 800, 600}, {0, 10, 800, 600}},        {{-50, 10, 0, 600}, {-50, 10, 0, 600}},
        {{-300, 10, 200, 600}, {0, 10, 200, 600}},        {{10, 2000, 800, 600}, {10, 0, 800, 600}},
        {{-100, -100, 800, 600}, {-100, -100, 800, 600}}, {{1920, 1080, 800, 600}, {1920, 1080, 800, 600}},
        {{10, -700, 800, 600}, {10, 0, 800, 600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(corrected_rect(c.saved, 1920, 1080), c.shown) << c.saved.x << "," << c.saved.y;
}

TEST(FrameGeometry, NormalRectangleIsKeptWhileMaximizedOrIconised) {
    NormalRectTracker tracker({10, 20, 640, 480});
    tracker.on_move(30, 40);
    tracker.on_size(800, 600);
    tracker.on_maximize(true);
    tracker.on_move(0, 0);
    tracker.on_size(1920, 1080);
    EXPECT_EQ(tracker.normal(), (FrameRect{30, 40, 800, 600}));
    EXPECT_TRUE(tracker.maximized());
    tracker.on_maximize(false);
    tracker.on_iconize(true);
    tracker.on_move(-32000, -32000);
    EXPECT_EQ(tracker.normal(), (FrameRect{30, 40, 800, 600}));
    tracker.on_iconize(false);
    tracker.on_size(700, 500);
    EXPECT_EQ(tracker.normal(), (FrameRect{30, 40, 700, 500}));
}

} // namespace
