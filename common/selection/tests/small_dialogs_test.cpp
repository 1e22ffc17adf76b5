// The futures pair and date dialogs over the control model.
#include "common/selection/date_selection.h"
#include "common/selection/dual_futures_selection.h"
#include "selection_rig.h"

#include <testing/message_box_recorder.h>

#include <gtest/gtest.h>

namespace common::selection {
namespace {

using instrument::ControlModel;
using test::items;

TEST(DualFuturesSelection, ListsFuturesAndFollowsTheDualBox) {
    platform::Profile profile = test::fresh_profile();
    // Written before the dialog exists, since its constructor is what reads the profile.
    profile.write_string("LastSelection", "Code1", "F01");
    ControlModel controls;
    DualFuturesSelection dialog(profile);
    test::wire(controls, dialog);
    dialog.OnInitDialog();
    using namespace dual_ids;
    EXPECT_EQ(items(controls, Names1), std::vector<std::string>{"先物甲"});
    EXPECT_EQ(controls.text(Names1), "先物甲");
    // No ratio was stored, so the default of 1 is shown, without the point that the stored form
    // carries.
    EXPECT_EQ(controls.text(Ratio1), "1");
    for (int id : {Code2, Names2, Ratio1, Ratio2})
        EXPECT_FALSE(controls.enabled(id)) << id;
    controls.click(Dual);
    for (int id : {Code2, Names2, Ratio1, Ratio2})
        EXPECT_TRUE(controls.enabled(id)) << id;
    // The choice reaches OnSelectionChanged through wire, and the name list puts its code into
    // Code2.
    controls.choose(Names2, 0);
    EXPECT_EQ(controls.text(Code2), "F01");
}

// Runs OnOK over two refusals and one accepted pair; a refusal must show one box, set the focus
// and store nothing.
TEST(DualFuturesSelection, OkChecksAndStores) {
    using namespace dual_ids;
    // The second row has equal codes but passes the pair check because its box is clear, and is
    // then stopped by the zero ratio.
    struct Case {
        bool dual;
        const char* code2;
        const char* ratio2;
        const char* message; // null: accepted
        int focus;
    } cases[] = {
        {true, "F01", "1", "2つの銘柄が同じです。", Code2},
        {false, "F01", "0", "倍率に0は選択できません。", Ratio1},
        {true, "F02", "0.5", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code2);
        testing_support::MessageBoxRecorder boxes;
        // Cleared for each case, so a value stored by one cannot satisfy the next.
        platform::Profile profile = test::fresh_profile();
        ControlModel controls;
        DualFuturesSelection dialog(profile);
        test::wire(controls, dialog);
        dialog.OnInitDialog();
        controls.type(Code1, "F01");
        if (c.dual) controls.click(Dual);
        controls.type(Code2, c.code2);
        controls.set_text(Ratio1, "2");
        controls.set_text(Ratio2, c.ratio2);
        bool accepted = dialog.OnOK();
        EXPECT_EQ(accepted, c.message == nullptr);
        if (c.message) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, c.message);
            EXPECT_EQ(controls.focused(), c.focus);
            // The fallback "(none)" comes back only if Code1 was not written.
            EXPECT_EQ(profile.get_string("LastSelection", "Code1", "(none)"), "(none)");
            continue;
        }
        EXPECT_EQ(profile.get_string("LastSelection", "Code1", ""), "F01");
        EXPECT_EQ(profile.get_string("LastSelection", "Code2", ""), "F02");
        EXPECT_EQ(profile.get_string("LastSelection", "Ratio1", ""), "2.");
        EXPECT_EQ(profile.get_string("LastSelection", "Ratio2", ""), "0.5");
        EXPECT_EQ(profile.get_int("LastSelection", "Dual", -1), 1);
        // A second object reads the profile afresh, which proves the round trip; 0.5 is exact in
        // binary, so comparing for equality holds.
        DualFuturesSelection again(profile);
        EXPECT_EQ(again.ratio2, 0.5);
        EXPECT_TRUE(again.dual);
    }
}

TEST(DateSelection, StartsAtTheNewestDayAndReadsTheText) {
    using namespace date_ids;
    ControlModel controls;
    // Text is put in place so that the test can show that an unset prompt leaves the label as it
    // is.
    controls.add(Prompt).text = "表示したい日付を入力してください。";
    DateSelection dialog;
    EXPECT_EQ(dialog.date, ledra::Date(2009, 9, 25));
    dialog.Attach(controls);
    dialog.OnInitDialog();
    EXPECT_EQ(controls.text(Date), "09/09/25");
    EXPECT_EQ(controls.text(Prompt), "表示したい日付を入力してください。");
    // The valid date stands between two unreadable texts: the empty one must reset 2 March 2009 to
    // a default Date rather than keep it.
    struct Case {
        const char* text;
        ledra::Date date;
    } cases[] = {{"xx", ledra::Date()}, {"09/03/02", ledra::Date(2009, 3, 2)}, {"", ledra::Date()}};
    for (const Case& c : cases) {
        controls.set_text(Date, c.text);
        dialog.OnOK();
        EXPECT_EQ(dialog.date, c.date) << c.text;
    }
    DateSelection prompted;
    prompted.prompt = "開始日";
    prompted.Attach(controls);
    prompted.OnInitDialog();
    EXPECT_EQ(controls.text(Prompt), "開始日");
}

} // namespace
} // namespace common::selection
