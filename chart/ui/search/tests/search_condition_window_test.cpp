// Dialog 148 in a real window under Xvfb: one-sided relations hide the right parameters.
#include "search/search_dialogs_condition_dlg.h"

#include <platform/ui/command_ids.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/choice.h>

namespace chart {
namespace {

using namespace condition_ids;
using platform::ui::wx_id;

// Makes a choice as a user would. SetSelection sends no event by itself, so the event is built and
// processed here; without it the dialog would not react. A failed assertion leaves only this
// helper, and the calling test runs on.
void Choose(wxDialog& dialog, int id, int position) {
    auto* choice = dynamic_cast<wxChoice*>(dialog.FindWindow(wx_id(id)));
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(position);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(position);
    choice->GetEventHandler()->ProcessEvent(event);
}

TEST(SearchConditionWindowTest, RelationsHideTheRightSide) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    auto* dialog = new SearchConditionDlg(nullptr, 0);
    dialog->Load(SearchCondition::Default());
    // Lays the loaded condition into the controls, which Show, unlike a modal run, is not relied
    // on to do.
    dialog->Prepare();
    dialog->Show();
    Choose(*dialog, Relation, RelationTurnedUp);
    for (int id : {1095, 1097, 1099, 1094, 1096, 1098, 1100})
        EXPECT_FALSE(dialog->FindWindow(wx_id(id))->IsShown()) << id;
    EXPECT_FALSE(dialog->FindWindow(wx_id(Right))->IsEnabled());
    Choose(*dialog, Relation, RelationAbove);
    EXPECT_TRUE(dialog->FindWindow(wx_id(Right))->IsEnabled());
    // The dialog is on the heap because Destroy deletes it, possibly later; wxYield lets that
    // happen within this test.
    dialog->Destroy();
    wxYield();
}

TEST(SearchConditionWindowTest, NoIndicatorChosenShowsNoParameters) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    auto* dialog = new SearchConditionDlg(nullptr, 0);
    // An empty condition, unlike Default(), has no indicator on either side, so both sets of
    // edits, captions and units must stay hidden.
    dialog->Load(SearchCondition{});
    dialog->Prepare();
    dialog->Show();
    for (const auto& side : {LeftParameters, RightParameters})
        for (int id : {side.edits[0], side.edits[1], side.edits[2], side.caption, side.units[0], side.units[1],
                       side.units[2]})
            EXPECT_FALSE(dialog->FindWindow(wx_id(id))->IsShown()) << id;
    dialog->Destroy();
    wxYield();
}

TEST(SearchConditionWindowTest, NoShownControlsOverlapAfterAnyIndicatorChoice) {
    // Each indicator shows its own parameter edits, captions and units in its row: the row grows
    // and the dialog with it, and no shown control is left over another.
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    auto* dialog = new SearchConditionDlg(nullptr, 0);
    dialog->Load(SearchCondition::Default());
    dialog->Prepare();
    // Sizes the dialog to its controls before it is shown, as the overlap check works on their
    // real positions.
    dialog->Fit();
    dialog->Show();
    testing_support::pump_wx_events(50);
    // Checked once before any choice, so that an overlap in the starting layout is not blamed on
    // an indicator.
    EXPECT_EQ(testing_support::overlapping_controls(dialog), std::vector<std::string>{});
    // The left list is left at its last indicator while the right one is run through, so the right
    // rows are tested beside that choice.
    for (int side : {Left, Right}) {
        auto* list = dynamic_cast<wxChoice*>(dialog->FindWindow(wx_id(side)));
        ASSERT_NE(list, nullptr);
        const int count = static_cast<int>(list->GetCount());
        // A short or empty list would let the loop below pass while testing next to nothing.
        ASSERT_GT(count, 30) << side;
        for (int position = 0; position < count; ++position) {
            Choose(*dialog, side, position);
            // Gives the layout time to settle after the choice before positions are compared.
            testing_support::pump_wx_events(5);
            EXPECT_EQ(testing_support::overlapping_controls(dialog), std::vector<std::string>{})
                << side << " indicator " << position << ": " << list->GetString(position).utf8_string();
        }
    }
    dialog->Destroy();
    wxYield();
}

} // namespace
} // namespace chart
