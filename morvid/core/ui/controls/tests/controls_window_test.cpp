// The dialogs' controls in a real window of the test's own process: the code list box, the
// code static, the contract-month box and the line-style pickers.
#include "core/data/code_tables.h"
#include "core/docs/tests/docs_fixture.h"
#include "core/ui/controls/delivery_combo_box.h"
#include "core/ui/controls/line_combo_box.h"
#include "core/ui/controls/stock_list_box.h"
#include "core/ui/controls/stock_static.h"
#include "core/ui/views/line_pens.h"
#include "core/ui/views/tests/wx_loop_environment.h"

#include <platform/ui/wx_text.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <wx/dialog.h>
#include <wx/uiaction.h>


namespace {

using namespace morvid;
using namespace morvid::test;

// Registered while statics are initialised, before the tests run. The framework owns the
// environment, and the variable exists only to make the call happen.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WxLoopEnvironment("morvid_controls_window_tests"));

void pump(int ms) {
    testing_support::pump_wx_events(ms);
}

class ControlsWindowTest : public DocsTest {
protected:
    void SetUp() override {
        // The skip returns before the base fixture is set up and leaves dialog_ null. TearDown
        // still runs after a skip, and its null check keeps it from undoing a set-up that never
        // took place.
        if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
        DocsTest::SetUp();
        dialog_ = new wxDialog(nullptr, wxID_ANY, "controls", wxPoint(0, 0), wxSize(500, 400));
        dialog_->Show();
        pump(200);
    }
    void TearDown() override {
        if (!dialog_) return;
        // The controls as each test leaves them, once laid out, show their texts whole.
        pump(200);
        testing_support::expect_texts_fit(dialog_);
        // Destroying a top-level window is deferred to the event loop. The pump lets the dialog
        // and its child controls go before the base fixture tears down what they were given, such
        // as the profile.
        dialog_->Destroy();
        pump(100);
        DocsTest::TearDown();
    }

    wxDialog* dialog_ = nullptr;
};

TEST_F(ControlsWindowTest, TheCodeListBoxDrawsCodesAndNames) {
    // The dialog owns its child controls and deletes them with itself, so the tests never delete
    // them.
    auto* list = new CStockListBox(dialog_, wxID_ANY, wxPoint(10, 10), wxSize(300, 200));
    list->SetCodeTables(profile_->code_tables());
    list->FillByKind(CODE_KIND_CONTRACTS);
    ASSERT_EQ(list->GetItemCount(), 4) << "101, 103, 581 and 635 are listed with contracts";
    EXPECT_EQ(list->GetItemCode(0), 101);
    // QueryItem gives the position of a code: 581 is third in the list, hence 2.
    EXPECT_EQ(list->QueryItem(581), 2);
    // Dialog units depend on the dialog's font, so the expected height is worked out at run time
    // instead of being written as a number.
    const int height = dialog_->ConvertDialogToPixels(wxSize(0, 8)).y;
    EXPECT_EQ(list->item_height(), height + 2);
    EXPECT_EQ(list->name_offset(), 3 * height);
    list->SetSelection(1);
    list->Refresh();
    // Forces the repaint now; the pump after it gives the screen time to show the result before it
    // is captured.
    list->Update();
    pump(300);
    const wxPoint origin = list->ClientToScreen(wxPoint(0, 0));
    // Covers exactly the four rows, each height + 2 pixels high.
    const testing_support::Image shot = testing_support::capture_screen({origin.x, origin.y, 300, 4 * (height + 2)});
    // The selected item in the highlight colour, the others with dark text on the window colour.
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    int highlighted = 0, ink = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const unsigned char* p = &shot.rgb[(y * shot.width + x) * 3];
            // Row 1 is the selected one and spans from height + 2 up to, but not including, twice
            // that.
            const bool in_selected = y >= height + 2 && y < 2 * (height + 2);
            if (in_selected && p[0] == highlight.Red() && p[1] == highlight.Green() && p[2] == highlight.Blue())
                ++highlighted;
            // A sum below 200 over the three channels counts as dark text. The limits below are
            // loose because the number of inked pixels varies with font and smoothing.
            if (!in_selected && p[0] + p[1] + p[2] < 200) ++ink;
        }
    EXPECT_GT(highlighted, 1000);
    EXPECT_GT(ink, 50);

    EXPECT_EQ(list->InsertItem(0, 102), 0);
    // After the insertion the list holds 102, 101 and three more. Deleting position 1 removes 101,
    // returns the 4 items left and moves 103 up to position 1.
    EXPECT_EQ(list->DeleteItem(1), 4);
    EXPECT_EQ(list->GetItemCode(0), 102);
    EXPECT_EQ(list->GetItemCode(1), 103);
    list->ResetItems();
    EXPECT_EQ(list->GetItemCount(), 0);
}

