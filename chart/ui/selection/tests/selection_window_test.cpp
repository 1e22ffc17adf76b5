// The instrument page and the property sheet as real windows under a display (Xvfb in the test
// command). Every wx assertion fails the test.
#include "common/selection/date_selection_dlg.h"
#include "common/selection/dual_futures_selection_dlg.h"
#include "selection/color_selection_page.h"
#include "selection/name_search_dlg.h"
#include "selection/name_selection_page_window.h"
#include "selection/options_selection_dlg.h"

#include <platform/ui/property_sheet.h>
#include <platform/ui/wx_text.h>
#include <testing/message_box_recorder.h>
#include <testing/user_actions.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <utility>

namespace chart::selection {
namespace {

using common::selection::DateSelectionDlg;
using common::selection::DualFuturesSelectionDlg;
using platform::ui::from_wx;
using platform::ui::to_wx;
namespace date_ids = common::selection::date_ids;
namespace dual_ids = common::selection::dual_ids;

// The initialiser is run for its effect; the pointer itself is not read.
[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("selection_window_test");

// Handling one event can queue others, such as a layout after a show, so several rounds are run
// before a test looks at the windows.
void pump() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// What the user's choice in a list sends to the dialog.
void choose(wxWindow* list, int position, wxEventType type) {
    // SetSelection changes the list without sending an event, so the command event is built and
    // processed by hand below. The cast goes sideways, from the window to the item container that
    // the list also derives from.
    dynamic_cast<wxItemContainer*>(list)->SetSelection(position);
    wxCommandEvent event(type, list->GetId());
    event.SetEventObject(list);
    event.SetInt(position);
    list->GetEventHandler()->ProcessEvent(event);
}

// Looks at direct children only, and compares the full label including the & of its shortcut.
bool has_label(wxWindow* parent, const char* text) {
    for (wxWindow* child : parent->GetChildren())
        if (child->GetLabel() == to_wx(text)) return true;
    return false;
}

class SelectionWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test creates a window
        // without a display.
        if (!testing_support::wx_in_process_running())
            GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
    }
    // As a fixture member the recorder is in place for the whole test body, so a refusal is
    // recorded and can be checked.
    testing_support::MessageBoxRecorder boxes;
};

TEST_F(SelectionWindow, PageShowsItsLabelsAndFollowsTheListsAndTheIndicator) {
    platform::Profile profile("lumet-window-test");
    UserIndicatorList users;
    users.assign({});
    // Declared before the sheet and so destroyed after it. The page window refers to this object
    // and detaches from it in its destructor.
    NameSelectionPage page(profile, 0, PageVariant::Full, {}, users);
    page.indicator().SetIndex(11);
    platform::ui::PropertySheet sheet(nullptr, to_wx("系列"));
    auto* window = new NameSelectionPageWindow(page);
    sheet.AddPage(window);
    sheet.AddPage(new ColorSelectionPage());
    sheet.BeginRun();
    sheet.Show();
    pump();

    for (const char* label : {"銘柄コード(&C):", "種類:", "限月(&D):", "行使価格(&K):", "指標(&I):", "現物(&S)",
                              "当限継(&R)", "プット(&P)", "&?"})
        EXPECT_TRUE(has_label(window, label)) << label;
    wxWindow* search = window->controls().window(page_ids::NameSearch);
    ASSERT_NE(search, nullptr);
    EXPECT_LT(search->GetId(), 32767); // the button's own number never reaches wx
    // No caption was passed to the window, so the tab shows the default text.
    EXPECT_EQ(from_wx(sheet.GetBookCtrl()->GetPageText(0)), "銘柄");

    auto* names = dynamic_cast<wxComboBox*>(window->FindWindow(page_ids::Names));
    ASSERT_NE(names, nullptr);
    int second = names->FindString(to_wx("乙社"));
    ASSERT_NE(second, wxNOT_FOUND);
    // The list event has to travel through the window's binding to the page, which then writes the
    // code 1002 into the edit.
    choose(names, second, wxEVT_COMBOBOX);
    auto* code = dynamic_cast<wxTextCtrl*>(window->FindWindow(page_ids::Code));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(from_wx(code->GetValue()), "1002");

    // Indicator 34 has two factors: its first edit shows the default 0.02, the third stays hidden,
    // and the caption names the factors.
    choose(window->FindWindow(page_ids::Indicator), 34, wxEVT_CHOICE);
    pump();
    auto* edit1 = dynamic_cast<wxTextCtrl*>(window->FindWindow(page_ids::Edit1));
    EXPECT_TRUE(edit1->IsShown());
    EXPECT_EQ(from_wx(edit1->GetValue()), "0.02");
    EXPECT_FALSE(window->FindWindow(page_ids::Edit3)->IsShown());
    EXPECT_TRUE(window->FindWindow(page_ids::Caption)->IsShown());
    EXPECT_EQ(from_wx(window->FindWindow(page_ids::Caption)->GetLabel()), "加速因子");

    // Confirm goes through OnKillActive and OnOK of the page window, so the values in the profile
    // prove the whole path from the controls to the store.
    EXPECT_TRUE(sheet.Confirm());
    EXPECT_EQ(profile.get_string("LastSelection", "Code1", ""), "1002");
    EXPECT_EQ(profile.get_int("LastSelection", "Indicator", 0), 34);
    sheet.Hide();
}

TEST_F(SelectionWindow, NoShownControlsOverlapAfterAnyIndicatorChoice) {
    // Each indicator shows its own parameter edits and captions; going from one to the next
    // (and back to the plain prices) leaves every shown control clear of the others.
    platform::Profile profile("lumet-window-test");
    UserIndicatorList users;
    users.assign({});
    NameSelectionPage page(profile, 0, PageVariant::Full, {}, users);
    platform::ui::PropertySheet sheet(nullptr, to_wx("系列"));
    auto* window = new NameSelectionPageWindow(page);
    sheet.AddPage(window);
    sheet.BeginRun();
    sheet.Show();
    pump();
    wxWindow* indicators = window->FindWindow(page_ids::Indicator);
    ASSERT_NE(indicators, nullptr);
    const int count = static_cast<int>(dynamic_cast<wxItemContainer*>(indicators)->GetCount());
    // An unfilled list would let the loop below pass without testing anything, and position 11
    // must exist.
    ASSERT_GT(count, 30);
    // Goes from plain prices to an indicator with parameters and back, to catch controls that stay
    // visible or keep an old place.
    for (int position : {0, 11, 0}) {
        choose(indicators, position, wxEVT_CHOICE);
        pump();
        EXPECT_EQ(testing_support::overlapping_controls(window), std::vector<std::string>{}) << position;
    }
    for (int position = 0; position < count; ++position) {
        choose(indicators, position, wxEVT_CHOICE);
        // Showing and moving controls may finish only in later events, so the overlap is measured
        // after they are handled.
        pump();
        EXPECT_EQ(testing_support::overlapping_controls(window), std::vector<std::string>{})
            << "indicator " << position << ": " << from_wx(dynamic_cast<wxChoice*>(indicators)->GetString(position));
    }
    sheet.Hide();
}

// A page that counts what the sheet asks of it and keeps a value in its own edit.
class CountingPage : public platform::ui::PropertyPage {
public:
    explicit CountingPage(const char* caption) : PropertyPage(caption) {}
    void CreateControls() override { edit = new wxTextCtrl(this, wxID_ANY); }
    void OnInitPage() override { ++inits; }
    // The refuse switch plays a page whose input is wrong and which the sheet may not leave or
    // commit.
    bool OnKillActive() override { return !refuse; }
    void OnOK() override { ++commits; }
    wxTextCtrl* edit = nullptr;
    int inits = 0, commits = 0;
    bool refuse = false;
};

TEST_F(SelectionWindow, SheetCommitsShownPagesOnlyAndKeepsRemovedPages) {
    platform::ui::PropertySheet sheet(nullptr, "sheet");
    auto* first = new CountingPage("一");
    auto* second = new CountingPage("二");
    auto* third = new CountingPage("三");
    for (auto* page : {first, second, third})
        sheet.AddPage(page);
    sheet.BeginRun();
    EXPECT_TRUE(sheet.Confirm());
    EXPECT_EQ(first->commits, 1);
    // The second page was never opened in this run, so it is neither initialised nor committed.
    EXPECT_EQ(second->commits, 0);
    EXPECT_EQ(second->inits, 0);

    sheet.BeginRun(); // shown again: the visible page opens afresh
    EXPECT_EQ(first->inits, 2);
    sheet.SetActivePage(1);
    EXPECT_EQ(second->inits, 1);
    // Gives the removed page something to lose: the text must survive the removal.
    third->edit->ChangeValue("kept");
    sheet.RemovePage(third);
    EXPECT_EQ(sheet.GetPageCount(), 2);
    // Removal takes the page out of the tabs but leaves it a child of the book, so the pointer
    // stays valid and the window is not destroyed.
    EXPECT_EQ(third->GetParent(), sheet.GetBookCtrl());
    EXPECT_EQ(third->edit->GetValue(), "kept");
    second->refuse = true;
    EXPECT_FALSE(sheet.Confirm());
    // The active second page refused, so the first page is not committed either: a confirmation
    // stores all shown pages or none.
    EXPECT_EQ(first->commits, 1);
    second->refuse = false;
    EXPECT_TRUE(sheet.Confirm());
    // The first page is no longer active but was shown in this run, so it commits together with
    // the second.
    EXPECT_EQ(first->commits, 2);
    EXPECT_EQ(second->commits, 1);
    EXPECT_EQ(third->commits, 0);
}

TEST_F(SelectionWindow, SmallDialogsOpenWithTheirControlsAndAnswer) {
    platform::Profile profile("lumet-window-dialogs");
    // Both the futures and the options dialog read this code when they are constructed, so it must
    // be stored before them.
    profile.write_string("LastSelection", "Code1", "F01");
    {
        DualFuturesSelectionDlg dual(nullptr, profile);
        dual.Show();
        pump();
        EXPECT_EQ(from_wx(dual.GetTitle()), "先物銘柄選択");
        EXPECT_EQ(dual.controls().text(dual_ids::Names1), "先物甲");
        EXPECT_FALSE(dual.controls().enabled(dual_ids::Code2));
        dual.Hide();
    }
    {
        OptionsSelectionDlg options(nullptr, profile);
        options.Show();
        pump();
        // F01 has two option deliveries. They are listed without any user action because the
        // dialog's constructor already loads the values.
        EXPECT_EQ(options.controls().item_count(option_ids::Delivery), 2);
        options.Hide();
    }
    {
        NameSearchDlg search(nullptr);
        search.Show();
        pump();
        // SetValue sends a text event, unlike ChangeValue, and that event is what starts the
        // search.
        dynamic_cast<wxTextCtrl*>(search.FindWindow(search_ids::Text))->SetValue("ab");
        EXPECT_EQ(search.controls().text(search_ids::Count), "2");
        auto* matches = search.FindWindow(search_ids::Matches);
        choose(matches, 0, wxEVT_LISTBOX);
        EXPECT_EQ(search.controls().text(search_ids::Code), "2001");
        // A double click on a match acts as OK: the dialog closes with wxID_OK and keeps the code
        // of the match selected before.
        wxCommandEvent twice(wxEVT_LISTBOX_DCLICK, matches->GetId());
        twice.SetEventObject(matches);
        matches->GetEventHandler()->ProcessEvent(twice);
        EXPECT_FALSE(search.IsShown());
        EXPECT_EQ(search.GetReturnCode(), wxID_OK);
        EXPECT_EQ(search.codeText, "2001");
    }
    {
        DateSelectionDlg date(nullptr);
        // Set before loading, so that the load can put the text into its control.
        date.prompt = "開始日";
        date.DateSelection::OnInitDialog();
        date.Show();
        pump();
        EXPECT_EQ(date.controls().text(date_ids::Prompt), "開始日");
        EXPECT_EQ(date.controls().text(date_ids::Date), "09/09/25");
        date.Hide();
    }
}

TEST_F(SelectionWindow, PenPageSpinsAndRefusesWidthsOutOfRange) {
    platform::ui::PropertySheet sheet(nullptr, "pens");
    auto* pens = new ColorSelectionPage();
    // Starts at the upper limit, so the first click upwards has nowhere to go. The pages' edits
    // start from these members, which is why they are set before the sheet runs.
    pens->screenWidth = 9;
    pens->screenAutomatic = false;
    sheet.AddPage(pens);
    sheet.BeginRun();
    sheet.Show();
    pump();
    // Every text shows whole, the widths' edits beside their arrows.
    EXPECT_TRUE(testing_support::expect_texts_fit(&sheet));
    // Real clicks on the screen width's arrows: the upper one at 9 keeps 9.
    wxWindow* spin = pens->controls().window(color_ids::ScreenSpin);
    ASSERT_NE(spin, nullptr);
    wxUIActionSimulator sim;
    // Each pair is a click direction and the width expected after it: up keeps 9, two clicks down
    // give 8 and 7, and one up gives 8 again.
    for (const auto& [direction, width] : {std::pair{+1, "9"}, {-1, "8"}, {-1, "7"}, {+1, "8"}}) {
        const wxRect arrows = spin->GetScreenRect();
        // The upper arrow is hit at a quarter of the control's height and the lower one at three
        // quarters, in the middle of each half.
        sim.MouseMove(arrows.x + arrows.width / 2, arrows.y + arrows.height * (direction > 0 ? 1 : 3) / 4);
        pump();
        sim.MouseClick();
        pump();
        EXPECT_EQ(pens->controls().text(color_ids::ScreenWidth), width) << direction;
    }
    // The screen pen was set to not automatic, which makes its sample available; the print side
    // was left at its defaults.
    EXPECT_TRUE(pens->controls().enabled(color_ids::ScreenSample));
    EXPECT_FALSE(pens->controls().enabled(color_ids::PrintSample));
    // Writing the text directly gets past the limit that holds the arrows, so the range 1 to 9 has
    // to be checked again on confirmation.
    pens->controls().set_text(color_ids::ScreenWidth, "12");
    EXPECT_FALSE(sheet.Confirm());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "1 から 9 までの整数を入力してください。");
    sheet.Hide();
}

} // namespace
} // namespace chart::selection
