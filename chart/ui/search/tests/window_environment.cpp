// The toolkit of the search windows' tests, started once in the test process.
#include <testing/window_session.h>

#include <gtest/gtest.h>

namespace {

class WxEnvironment : public ::testing::Environment {
public:
    void SetUp() override { testing_support::start_wx_in_process("chart_search_views_window_test"); }
    void TearDown() override { testing_support::end_wx_in_process(); }
};
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

} // namespace
