// A chart in a real window under a display (Xvfb in the test command): its pens on the screen,
// a column scroll that leaves no stale pixels, and the scale dialog driven with real input.
// Every wx assertion fails the test.
#include "chart_view_fixture.h"
#include "view/chart_pane_dlg.h"
#include "view/chart_view_window.h"

#include <testing/message_box_recorder.h>
#include <testing/window_session.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/prntbase.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace chart_test;

// Nothing reads this pointer. Its initialiser runs before main, and the call it makes is what
// matters, hence maybe_unused.
[[maybe_unused]] const auto* const environment = testing_support::add_wx_in_process("chart_view_window_test");

void pump(int ms = 200) {
    testing_support::pump_wx_events(ms);
}

wxImage capture(wxWindow* window) {
    return testing_support::capture_client(window);
}

platform::ui::Colorref pixel(const wxImage& image, int x, int y) {
    return platform::ui::rgb(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

class ChartViewWindowTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from here at once, so without a display frame stays null and TearDown,
    // which still runs, has nothing to undo.
    void SetUp() override {
        if (!testing_support::wx_in_process_running())
            GTEST_SKIP() << "no display (the test command runs these under Xvfb)";
        frame = new wxFrame(nullptr, wxID_ANY, "chart", wxPoint(20, 20), wxSize(800, 500));
        view.wanted.columnCount = 120;
        pane = new TestPane;
        // A fixed scale with a fixed step: grid rows at 25, 50, 75 and 100.
        pane->stored = {false, true, true, true, 0, 100, 25};
        std::vector<double> values(120);
        // The values run from 80 to 86, well clear of the row at 50, where the first test reads
        // the grid's colour.
        for (int i = 0; i < 120; ++i)
            values[i] = 80 + i % 7;
        pane->AppendSeries(std::make_unique<TableSeries>(values));
        view.AppendPane(pane);
        window = new chart::ChartViewWindow(frame, view, &profile);
        window->set_status_sink([this](const std::string& text) { status = text; });
        frame->Show();
        pump(300);
        // The frame is shown and its events are pumped first, so the window has its real size when
        // the view sets itself up.
        view.initial_update();
        pump(300);
    }
    void TearDown() override {
        if (!frame) return;
        // The window was built on view, and its sink writes to status; both are members of this
        // fixture. It has to be gone before they are, and Destroy only queues a top-level window
        // for deletion, so the last pump lets that happen.
        window->detach();
        frame->Destroy();
        pump(100);
    }

    MapProfile profile;
    TestView view;
    TestPane* pane = nullptr;
    wxFrame* frame = nullptr;
    chart::ChartViewWindow* window = nullptr;
    std::string status;
};

TEST_F(ChartViewWindowTest, ShowsItsPensAndScrollsWithoutStalePixels) {
    // Column 5 is sampled below and the view is then scrolled by 3, so a window showing just a few
    // columns would prove nothing.
    ASSERT_GT(view.GetEndColumn(), 20);
    const wxImage shown = capture(window);
    const int x = view.ColumnToX(5) + 2;
    EXPECT_EQ(pixel(shown, x, pane->ValueToY(50)), platform::ui::rgb(128, 255, 255));
    EXPECT_EQ(pixel(shown, x, view.GetChartBottom()), platform::ui::rgb(0, 0, 160));
    // This view puts no date in front of the colon, so the status text begins with the separator
    // itself.
    EXPECT_EQ(status.substr(0, 2), ": ");

    // 120 columns of 8 pixels take 960, more than the 800-pixel frame, so a scroll by 3 isn't cut
    // short.
    view.ScrollColumns(3);
    pump(300);
    ASSERT_EQ(view.GetFirstColumn(), 3);
    const wxImage scrolled = capture(window);
    // The first capture holds what the scroll left on the screen. Refresh and Update then repaint
    // the whole client area, and any pixel that differs was stale.
    window->Refresh();
    window->Update();
    pump(300);
    const wxImage repainted = capture(window);
    // The loop reads both images at the same coordinates, so unequal sizes have to stop the test
    // here.
    ASSERT_EQ(scrolled.GetSize(), repainted.GetSize());
    int differing = 0;
    for (int y = 0; y < scrolled.GetHeight(); ++y) {
        for (int xx = 0; xx < scrolled.GetWidth(); ++xx)
            differing += pixel(scrolled, xx, y) != pixel(repainted, xx, y);
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(ChartViewWindowTest, ScaleDialogTakesRealInput) {
    testing_support::MessageBoxRecorder boxes;
    // The dialog works on this form, and the last check reads the accepted minimum from it. It
    // starts with both ends fixed, at 0 and 100.
    chart::PaneScaleForm form = pane->GetScaleForm();
    chart::ChartPaneDlg dialog(frame, *pane, form);
    // Show rather than ShowModal, because the test itself has to go on pumping events and sending
    // input.
    dialog.Show();
    pump(300);
    auto* minimumFixed = dynamic_cast<wxCheckBox*>(dialog.controls().window(chart::ScaleMinimumFixedCheck));
    auto* minimum = dynamic_cast<wxTextCtrl*>(dialog.controls().window(chart::ScaleMinimumEdit));
    ASSERT_TRUE(minimumFixed && minimum);
    EXPECT_TRUE(minimum->IsEnabled());
    wxUIActionSimulator sim;
    // The simulator takes screen coordinates. Six pixels in from the left and halfway down hits
    // the box of a check box as well as a button, and the pump lets the move arrive before the
    // click.
    const auto click = [&](wxWindow* control) {
        sim.MouseMove(control->GetScreenRect().GetLeft() + 6,
                      control->GetScreenRect().GetTop() + control->GetScreenRect().GetHeight() / 2);
        pump(100);
        sim.MouseClick();
        pump(200);
    };
    // The minimum starts out fixed, so the first click clears the box and disables the field, and
    // the second restores both.
    click(minimumFixed);
    EXPECT_FALSE(minimumFixed->GetValue());
    EXPECT_FALSE(minimum->IsEnabled());
    click(minimumFixed);
    EXPECT_TRUE(minimum->IsEnabled());
    minimum->SetFocus();
    minimum->SelectAll();
    pump(100);
    // 100 equals the fixed maximum, so OK has to refuse it with one message and leave the dialog
    // open.
    sim.Text("100");
    pump(200);
    click(dialog.FindWindow(wxID_OK));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "最小値と最大値は違う値でなければなりません。");
    EXPECT_TRUE(dialog.IsShown());
    minimum->SelectAll();
    // Nothing here sets the focus again after the click on OK, so the text arrives only if the
    // refusal left the focus in the minimum field.
    sim.Text("10");
    pump(200);
    click(dialog.FindWindow(wxID_OK));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(form.minimum, 10);
}

TEST_F(ChartViewWindowTest, RealKeysMouseAndPreview) {
    testing_support::MessageBoxRecorder boxes;
    wxUIActionSimulator sim;
    const auto at = [&](int x, int y) { return window->ClientToScreen(wxPoint(x, y)); };
    // A click on a column puts the cursor there and gives the window the keys.
    const int first = view.GetFirstColumn();
    sim.MouseMove(at(view.ColumnToX(first + 4) + 2, 100));
    pump(100);
    sim.MouseClick();
    pump(200);
    EXPECT_EQ(view.GetCursorColumn(), first + 4);
    EXPECT_FALSE(view.IsTracking());
    sim.Char(WXK_RIGHT);
    pump(200);
    EXPECT_EQ(view.GetCursorColumn(), first + 5);
    // Tab stays with the view instead of moving the focus.
    sim.Char(WXK_TAB);
    pump(200);
    EXPECT_TRUE(window->HasFocus());
    // Shift+Right makes the old cursor column the base and moves the cursor one on, which selects
    // two columns.
    sim.Char(WXK_RIGHT, wxMOD_SHIFT);
    pump(200);
    EXPECT_EQ(view.GetBaseColumn(), first + 5);
    EXPECT_EQ(view.GetCursorColumn(), first + 6);

    // A drag over the columns extends the selection; the release ends tracking.
    sim.MouseMove(at(view.ColumnToX(first + 2) + 2, 100));
    pump(100);
    sim.MouseDown();
    pump(100);
    sim.MouseMove(at(view.ColumnToX(first + 9) + 2, 100));
    pump(200);
    sim.MouseUp();
    pump(200);
    EXPECT_EQ(view.GetBaseColumn(), first + 2);
    EXPECT_EQ(view.GetCursorColumn(), first + 9);
    EXPECT_FALSE(view.IsTracking());
    EXPECT_FALSE(window->HasCapture());

    // With a selection the preview asks nothing and holds the planned pages.
    ASSERT_TRUE(window->run_command(platform::ui::kCommandFilePrintPreview));
    pump(500);
    EXPECT_TRUE(boxes.boxes().empty());
    wxPreviewFrame* preview = nullptr;
    // The preview opens as a top-level window of its own, and the command returns no pointer to
    // it, so it is looked up by type.
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxPreviewFrame*>(top)) preview = p;
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->GetControlBar() && preview->GetControlBar()->GetPrintPreview());
    EXPECT_EQ(preview->GetControlBar()->GetPrintPreview()->GetMaxPage(), view.GetPrintPlan().pages);
    // The end of the plan is exclusive: selecting first + 2 to first + 9 gives an end of first +
    // 10.
    EXPECT_EQ(view.GetPrintPlan().first, first + 2);
    EXPECT_EQ(view.GetPrintPlan().end, first + 10);
    // The chart on the screen keeps its own metrics while the preview is open.
    EXPECT_EQ(view.GetColumnWidth(), 8);
    preview->Close(true);
    pump(300);
}

} // namespace
