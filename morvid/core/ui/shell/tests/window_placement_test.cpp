// Where the main window opens and what closing it leaves in "WindowInfo-Summary".
#include "rules/window_placement.h"

#include <platform/settings_store.h>

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

using morvid::PAppProfile;
using morvid::WindowRect;
using platform::ui::FrameRect;

// A fixed screen keeps the expected numbers exact: an 800 wide window can start at 1280 - 800 =
// 480 at most.
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 1024;

// Turns a size into right and bottom edges, as the rectangle is kept. A height of -5 gives a
// bottom above the top, which is how the invalid sizes are made.
WindowRect Stored(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

TEST(MainWindowPlacement, AStoredRectangleIsKeptOnTheScreen) {
    // The size is cut to the screen first, then the position is moved until the window fits. Width
    // 2000 becomes 1280, which leaves only x = 0; top 900 with height 300 would end at 1200, so it
    // moves up to 1024 - 300 = 724. A left edge of -32767 is still a position and is moved to 0,
    // while -32768 already means that none is stored.
    struct Case {
        WindowRect stored;
        std::optional<FrameRect> placed; // none: the system places the window
    } cases[] = {
        {Stored(100, 50, 800, 600), FrameRect{100, 50, 800, 600}},
        {Stored(5000, 50, 800, 600), FrameRect{480, 50, 800, 600}},
        {Stored(-50, 50, 800, 600), FrameRect{0, 50, 800, 600}},
        {Stored(100, 50, 2000, 600), FrameRect{0, 50, 1280, 600}},
        {Stored(100, 900, 800, 300), FrameRect{100, 724, 800, 300}},
        {Stored(100, -20, 800, 1100), FrameRect{100, 0, 800, 1024}},
        {Stored(-32767, 50, 800, 600), FrameRect{0, 50, 800, 600}},
        {Stored(-32768, 50, 800, 600), std::nullopt},
        {Stored(INT_MIN, INT_MIN, 0, 0), std::nullopt},
        // A size that is not positive cannot be a window's: the system places it.
        {Stored(100, 50, 0, 600), std::nullopt},
        {Stored(100, 50, 800, -5), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(morvid::PlaceMainWindow(c.stored, SCREEN_WIDTH, SCREEN_HEIGHT), c.placed)
            << c.stored.left << "," << c.stored.top << " " << c.stored.right - c.stored.left << "x"
            << c.stored.bottom - c.stored.top;
    }
}

// The user's settings tree is deleted before each test, so no test reads values an earlier one
// stored.
class WindowInfoTest : public ::testing::Test {
protected:
    void SetUp() override { platform::settings::delete_tree(platform::Hive::User, "Software\\Corvane\\MorvidFutures"); }
    // INT_MIN marks a missing value, so an expected 0 cannot be met by a value that was never
    // written. Inside the fixture this name hides the free function that builds rectangles.
    int Stored(const char* value) { return profile_.get_int("WindowInfo-Summary", value, INT_MIN); }

    platform::Profile profile_{morvid::PROFILE_APPLICATION};
};

TEST_F(WindowInfoTest, StoredStatesOutOfRangeReadAsTheirDefaults) {
    struct Case {
        int maximized, child_maximized, action_bar;
        // The main window keeps 2, 3 and 5, but a child window only 3 and 5: a stored 2 reads as 5
        // in the last row. For the action bar any value but 0, even -1 or 7, means shown.
        int show, child_show;
        bool shown;
    } cases[] = {
        {2, 3, 1, 2, 3, true},
        {3, 5, 0, 3, 5, false},
        {5, 5, 7, 5, 5, true},
        {0, 1, -1, 5, 5, true},
        {9, 2, 0, 5, 5, false},
    };
    for (const Case& c : cases) {
        profile_.write_int("WindowInfo-Summary", "Maximized", c.maximized);
        profile_.write_int("WindowInfo-Summary", "ChildMaximized", c.child_maximized);
        profile_.write_int("WindowInfo-Summary", "ActionBar", c.action_bar);
        const morvid::WindowInfo info = morvid::ReadWindowInfo(profile_);
        EXPECT_EQ(info.show, c.show) << c.maximized;
        EXPECT_EQ(info.child_show, c.child_show) << c.child_maximized;
        EXPECT_EQ(info.action_bar, c.shown) << c.action_bar;
    }
    // Nothing stored: the system's placement, shown normally, the action bar shown.
    platform::settings::delete_tree(platform::Hive::User, "Software\\Corvane\\MorvidFutures");
    // The same profile object must now give the defaults, so it may not hold on to values read
    // before the tree was deleted.
    const morvid::WindowInfo fresh = morvid::ReadWindowInfo(profile_);
    EXPECT_FALSE(morvid::PlaceMainWindow(fresh.rect, SCREEN_WIDTH, SCREEN_HEIGHT));
    EXPECT_EQ(fresh.show, morvid::SHOW_NORMAL);
    EXPECT_TRUE(fresh.action_bar);
}

TEST_F(WindowInfoTest, ClosingStoresTheNormalRectangleAndTheState) {
    struct Case {
        const char* name;
        bool maximize, iconize, restore;
        int show;
    } cases[] = {
        {"normal", false, false, false, 5},
        {"maximized", true, false, false, 3},
        {"minimized", false, true, false, 2},
        {"maximized, then minimized", true, true, false, 2},
        {"minimized, then restored", false, true, true, 5},
    };
    for (const Case& c : cases) {
        PAppProfile profile;
        platform::ui::NormalRectTracker window({10, 20, 800, 600});
        // The normal rectangle follows these two events to 40, 30 and 900 x 700; the 10, 20 and
        // 800 x 600 it began with must not be stored.
        window.on_move(40, 30);
        window.on_size(900, 700);
        if (c.maximize) {
            // The maximized flag comes before the move and size events it causes. They then leave
            // the normal rectangle alone; in the other order 1280 x 1024 would be taken for the
            // normal size.
            window.on_maximize(true);
            window.on_move(0, 0);
            window.on_size(1280, 1024);
        }
        // Minimizing wins over maximizing in the stored state: both together give 2, not 3.
        // Undoing it on a window that was not maximized gives 5.
        if (c.iconize) window.on_iconize(true);
        if (c.restore) window.on_iconize(false);
        ASSERT_TRUE(morvid::WriteWindowInfo(profile, morvid::WindowInfoAtClose(window, 3, false))) << c.name;
        EXPECT_EQ(Stored("X"), 40) << c.name;
        EXPECT_EQ(Stored("Y"), 30) << c.name;
        EXPECT_EQ(Stored("Width"), 900) << c.name;
        EXPECT_EQ(Stored("Height"), 700) << c.name;
        EXPECT_EQ(Stored("Maximized"), c.show) << c.name;
        EXPECT_EQ(Stored("ChildMaximized"), 3) << c.name;
        EXPECT_EQ(Stored("ActionBar"), 0) << c.name;
    }
}

} // namespace
