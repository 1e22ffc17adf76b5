// A main window's saved rectangle: its correction onto the screen, the tracker of its normal
// rectangle and the profile's "Geometry" values.
#include <platform/settings_store.h>
#include <platform/ui/frame_geometry.h>

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

// Checks the window rectangle as plain numbers, with no window or display: the screen size is
// passed in and the tracker's events are called by hand. The later tests write to the user's
// settings and read back through the same correction, so a saved position can return changed.
// SavedGeometry clears its profile before each test, which keeps the results independent of order.
TEST(FrameGeometry, SavedRectangleStaysReachableOnTheScreen) {
    struct Case {
        FrameRect saved;
        FrameRect shown;
    };
    // x and y are corrected separately, and the size stays as saved. A rectangle wholly past an
    // edge goes to 0 on that axis: x -300 with width 200 ends at -100, so x becomes 0. One partly
    // on screen stays, and so does one starting exactly at 1920,1080. A width of 0 leaves x alone
    // even at -50.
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
    // Moves and sizes that arrive while maximized describe the full-screen window, so they must
    // not replace 30,40 800x600.
    tracker.on_move(0, 0);
    tracker.on_size(1920, 1080);
    EXPECT_EQ(tracker.normal(), (FrameRect{30, 40, 800, 600}));
    EXPECT_TRUE(tracker.maximized());
    tracker.on_maximize(false);
    tracker.on_iconize(true);
    // Windows parks a minimised window at -32000,-32000; saving that would lose the real position.
    tracker.on_move(-32000, -32000);
    EXPECT_EQ(tracker.normal(), (FrameRect{30, 40, 800, 600}));
    tracker.on_iconize(false);
    // With both states off, sizes count again, and the position from before is kept.
    tracker.on_size(700, 500);
    EXPECT_EQ(tracker.normal(), (FrameRect{30, 40, 700, 500}));
}

class SavedGeometry : public ::testing::Test {
protected:
    void SetUp() override { platform::settings::delete_tree(platform::Hive::User, profile_.key("")); }
    platform::Profile profile_{"GeometryTest"};
};

TEST_F(SavedGeometry, NothingSavedGivesTheDefaultSizeAndTheToolkitsPlace) {
    const SavedFrameRect saved = read_saved_frame_rect(profile_, 900, 650, 1920, 1080);
    EXPECT_EQ(saved.rect, (FrameRect{0, 0, 900, 650}));
    // The flags tell a position that was never saved from a saved 0, as the rectangle reads 0,0
    // either way.
    EXPECT_FALSE(saved.x_saved);
    EXPECT_FALSE(saved.y_saved);
}

TEST_F(SavedGeometry, TheWrittenRectangleComesBackKeptOnTheScreen) {
    write_saved_frame_rect(profile_, {30, 40, 800, 600}, true);
    // The fallback of -1 tells a missing value from a written 0 or 1.
    EXPECT_EQ(profile_.get_int("Geometry", "Maximized", -1), 1);
    SavedFrameRect saved = read_saved_frame_rect(profile_, 900, 650, 1920, 1080);
    EXPECT_EQ(saved.rect, (FrameRect{30, 40, 800, 600}));
    EXPECT_TRUE(saved.x_saved && saved.y_saved);
    // A smaller screen than the one it was saved on: the window comes back onto it.
    write_saved_frame_rect(profile_, {1500, 40, 800, 600}, false);
    EXPECT_EQ(profile_.get_int("Geometry", "Maximized", -1), 0);
    // 1500 lies past the 1024 wide screen, so x becomes 0, while y 40 still fits and stays.
    saved = read_saved_frame_rect(profile_, 900, 650, 1024, 768);
    EXPECT_EQ(saved.rect, (FrameRect{0, 40, 800, 600}));
    // Only the width saved: the position stays the toolkit's.
    platform::settings::delete_tree(platform::Hive::User, profile_.key(""));
    // Each value falls back separately: width 500 is read, height takes the default 650.
    profile_.write_int("Geometry", "Width", 500);
    saved = read_saved_frame_rect(profile_, 900, 650, 1920, 1080);
    EXPECT_EQ(saved.rect, (FrameRect{0, 0, 500, 650}));
    EXPECT_FALSE(saved.x_saved || saved.y_saved);
}

} // namespace
