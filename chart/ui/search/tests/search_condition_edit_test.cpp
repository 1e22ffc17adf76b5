/*
 * Drives the condition dialog's logic without a window. SearchConditionEdit is attached to a
 * ControlModel, which keeps the text, visibility, enabled state and focus of the controls and
 * passes selections back to OnSelection. Messages from OnOK are collected in boxes_, so a test can
 * choose and type, then compare the refusal, the focused control and the Result.
 */
#include "search/search_dialogs_condition.h"

#include "common/instrument/control_model.h"

#include <gtest/gtest.h>

#include <limits>

namespace chart {
namespace {

using namespace condition_ids;

class SearchConditionEditTest : public ::testing::Test {
protected:
    // Load comes first, so that OnInitDialog lays the given condition into the controls. With null
    // the dialog opens with nothing chosen.
    void Open(const SearchCondition* from) {
        if (from) edit_.Load(*from);
        controls_.on_selection = [this](int id) { edit_.OnSelection(id); };
        edit_.Attach(controls_);
        edit_.OnInitDialog();
    }
    // Messages pile up over several calls, so a test clears boxes_ or looks at its last entry.
    bool Ok() {
        return edit_.OnOK([this](const std::string& text) { boxes_.push_back(text); });
    }
    SearchConditionEdit edit_{0};
    common::instrument::ControlModel controls_;
    std::vector<std::string> boxes_;
};

TEST_F(SearchConditionEditTest, EmptyDialogChecksInOrder) {
    Open(nullptr);
    EXPECT_EQ(controls_.item_count(Left), SearchListSize());
    EXPECT_EQ(controls_.item_count(Relation), 9);
    EXPECT_FALSE(controls_.enabled(Right));
    struct Step {
        int control, position;
        const char* refusal;
        int focus;
    };
    // Each step makes one more choice on top of the earlier ones and expects the next refusal in
    // the order of the checks. Control 0 changes nothing, and a null refusal ends the loop once
    // its choice is made.
    const Step steps[] = {
        {0, 0, "1番目の指標を選んでください。", Left},
        {Left, 11, "条件を選んでください。", Relation},
        {Relation, 1, "2番目の指標が必要です。", Right},
        {Left, 1, nullptr, 0},
    };
    for (const auto& s : steps) {
        if (s.control) controls_.choose(s.control, s.position);
        boxes_.clear();
        if (!s.refusal) break;
        EXPECT_FALSE(Ok());
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0], s.refusal);
        EXPECT_EQ(controls_.focused(), s.focus);
    }
    // The left side is still at position 1 from the last step, so all three choices are made, but
    // the comparison itself is refused and the focus goes back to the left list.
    controls_.choose(Right, 1);
    EXPECT_FALSE(Ok());
    EXPECT_EQ(boxes_.back(), "定数との比較が誤っています。");
    EXPECT_EQ(controls_.focused(), Left);
}

TEST_F(SearchConditionEditTest, ParametersThatAreNoNumberAreRefusedWhereShown) {
    // A damaged file: a moving average whose period is NaN and whose absent third slot is too.
    auto condition = SearchCondition::Default();
    // This indicator shows the first edit and hides the third, so the same NaN is tested once in
    // sight and once out of it.
    condition.leftId = 11;
    condition.leftParams[0] = std::numeric_limits<double>::quiet_NaN();
    condition.leftParams[1] = 1;
    condition.leftParams[2] = std::numeric_limits<double>::quiet_NaN();
    Open(&condition);
    EXPECT_TRUE(controls_.shown(1018));
    EXPECT_FALSE(controls_.shown(1020));
    EXPECT_EQ(controls_.text(1018), "nan");
    EXPECT_FALSE(Ok());
    EXPECT_EQ(boxes_, std::vector<std::string>{"数値を入力してください。"});
    EXPECT_EQ(controls_.focused(), 1018);
    // Correcting the visible edit is enough: the NaN in the hidden slot must not block OK, as the
    // user could not reach it.
    controls_.type(1018, "25");
    ASSERT_TRUE(Ok());
    const auto result = edit_.Result();
    EXPECT_EQ(result.leftParams[0], 25);
    EXPECT_EQ(result.leftParams[2], 0) << "a hidden edit reads 0";
}

TEST_F(SearchConditionEditTest, OneSidedRelationsHideTheRightSide) {
    auto condition = SearchCondition::Default();
    // Loaded from the start with a relation that needs no second indicator, so the right side must
    // be hidden by OnInitDialog, before any selection event.
    condition.relation = RelationRising;
    condition.leftParams[0] = VariableParameter;
    Open(&condition);
    EXPECT_FALSE(controls_.enabled(Right));
    for (int id : {1095, 1097, 1099, 1094, 1096, 1098, 1100})
        EXPECT_FALSE(controls_.shown(id)) << id;
    // Switching there and back shows that the right side follows the relation each time.
    controls_.choose(Relation, RelationAbove);
    EXPECT_TRUE(controls_.enabled(Right));
    controls_.choose(Relation, RelationRising);

    EXPECT_EQ(controls_.text(1018), "?");
    // "?" alone marks a variable parameter; with anything after it the text is neither that mark
    // nor a number.
    controls_.type(1018, "?x");
    EXPECT_FALSE(Ok());
    EXPECT_EQ(controls_.focused(), 1018);
    controls_.type(1018, "?");
    controls_.type(Remark, "memo");
    ASSERT_TRUE(Ok());
    const auto result = edit_.Result();
    EXPECT_EQ(result.leftId, condition.leftId);
    EXPECT_EQ(result.leftParams[0], VariableParameter);
    EXPECT_EQ(result.relation, RelationRising);
    EXPECT_EQ(result.remark, "memo");
}

} // namespace
} // namespace chart
