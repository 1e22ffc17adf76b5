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
    dialog->Prepare();
    dialog->Show();
    Choose(*dialog, Relation, RelationTurnedUp);
    for (int id : {1095, 1097, 1099, 1094, 1096, 1098, 1100})
        EXPECT_FALSE(dialog->FindWindow(wx_id(id))->IsShown()) << id;
    EXPECT_FALSE(dialog->FindWindow(wx_id(Right))->IsEnabled());
    Choose(*dialog, Relation, RelationAbove);
    EXPECT_TRUE(dialog->FindWindow(wx_id(Right))->IsEnabled());
    dialog->Destroy();
    wxYield();
}

} // namespace
} // namespace chart
