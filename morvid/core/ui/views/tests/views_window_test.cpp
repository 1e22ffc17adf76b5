// The views in real windows of the test's own process under Xvfb: painted by the toolkit, read
// back from the screen, driven by real pointer and key input (XTest).
#include "views_fixture.h"
#include "wx_loop_environment.h"

#include "core/docs/hiashi4_doc.h"
#include "core/docs/morvid_doc.h"
#include "core/docs/morvid_report_doc.h"
#include "core/docs/tests/docs_fixture.h"
#include "core/ui/views/display_font.h"
#include "core/ui/views/doc_chart_sources.h"
#include "core/ui/views/line_pens.h"
#include "core/ui/views/morvid_view.h"
#include "core/ui/views/sheet_text_view.h"

#include <platform/ui/command_ids.h>
#include <platform/ui/view_window.h>
#include <platform/ui/wx_text.h>
#include <testing/window_session.h>

#include <wx/accel.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace morvid;
using namespace morvid::test;

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new WxLoopEnvironment("morvid_views_window_tests"));

void pump(int ms) {
    testing_support::pump_wx_events(ms);
}

bool eventually(const std::function<bool()>& check, int ms) {
    wxStopWatch watch;
    while (watch.Time() < ms) {
        if (check()) return true;
        pump(20);
    }
    return check();
}

// The client area of a window as it is on the screen (the toolkit's own screen reading stops
// its later paints reaching the screen on this server).
testing_support::Image Capture(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    return testing_support::capture_screen({origin.x, origin.y, size.x, size.y});
}

int CountPixels(const testing_support::Image& image, const platform::ui::Rect& area,
                const std::function<bool(int r, int g, int b)>& match) {
    int count = 0;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, image.width); ++x) {
            const unsigned char* p = &image.rgb[(y * image.width + x) * 3];
            count += match(p[0], p[1], p[2]);
        }
    return count;
}

// A frame with one view window, placed on the screen, the frame's Ctrl+C running the copy
// command of the view as the program's accelerators do.
struct ViewFrameWindow {
    wxFrame* frame;
    platform::ui::ViewWindow* window;

    ViewFrameWindow(platform::ui::View& view, wxPoint at, wxSize size) {
        frame = new wxFrame(nullptr, wxID_ANY, "view", at, size);
        window = new platform::ui::ViewWindow(frame, view);
        wxAcceleratorEntry keys[] = {{wxACCEL_CTRL, 'C', platform::ui::wx_id(ID_EDIT_COPY)}};
        frame->SetAcceleratorTable(wxAcceleratorTable(1, keys));
        frame->Bind(wxEVT_MENU,
                    [this](wxCommandEvent& event) { window->run_command(platform::ui::command_id(event.GetId())); });
        frame->Show();
        frame->Raise();
        pump(300);
        view.OnSize(window->GetClientSize().x, window->GetClientSize().y);
    }
    ~ViewFrameWindow() {
        window->detach();
        frame->Destroy();
        pump(100);
    }
    wxPoint Screen(platform::ui::Point client) const { return window->ClientToScreen(wxPoint(client.x, client.y)); }
    void Click(platform::ui::Point client, bool twice = false) const {
        wxUIActionSimulator sim;
        sim.MouseMove(Screen(client));
        pump(50);
        if (twice)
            sim.MouseDblClick();
        else
            sim.MouseClick();
        pump(200);
    }
    void Refresh() const {
        window->Refresh();
        window->Update();
        pump(200);
    }
};

class ViewsWindowTest : public DocsTest {
protected:
    void SetUp() override {
        if (!testing_support::wx_in_process_running()) GTEST_SKIP() << "no display";
        DocsTest::SetUp();
        LoadLineStyles(*profile_);
        saved_font_ = ChartWindow::SetLabelFont(GetDisplayFont(*profile_).CanvasFont());
    }
    void TearDown() override {
        if (!testing_support::wx_in_process_running()) return;
        ChartWindow::SetLabelFont(saved_font_);
        DocsTest::TearDown();
    }
    std::string Reference(const char* name) const {
        return std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/morvid/core/ui/views/tests/references/" + name;
    }

    FakeFrame frame_;
    std::optional<platform::ui::Font> saved_font_;

    // The daily sheet of 101 in a window of its own, opened on its newest rows and painted.
    struct DailySheet {
        CHiashi4Doc document;
        bool opened;
        CSheetTextView sheet;
        ViewFrameWindow window;

        explicit DailySheet(ViewsWindowTest& test)
            : document(*test.host_),
              opened(document.OpenWithValue(101, nullptr) == 1), sheet(*test.profile_, test.frame_, &document),
              window(sheet, {0, 0}, {420, 240}) {
            sheet.initial_update();
            window.Refresh();
        }
    };
};

