// Dialog 159 in a real window under Xvfb: the day-trade radio disables the holding controls.
#include "search/search_dialogs_verification_dlg.h"

#include <platform/ui/command_ids.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/radiobut.h>

namespace chart {
namespace {

using namespace inspect_property_ids;
using platform::ui::wx_id;

// Selects a radio button the way a user would. SetValue sends no event, so one is built and
// processed before Click returns. A failed ASSERT_NE leaves only this function, and the calling
// test goes on.
void Click(wxDialog& dialog, int id) {
    auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(wx_id(id)));
    ASSERT_NE(radio, nullptr);
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(event);
}

TEST(InspectPropertyWindowTest, DayTradeDisablesHoldingControls) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    const platform::Profile profile("Inspect property window test");
    auto* dialog = new InspectPropertyDlg(nullptr, profile, ledra::Date(2011, 1, 10), 0);
    dialog->Prepare();
    dialog->Show();
    // Hold comes first so that the four controls are seen enabled; checking only the disabled
    // state could pass on what the dialog started with.
    Click(*dialog, Hold);
    for (int id : {ExitPath, BrowseExit, CutRate, CutDays})
        EXPECT_TRUE(dialog->FindWindow(wx_id(id))->IsEnabled());
    Click(*dialog, DayTrade);
    for (int id : {ExitPath, BrowseExit, CutRate, CutDays})
        EXPECT_FALSE(dialog->FindWindow(wx_id(id))->IsEnabled());
    // The dialog was made with new and is freed through Destroy; wxYield then lets the postponed
    // deletion run.
    dialog->Destroy();
    wxYield();
}

} // namespace
} // namespace chart
