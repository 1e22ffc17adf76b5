// morvids' first start over the demo database a newcomer gets: its default favourite "1001" is
// the demo's index futures, which have no stock prices, and the start says so instead of opening
// an empty window. Any wx assertion or GTK warning fails the test.
#include "morvids_window_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace morvids_window;

class MorvidsOnTheDemo : public MorvidsAsAUser {
protected:
    void SetUp() override {
        MorvidsAsAUser::SetUp();
        // A newcomer: no favourites stored, so the default "1001".
        platform::settings::delete_tree(platform::Hive::User, PROFILE_KEY);
    }
};

TEST_F(MorvidsOnTheDemo, AFirstStartSaysWhyItsDefaultFavouriteOpensNothing) {
    WindowSession session;
    ASSERT_TRUE(session.ready());
    WindowProgram& morvids = session.start("morvids");
    ASSERT_TRUE(morvids.wait_for_window(BOX, 60000)) << morvids.errors().substr(0, 3000);
    Answer(session, morvids, "銘柄[1001]の株価がデータベースにありません。");
    // The main window stands alone, and a stock of the demo opens from the open dialog.
    EXPECT_EQ(MainWindow(morvids)->title, MAIN);
    RunFromMenu(session, morvids, "f", 57601);
    ASSERT_TRUE(morvids.wait_for_window("開く"));
    testing_support::expect_texts_fit(morvids, "開く");
    session.press_keys("1 3 0 1");
    ASSERT_TRUE(session.click_control(morvids, "開く", OK));
    EXPECT_TRUE(MainWindow(morvids, MAIN + " - 1301")) << MainWindow(morvids)->title;
    ExpectMainTextsFit(morvids);
    Exit(session, morvids);
}

} // namespace
