// The user list loaded as the program loads it: ProgIDs from the profile section "UsersIndicator"
// and the real plug-in bridge, against the test plug-in registered in the test's own settings.
#include "model/activex_indicator_binder.h"
#include "model/profile_user_indicators.h"

#include "test_indicator.h"

#include <platform/com/runtime.h>
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace chart {
namespace {

TEST(UserIndicatorsFromProfile, BindsEachListedPlugin) {
    const char* bin = std::getenv("CORVANE_BIN_DIR");
    void* module = platform::com::load_module(std::string(bin ? bin : ".") + "/../lib/test_indicator_plugin.so");
    ASSERT_NE(module, nullptr);
    auto reg = reinterpret_cast<DllRegisterServerFunction>(platform::com::module_symbol(module, "DllRegisterServer"));
    auto set_up =
        reinterpret_cast<TestIndicatorSetUpFunction>(platform::com::module_symbol(module, "TestIndicatorSetUp"));
    ASSERT_TRUE(reg && set_up);
    ASSERT_EQ(reg(), S_OK);
    TestIndicatorSetup setup;
    setup.num_params = 2;
    set_up(&setup);

    const platform::Profile profile("Lumetra");
    ASSERT_TRUE(profile.write_string("UsersIndicator", "1", test_indicator_prog_id));
    ASSERT_TRUE(profile.write_string("UsersIndicator", "2", "No.Such.Plug"));
    ASSERT_TRUE(profile.write_string("UsersIndicator", "3", test_indicator_prog_id));

    testing_support::MessageBoxRecorder boxes;
    ProfileUserIndicators source(profile);
    ActiveXIndicatorBinder binder;
    UserIndicatorList list;
    LoadUserIndicators(source, binder, list);

    ASSERT_EQ(list.size(), 2u);
    for (const UserIndicatorEntry& e : list.entries()) {
        EXPECT_EQ(e.progId, test_indicator_prog_id);
        EXPECT_EQ(e.description, "テスト指標");
        EXPECT_EQ(e.defaults[0], 0);
        EXPECT_EQ(e.defaults[1], 0);
        EXPECT_EQ(e.defaults[2], AbsentParameter);
        EXPECT_STREQ(e.captions[0], "引数");
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("No.Such.Plug を登録できません: 800401f3\n"), std::string::npos);
    // Every plug-in was released: the thread's COM initialisation is balanced.
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

} // namespace
} // namespace chart
