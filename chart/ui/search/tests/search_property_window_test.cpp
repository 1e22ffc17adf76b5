// Dialog 150 in a real window under Xvfb: the name-group controls follow the market list.
#include "search/search_dialogs_search_property_dlg.h"

#include <platform/ui/command_ids.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/choice.h>

namespace chart {
namespace {

using namespace search_property_ids;
using platform::ui::wx_id;

TEST(SearchPropertyWindowTest, NameGroupFollowsTheMarket) {
    if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
    const platform::Profile profile("Search property window test");
    // Created with new because Destroy at the end frees it; a dialog on the stack would be deleted
    // twice.
    auto* dialog = new SearchPropertyDlg(nullptr, profile, ledra::Date(2011, 3, 11), [](ledra::Date) { return true; });
    dialog->Prepare();
    dialog->Show();
    auto* market = dynamic_cast<wxChoice*>(dialog->FindWindow(wx_id(Market)));
    ASSERT_NE(market, nullptr);
    EXPECT_EQ(market->GetCount(), 5u);
    EXPECT_FALSE(dialog->FindWindow(wx_id(NameGroup))->IsEnabled());
    // SetSelection changes the list without sending an event. The test therefore builds the
    // wxEVT_CHOICE a user's choice would send, carrying the list as its object and 4 as its index,
    // and passes it to the list's handler.
    market->SetSelection(4);
    wxCommandEvent event(wxEVT_CHOICE, market->GetId());
    event.SetEventObject(market);
    event.SetInt(4);
    market->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(dialog->FindWindow(wx_id(NameGroup))->IsEnabled());
    EXPECT_TRUE(dialog->FindWindow(wx_id(Browse))->IsEnabled());
    dialog->Destroy();
    // Destroy puts off the deletion of a top-level window, and wxYield lets that pending work run
    // before the test ends.
    wxYield();
}

} // namespace
} // namespace chart
