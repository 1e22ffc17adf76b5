// Loading the user's indicator plug-ins from the profile, with a fake profile and fake plug-ins.
#include "model/user_indicators.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace chart {
namespace {

// A key missing from the map reads as an empty string, which is what ends the loader's walk, so a
// test makes a gap by leaving a number out.
class FakeProfile : public UserIndicatorProfile {
public:
    explicit FakeProfile(std::map<int, std::string> values) : values_(std::move(values)) {}
    std::string prog_id(int key) override {
        auto it = values_.find(key);
        return it == values_.end() ? std::string() : it->second;
    }

private:
    std::map<int, std::string> values_;
};

// A plug-in as the fake binder answers for it; a failure code of 0 means success.
struct FakePlugin {
    HRESULT bind = S_OK;
    long num_params = 0;
    HRESULT num_params_failure = S_OK;
    // The three values differ, so a value stored in the wrong position fails the comparison of
    // defaults.
    double params[3] = {1, 2, 3};
    HRESULT param_failure[3] = {S_OK, S_OK, S_OK};
    std::string description = "plug-in";
    HRESULT description_failure = S_OK;
};

// Answers for one plug-in at a time. A successful bind points bound_ at the map's entry, the
// getters read through it without a check, and release sets it back to null, so the getters may be
// called only between the two.
class FakeBinder : public IndicatorPluginBinder {
public:
    explicit FakeBinder(std::map<std::string, FakePlugin> plugins) : plugins_(std::move(plugins)) {}
    HRESULT bind(const std::string& progId) override {
        auto it = plugins_.find(progId);
        if (it == plugins_.end()) return static_cast<HRESULT>(0x800401F3);
        // Both failure paths return before bound_ and binds change, so binds counts successful
        // binds only and a failed one needs no release.
        if (FAILED(it->second.bind)) return it->second.bind;
        bound_ = &it->second;
        ++binds;
        return S_OK;
    }
    HRESULT get_num_params(long& value) override {
        if (FAILED(bound_->num_params_failure)) return bound_->num_params_failure;
        value = bound_->num_params;
        return S_OK;
    }
    HRESULT get_param(int k, double& value) override {
        // k counts from 1 and the arrays from 0: k = 3 reads params[2].
        if (FAILED(bound_->param_failure[k - 1])) return bound_->param_failure[k - 1];
        value = bound_->params[k - 1];
        return S_OK;
    }
    HRESULT get_description(std::string& text) override {
        if (FAILED(bound_->description_failure)) return bound_->description_failure;
        text = bound_->description;
        return S_OK;
    }
    void release() override {
        bound_ = nullptr;
        ++releases;
    }

    int binds = 0;
    int releases = 0;

private:
    std::map<std::string, FakePlugin> plugins_;
    // Points into plugins_, which is not changed after construction, so the address stays valid.
    FakePlugin* bound_ = nullptr;
};

// Key 3 is missing, so the walk stops there and D.Plug under key 4 is not reached, although the
// binder could bind it.
TEST(UserIndicators, KeysUpToTheFirstEmptyOne) {
    FakeProfile profile({{1, "A.Plug"}, {2, "B.Plug"}, {4, "D.Plug"}});
    FakeBinder binder({{"A.Plug", {}}, {"B.Plug", {}}, {"D.Plug", {}}});
    UserIndicatorList list;
    LoadUserIndicators(profile, binder, list);
    EXPECT_TRUE(list.loaded());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].progId, "A.Plug");
    EXPECT_EQ(list[1].progId, "B.Plug");
    EXPECT_EQ(binder.releases, binder.binds);

    list.clear();
    EXPECT_FALSE(list.loaded());
    EXPECT_EQ(list.size(), 0u);
}

// Two of the four plug-ins drop out in different ways: Bad.Plug is unknown to the binder, while
// Silent.Plug binds but fails to give its parameter count. Good.Two therefore moves from key 4 to
// index 1.
TEST(UserIndicators, FailedBindIsReportedAndShiftsTheIds) {
    FakePlugin silent;
    silent.num_params_failure = E_FAIL;
    FakeProfile profile({{1, "Good.One"}, {2, "Bad.Plug"}, {3, "Silent.Plug"}, {4, "Good.Two"}});
    FakeBinder binder({{"Good.One", {}}, {"Silent.Plug", silent}, {"Good.Two", {}}});
    testing_support::MessageBoxRecorder boxes;
    UserIndicatorList list;
    LoadUserIndicators(profile, binder, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].progId, "Good.Two"); // id IndicatorCount + 1
    // One box for two missing plug-ins: only the failed bind is reported.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "指標の初期設定");
    EXPECT_EQ(boxes.boxes()[0].text, "IndicatorPlug クラス Bad.Plug を登録できません: 800401f3\n"
                                     "「ツール」メニューの「設定」コマンドで IndicatorPlug から登録し直してください。");
    EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Warning);
    // Three binds and three releases: Silent.Plug must be released too, although it gets no entry.
    EXPECT_EQ(binder.releases, binder.binds);
}

TEST(UserIndicators, EntryFromTheParameterCountAndDescription) {
    struct Case {
        const char* name;
        FakePlugin plugin;
        double defaults[3];
        bool caption;
        std::string description;
    };
    // Each plug-in sets only what its case is about; the rest keeps the values 1, 2, 3 and the
    // description "plug-in".
    FakePlugin none;
    none.num_params = 0;
    FakePlugin two;
    two.num_params = 2;
    // The third value stays readable as 3, but a count of 2 must leave that default absent.
    two.params[1] = 1.5;
    FakePlugin many;
    // A count of 7 is cut to 3, so the third parameter is still asked for; its failed read gives
    // 0, not AbsentParameter.
    many.num_params = 7;
    many.param_failure[2] = E_FAIL;
    FakePlugin negative;
    // A count below zero acts as none, and the unreadable description falls back to the ProgID.
    negative.num_params = -1;
    negative.description_failure = E_FAIL;
    const std::vector<Case> cases = {
        {"none", none, {AbsentParameter, AbsentParameter, AbsentParameter}, false, "plug-in"},
        {"two", two, {1, 1.5, AbsentParameter}, true, "plug-in"},
        {"many", many, {1, 2, 0}, true, "plug-in"}, // an unreadable value starts at 0
        {"negative", negative, {AbsentParameter, AbsentParameter, AbsentParameter}, false, "negative"},
    };
    for (const Case& c : cases) {
        // The case name doubles as the ProgID, which is why the last case expects the description
        // "negative".
        FakeProfile profile({{1, c.name}});
        FakeBinder binder({{c.name, c.plugin}});
        UserIndicatorList list;
        LoadUserIndicators(profile, binder, list);
        ASSERT_EQ(list.size(), 1u) << c.name;
        const UserIndicatorEntry& e = list[0];
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(e.defaults[k], c.defaults[k]) << c.name << ' ' << k;
        if (c.caption) {
            EXPECT_STREQ(e.captions[0], "引数") << c.name;
        } else {
            EXPECT_EQ(e.captions[0], nullptr) << c.name;
        }
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(e.captions[k], nullptr) << c.name;
        EXPECT_EQ(e.baseLevel, 0);
        EXPECT_EQ(e.scriptWriter, nullptr);
        EXPECT_EQ(e.labelWriter, nullptr);
        EXPECT_EQ(e.description, c.description) << c.name;
    }
}

} // namespace
} // namespace chart