TEST_F(ControlsWindowTest, TheCodeStaticShowsTheCodesText) {
    auto* code = new CStockStatic(dialog_, wxID_ANY, wxPoint(10, 10), wxSize(300, 20));
    code->SetCodeTables(profile_->code_tables());
    code->SetCode(ContractOpenValue(101, ledra::Date(2005, 12, 1)));
    // The month packed into the open value does not appear in the label, just the code and its
    // name.
    EXPECT_EQ(platform::ui::from_wx(code->GetLabel()), "101  甲先物");
}

TEST_F(ControlsWindowTest, TheContractMonthBox) {
    auto* box = new CDeliveryComboBox(dialog_, wxID_ANY, wxPoint(10, 10), wxSize(200, -1));
    box->SetCodeTables(profile_->code_tables());
    // A refused code disables the box, whereas -1 is accepted and leaves it enabled but empty.
    EXPECT_FALSE(box->Fill(7203));
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_TRUE(box->Fill(-1));
    EXPECT_TRUE(box->IsEnabled());
    EXPECT_EQ(box->GetCount(), 0u);
    ASSERT_TRUE(box->Fill(103));
    ASSERT_EQ(box->GetCount(), 3u);
    EXPECT_EQ(platform::ui::from_wx(box->GetString(1)), "5年 6月限");
    // The day is ignored in the match: the 17th selects the June entry, whose own date is the 1st.
    // July is not listed and is refused.
    EXPECT_TRUE(box->SelectMonth(ledra::Date(2005, 6, 17)));
    EXPECT_EQ(box->GetMonth(), ledra::Date(2005, 6, 1));
    EXPECT_FALSE(box->SelectMonth(ledra::Date(2005, 7, 1)));

    // A month typed in by the user.
    box->SetSelection(wxNOT_FOUND);
    box->SetValue(wxEmptyString);
    // Simulated keys go to the focused window, so the focus has to arrive before the typing
    // starts.
    box->SetFocus();
    pump(100);
    wxUIActionSimulator sim;
    sim.Text("02/03/15");
    pump(300);
    EXPECT_EQ(box->GetSelection(), wxNOT_FOUND);
    // With no entry selected the month comes from the typed text, day included.
    EXPECT_EQ(box->GetMonth(), ledra::Date(2002, 3, 15));
    box->SetValue(platform::ui::to_wx("2年 3月限"));
    EXPECT_EQ(box->GetMonth(), ledra::Date(2002, 3, 1));
    box->SetValue("02/03");
    EXPECT_EQ(box->GetMonth(), ledra::Date(2002, 3, 1));
    // The months traded on a date.
    ASSERT_TRUE(box->Fill(103, ledra::Date(2005, 5, 2)));
    EXPECT_EQ(box->GetCount(), 2u) << "05/06 and 05/09 trade on 05/05/02";
}

TEST_F(ControlsWindowTest, LinePickersApplyTheirSetting) {
    auto* first = new CLineComboBox(dialog_, wxID_ANY, *profile_);
    auto* second = new CLineComboBox(dialog_, wxID_ANY, *profile_);
    ASSERT_TRUE(first->Attach(1));
    EXPECT_EQ(first->GetCount(), 6u);
    EXPECT_EQ(first->GetSelection(), 0);
    EXPECT_FALSE(second->Attach(1));
    // The refusal comes before the styles are filled in.
    EXPECT_EQ(second->GetCount(), 0u) << "a refused picker stays empty";
    EXPECT_TRUE(second->Attach(4));
    EXPECT_EQ(first->item_height(), dialog_->ConvertDialogToPixels(wxSize(0, 8)).y);

    // Stands in for the colour dialog, which would otherwise wait for a user.
    first->SetColourChooser([](wxWindow*, platform::ui::Colorref) { return platform::ui::Colorref{0x00A000}; });
    EXPECT_TRUE(first->PickColour());
    first->SetSelection(4);
    ASSERT_TRUE(first->Apply());
    std::uint32_t style = 0, colour = 0;
    ASSERT_TRUE(profile_->ProfileLineStyle(1, style, colour, false));
    EXPECT_EQ(style, 4u);
    EXPECT_EQ(colour, 0x00A000u);
    EXPECT_EQ(*GetLinePen(*profile_, 1, false), (LinePen{platform::ui::PenStyle::Solid, 2, 0x00A000}));
    // An empty result means that no colour was chosen, and PickColour reports false.
    second->SetColourChooser([](wxWindow*, platform::ui::Colorref) { return std::nullopt; });
    EXPECT_FALSE(second->PickColour());

    first->Destroy();
    pump(100);
    auto* third = new CLineComboBox(dialog_, wxID_ANY, *profile_);
    EXPECT_TRUE(third->Attach(1)) << "released with the first picker";
    // The new picker starts from the stored setting, so it shows style 4 instead of the initial 0.
    EXPECT_EQ(third->GetSelection(), 4);
}

} // namespace
