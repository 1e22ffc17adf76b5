/*
 * Drives the rules of the pane scale dialog without a window: a control model stands for the
 * dialog's controls and a form carries the scale in and out. A test fills the form, calls Init to
 * load the controls, then clicks or types, and calls Ok, which either refuses with a message box
 * or writes the form back. The rules also look at the pane itself, so each dialog sits on a pane
 * with a series in an attached view.
 */
#include "chart_view_fixture.h"
#include "view/chart_pane_dlg_rules.h"

#include "common/instrument/control_model.h"
#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

using namespace chart_test;
using chart::PaneScaleForm;

namespace {

// The rules are built from the pane, the controls and the form, so these three must stay declared
// above them: members are initialised in the order of their declaration.
struct Dialog {
    FakeChartHost host;
    MapProfile profile;
    TestView view;
    TestPane* pane = new TestPane;
    common::instrument::ControlModel controls;
    PaneScaleForm form;
    chart::ChartPaneDlgRules rules{*pane, controls, form, "lumet"};

    explicit Dialog(std::vector<double> values = {}) {
        host.client = {856, 600};
        view.wanted.columnCount = 300;
        view.attach(&host);
        view.AttachChart(&host, &profile);
        view.AppendPane(pane);
        pane->AppendSeries(std::make_unique<TableSeries>(std::move(values)));
        view.initial_update();
        // Clicks in the model reach the rules only through this handler; without it a fixed box
        // would change but its edit would not be enabled or disabled.
        controls.on_click = [this](int id) { rules.Click(id); };
    }
};

TEST(ChartPaneDlg, EachEditFollowsItsFixedBox) {
    Dialog dialog;
    // Maximum and step start fixed and the minimum automatic, so only the minimum's edit starts
    // disabled. One click on each of two boxes then swaps the states of their edits.
    dialog.form = {200, 100, 20, 0, 1, 0, 1};
    dialog.rules.Init();
    EXPECT_EQ(dialog.controls.text(chart::ScaleMaximumEdit), "200");
    EXPECT_TRUE(dialog.controls.enabled(chart::ScaleMaximumEdit));
    EXPECT_FALSE(dialog.controls.enabled(chart::ScaleMinimumEdit));
    EXPECT_TRUE(dialog.controls.enabled(chart::ScaleStepEdit));
    dialog.controls.click(chart::ScaleMinimumFixedCheck);
    dialog.controls.click(chart::ScaleStepFixedCheck);
    EXPECT_TRUE(dialog.controls.enabled(chart::ScaleMinimumEdit));
    EXPECT_FALSE(dialog.controls.enabled(chart::ScaleStepEdit));
}

// The edits show each value as the scale's labels write it; an edit left as shown gives back the
// value itself to the last bit, one typed over gives what was typed.
TEST(ChartPaneDlg, EditsShowTheScalesFormAndGiveBackTheValuesTheyShow) {
    // None of these survives the six significant digits of the edits: 250000.6 is shown as 250001.
    // Parsing the text back would therefore change the value, which the exact comparisons below
    // would catch.
    const PaneScaleForm automatic{5962.3214794921875, 250000.6, 0.000123456789, 0, 0, 0, 0};
    {
        Dialog dialog;
        dialog.form = automatic;
        dialog.rules.Init();
        EXPECT_EQ(dialog.controls.text(chart::ScaleMaximumEdit), "5962.32");
        EXPECT_EQ(dialog.controls.text(chart::ScaleMinimumEdit), "250001");
        EXPECT_EQ(dialog.controls.text(chart::ScaleStepEdit), "0.000123457");
        // The boxes fixed as they are: the values stay what they were, not their rounded texts.
        dialog.controls.click(chart::ScaleMaximumFixedCheck);
        dialog.controls.click(chart::ScaleStepFixedCheck);
        ASSERT_TRUE(dialog.rules.Ok());
        EXPECT_EQ(dialog.form.maximum, automatic.maximum);
        EXPECT_EQ(dialog.form.minimum, automatic.minimum);
        EXPECT_EQ(dialog.form.step, automatic.step);
        EXPECT_EQ(dialog.form.maximumFixed, 1);
        EXPECT_EQ(dialog.form.stepFixed, 1);
    }
    Dialog dialog;
    dialog.form = automatic;
    dialog.rules.Init();
    // Both ends and the step are still automatic here, yet what is typed is taken. The blanks
    // around 0.0002 do not count.
    dialog.controls.type(chart::ScaleMaximumEdit, "5962.33");
    dialog.controls.type(chart::ScaleStepEdit, " 0.0002 ");
    ASSERT_TRUE(dialog.rules.Ok());
    EXPECT_EQ(dialog.form.maximum, 5962.33);
    EXPECT_EQ(dialog.form.minimum, automatic.minimum);
    EXPECT_EQ(dialog.form.step, 0.0002);
}

TEST(ChartPaneDlg, RefusalsInOrderWithTheirFocus) {
    struct Case {
        const char *minimum, *maximum, *step;
        bool logarithmic;
        bool zeroOutsideTheView;
        const char* message;
        int focus;
    };
    // The first case breaks two rules at once, equal ends and a zero step, and shows that the ends
    // are checked first. In the fourth the typed range suits a logarithmic scale, but the pane's
    // series holds a zero, so the focus goes to the logarithmic box and not to an edit.
    const Case cases[] = {
        {"5", "5", "0", false, false, "最小値と最大値は違う値でなければなりません。", chart::ScaleMinimumEdit},
        {"1", "5", "0", false, false, "目盛幅は正数でなければなりません。", chart::ScaleStepEdit},
        {"0", "5", "1", true, false, "対数チャートでは非正数を表示できません。", chart::ScaleMinimumEdit},
        {"1", "100", "10", true, true, "この段は非正数を含むため、対数チャートでは表示できません。",
         chart::ScaleLogarithmicCheck},
        {"abc", "100", "10", false, false, "数値を入力してください。", chart::ScaleMinimumEdit},
        {"1", "100", "10", true, false, nullptr, 0},
    };
    for (const auto& c : cases) {
        std::vector<double> values(300, 50);
        // Column 0 of 300 is far from the newest columns, so the check has to look at the series'
        // whole run of values and not just at the visible part.
        if (c.zeroOutsideTheView) values[0] = 0;
        Dialog dialog(values);
        dialog.rules.Init(); // every fixed box unchecked: the values are checked all the same
        dialog.controls.type(chart::ScaleMinimumEdit, c.minimum);
        dialog.controls.type(chart::ScaleMaximumEdit, c.maximum);
        dialog.controls.type(chart::ScaleStepEdit, c.step);
        dialog.controls.set_checked(chart::ScaleLogarithmicCheck, c.logarithmic);
        // Must exist before Ok is called, so that the refusal's box is recorded.
        testing_support::MessageBoxRecorder boxes;
        const bool accepted = dialog.rules.Ok();
        EXPECT_EQ(accepted, c.message == nullptr) << c.minimum;
        if (c.message) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.message);
            EXPECT_EQ(boxes.boxes()[0].caption, "lumet");
            EXPECT_EQ(boxes.boxes()[0].icon, platform::MbIcon::Warning);
            EXPECT_EQ(dialog.controls.focused(), c.focus);
        } else {
            EXPECT_EQ(dialog.form.maximum, 100);
            EXPECT_EQ(dialog.form.logarithmic, 1);
        }
    }
}

} // namespace