TEST_F(ViewsWindowTest, TheMethodChartOf101) {
    CMorvidDoc method(*host_);
    ASSERT_EQ(method.OpenWithValue(101, nullptr), 1);
    CMorvidView chart(*profile_, frame_, std::make_unique<MorvidDocChart>(method));
    ViewFrameWindow window(chart, {0, 0}, {720, 360});
    chart.initial_update();
    window.Refresh();
    const testing_support::Image shot = Capture(window.window);
    EXPECT_EQ(testing_support::compare_with_reference(shot, Reference("morvid_chart_101.png")), "");
    const platform::ui::Rect plot{chart.left_margin(), 0, shot.width, chart.plot_height()};
    // The state-1 (yo) line in red, the other states' in black and cyan.
    EXPECT_GT(CountPixels(shot, plot, [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; }), 50);
    // Month marks: dotted lines down the plot and "yy/mm" labels under it.
    EXPECT_GT(CountPixels(shot, {0, chart.plot_height() + 1, shot.width, shot.height},
                          [](int r, int g, int b) { return r + g + b < 450; }),
              20);

    // A click on a bar puts the cursor there and its text in the status bar.
    const int bar = 12;
    const platform::ui::Point at{chart.left_margin() + 8 * bar + 3 - chart.scroll_position().x, 40};
    window.Click(at);
    EXPECT_TRUE(eventually([&] { return chart.cursor_bar() == bar; }, 2000));
    ASSERT_FALSE(frame_.status.empty());
    EXPECT_EQ(frame_.status.back(), method.RowText(chart.shown().first + bar));
    // The cursor: a line in the cursor pen's colour through the bar's centre.
    const int x = at.x + 1;
    auto cursor_pixels = [&] {
        return CountPixels(Capture(window.window), {x, 0, x + 1, chart.plot_height()},
                           [](int r, int g, int b) { return r < 40 && g < 40 && b > 70 && b < 130; });
    };
    EXPECT_TRUE(eventually([&] { return cursor_pixels() > chart.plot_height() / 2; }, 3000)) << cursor_pixels();
}

TEST_F(ViewsWindowTest, AReportLineScrollsTheChartToItsBar) {
    host_->frame_days = 70;
    CMorvidDoc method(*host_);
    ASSERT_EQ(method.OpenWithValue(101, nullptr), 1);
    CMorvidView chart(*profile_, frame_, std::make_unique<MorvidDocChart>(method));
    ViewFrameWindow chart_window(chart, {0, 0}, {300, 300});
    chart.initial_update();
    PMorvidContext context;
    context.document = &method;
    CMorvidReportDoc report(*host_);
    FakeFrame report_frame;
    CTextView list(*profile_, report_frame, &report);
    ASSERT_EQ(report.OpenWithValue(101, &context), 1);
    ViewFrameWindow list_window(list, {320, 0}, {400, 300});
    list.initial_update();
    ASSERT_GT(list.lines().GetLineCount(), 1);
    const int right_end = chart.scroll_position().x;
    ASSERT_GT(right_end, 0);
    list.ScrollTo(0, 0);
    list_window.Refresh();
    list_window.Click({10, list.line_height() / 2}, true);
    // The report's first line is the first shown bar of the chart.
    EXPECT_TRUE(eventually([&] { return chart.scroll_position().x <= chart.left_margin(); }, 2000))
        << chart.scroll_position().x;
    EXPECT_EQ(report_frame.status.back(), method.RowText(report.BarOfLine(0)));
    report.OnCloseDocument();
}

TEST_F(ViewsWindowTest, ASheetKeepsItsHeaderWhileScrolling) {
    host_->months.push_back(ledra::Date(2005, 12, 1));
    DailySheet daily(*this);
    ASSERT_TRUE(daily.opened);
    CSheetTextView& sheet = daily.sheet;
    const ViewFrameWindow& window = daily.window;
    ASSERT_GT(sheet.first_line(), 0) << "a daily sheet opens on its newest rows";
    const testing_support::Image before = Capture(window.window);
    const platform::ui::Rect header{0, 0, before.width, sheet.top_band()};
    const int ink = CountPixels(before, header, [](int r, int g, int b) { return r + g + b < 300; });
    EXPECT_GT(ink, 20) << "the header row is drawn";

    window.Click({sheet.left_band() + 10, sheet.top_band() + 5});
    wxUIActionSimulator sim;
    sim.Char(WXK_HOME);
    pump(300);
    EXPECT_TRUE(eventually([&] { return sheet.first_line() == 0; }, 2000)) << sheet.first_line();
    window.Refresh();
    const testing_support::Image top = Capture(window.window);
    // The same header pixels: the band does not move with the lines.
    int same = 0, total = 0;
    for (int y = 0; y < sheet.top_band(); ++y)
        for (int x = 0; x < top.width; ++x)
            for (int c = 0; c < 3; ++c, ++total)
                same += top.rgb[(y * top.width + x) * 3 + c] == before.rgb[(y * before.width + x) * 3 + c];
    EXPECT_GT(same, total * 99 / 100);
    // While the lines below it moved.
    int moved = 0;
    for (std::size_t i = static_cast<std::size_t>(sheet.top_band()) * top.width * 3; i < top.rgb.size(); ++i)
        moved += top.rgb[i] != before.rgb[i];
    EXPECT_GT(moved, 100);
    // The first line of the body is now the first row of the sheet.
    EXPECT_EQ(sheet.lines().focus(), 0);
    EXPECT_TRUE(sheet.lines().IsLineSelected(0));
}

TEST_F(ViewsWindowTest, CtrlCCopiesTheSelectedLines) {
    host_->months.push_back(ledra::Date(2005, 12, 1));
    DailySheet daily(*this);
    ASSERT_TRUE(daily.opened);
    CSheetTextView& sheet = daily.sheet;
    const ViewFrameWindow& window = daily.window;
    const int first = sheet.first_line();
    window.Click({sheet.left_band() + 10, sheet.top_band() + 2});
    wxUIActionSimulator sim;
    sim.Char(WXK_DOWN, wxMOD_SHIFT);
    pump(200);
    ASSERT_TRUE(eventually([&] { return sheet.lines().IsLineSelected(first + 1); }, 2000));
    sim.Char('C', wxMOD_CONTROL);
    pump(300);
    wxString copied;
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) copied = data.GetText();
    wxTheClipboard->Close();
    const std::string expected =
        sheet.lines().GetLineText(first) + "\r\n" + sheet.lines().GetLineText(first + 1) + "\r\n";
    EXPECT_EQ(copied.utf8_string(), platform::ui::to_wx(expected).utf8_string());
    EXPECT_NE(copied.utf8_string().find("\r\n"), std::string::npos);
}

} // namespace
