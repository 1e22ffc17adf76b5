// The toolkit of the search windows' tests, started once in the test process.
#include <testing/window_session.h>

#include <gtest/gtest.h>

namespace {

[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("chart_search_views_window_test");

} // namespace
